/*
 * Keeps entries in one vector with a live flag per entry, so dropping only clears a flag.
 * compact() rewrites the vector once dead entries pile up. line_at_ maps a line's ends and width
 * to the newest live line with them, which lets addLine supersede copy-pen duplicates. Because
 * indices shift, compact rebuilds that map.
 */
#include "render/composition_record.h"

#include <algorithm>

#include "core/pixels/raster_op.h"

namespace marevisk {

// Folds the five key fields together by multiply-and-add, so keys that are equal under operator==
// always hash alike.
std::size_t CompositionRecord::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<long long>()(k.x1);
    for (long long v : {k.y1, k.x2, k.y2, (long long)k.width})
        h = h * 0x9e3779b97f4a7c15ull + std::hash<long long>()(v);
    return h;
}

// Widths 0 and 1 both draw one-pixel lines.
CompositionRecord::Key CompositionRecord::KeyOf(const RecordEntry& e) {
    return {e.x1, e.y1, e.x2, e.y2, std::max(e.pen.width, 1)};
}

void CompositionRecord::clear() {
    entries_.clear();
    live_flags_.clear();
    line_at_.clear();
    live_ = live_lines_ = 0;
}

// Dropping twice is harmless. The map entry is erased only while it still points here, because a
// later same-key line may have taken that slot.
void CompositionRecord::drop(std::size_t index) {
    if (!live_flags_[index]) return;
    live_flags_[index] = false;
    --live_;
    if (entries_[index].kind == RecordEntry::Kind::Line) {
        --live_lines_;
        const auto it = line_at_.find(KeyOf(entries_[index]));
        if (it != line_at_.end() && it->second == index) line_at_.erase(it);
    }
}

// Indices move, so the map is rebuilt; walking oldest first leaves each key pointing at its newest
// live line.
void CompositionRecord::compact() {
    std::vector<RecordEntry> kept;
    kept.reserve(live_);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (live_flags_[i]) kept.push_back(entries_[i]);
    entries_ = std::move(kept);
    live_flags_.assign(entries_.size(), true);
    line_at_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == RecordEntry::Kind::Line) line_at_[KeyOf(entries_[i])] = i;
}

void CompositionRecord::addLine(long long x1, long long y1, long long x2, long long y2,
                                const Pen& pen, const Rect& changed) {
    if (changed.empty()) return;
    RecordEntry e;
    e.kind = RecordEntry::Kind::Line;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    e.pen = pen;
    e.area = changed;
    const Key key = KeyOf(e);
    // Only a copy-pen line retires the earlier same-key line. With other modes that line stays
    // live, though the map moves on to the new one.
    if (pen.mode == kModeCopyPen) {
        const auto it = line_at_.find(key);
        if (it != line_at_.end()) drop(it->second);
    }
    line_at_[key] = entries_.size();
    entries_.push_back(e);
    live_flags_.push_back(true);
    ++live_, ++live_lines_;
    // Compacts once dead entries exceed live ones by more than 64: with 100 live, as soon as the
    // vector passes 264.
    if (entries_.size() > 2 * live_ + 64) compact();
}

void CompositionRecord::addRestore(const Rect& area) {
    if (area.empty()) return;
    // A line counts as covered only when its changed area lies wholly inside `area`. The scan
    // stops as soon as no live line is left.
    for (std::size_t i = 0; i < entries_.size() && live_lines_ > 0; ++i) {
        const RecordEntry& e = entries_[i];
        if (live_flags_[i] && e.kind == RecordEntry::Kind::Line &&
            e.area.intersected(area) == e.area)
            drop(i);
    }
    if (live_lines_ > 0) {
        RecordEntry e;
        e.kind = RecordEntry::Kind::Restore;
        e.area = area;
        entries_.push_back(e);
        live_flags_.push_back(true);
        ++live_;
    } else {
        // Nothing drawn is left: the canvas shows its background alone, so do the entries.
        clear();
        return;
    }
    if (entries_.size() > 2 * live_ + 64) compact();
}

std::vector<RecordEntry> CompositionRecord::entries() const {
    std::vector<RecordEntry> out;
    out.reserve(live_);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (live_flags_[i]) out.push_back(entries_[i]);
    return out;
}

}  // namespace marevisk
