#include "core/document/draw_record.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace marevisk {
namespace {

// Far enough past any canvas that nothing there shows, near enough that a box's sides fit an int.
long long Clamped(long long v) {
    return std::clamp(v, -(1LL << 29), 1LL << 29);
}

// The box of a one-pixel core from a to b.
Rect SegmentBox(const Pen& pen, const StrokePoint& a, const StrokePoint& b) {
    return LineBox(pen, a.x, a.y, b.x, b.y);
}

}  // namespace

Rect LineBox(const Pen& pen, long long x1, long long y1, long long x2, long long y2) {
    // Wide pens reach half their width (and a pixel of rounding) past the ends; one-pixel lines
    // stay within the box of their ends.
    const long long r = pen.width <= 1 ? 0 : pen.width / 2 + 2;
    const long long l = Clamped(std::min(x1, x2) - r), t = Clamped(std::min(y1, y2) - r);
    const long long rt = Clamped(std::max(x1, x2) + r + 1), b = Clamped(std::max(y1, y2) + r + 1);
    return {int(l), int(t), int(rt - l), int(b - t)};
}

void DrawRecord::extendStroke(const SharedList<StrokePoint>& points, const Pen& glow,
                              const Pen& core) {
    const std::size_t n = points.size();
    if (n < 2) return;
    const StrokePoint& from = points[n - 2];
    const StrokePoint& to = points[n - 1];
    const Rect band = LineBox(glow, from.x, from.y, to.x, to.y);
    if (!items_.empty()) {
        const DrawItem& last = items_.back();
        const auto* stroke = std::get_if<StrokeItem>(&last.what);
        if (stroke && stroke->glow == glow && stroke->core == core &&
            stroke->points.sameLineage(points) && stroke->points.size() < n) {
            DrawItem grown{*stroke, last.bounds};
            auto& item = std::get<StrokeItem>(grown.what);
            // The cores of the segments since the item's last point, and the new band.
            Rect bounds = last.bounds.united(band.intersected(canvas_));
            for (std::size_t k = item.points.size(); k < n; ++k)
                bounds =
                    bounds.united(SegmentBox(core, points[k - 1], points[k]).intersected(canvas_));
            item.points = points;
            item.bands.push_back(std::uint32_t(n - 1));
            grown.bounds = bounds;
            items_.set_back(std::move(grown));
            return;
        }
    }
    StrokeItem item{points, {std::uint32_t(n - 1)}, glow, core};
    Rect bounds = band.intersected(canvas_);
    for (std::size_t k = 1; k < n; ++k)
        bounds = bounds.united(SegmentBox(core, points[k - 1], points[k]).intersected(canvas_));
    append({std::move(item), bounds});
}

void DrawRecord::addStroke(const SharedList<StrokePoint>& points,
                           const SharedList<std::uint32_t>& bands, const Pen& glow,
                           const Pen& core) {
    const std::size_t n = points.size();
    if (n < 2) return;
    // The union of every band and every core segment: what the moves that made the item united
    // one at a time.
    Rect bounds;
    bool in_range = true;
    bands.forEach([&](std::uint32_t k) {
        if (k < 1 || k >= n) {
            in_range = false;
            return;
        }
        const StrokePoint &from = points[k - 1], &to = points[k];
        bounds = bounds.united(LineBox(glow, from.x, from.y, to.x, to.y).intersected(canvas_));
    });
    if (!in_range) return;
    for (std::size_t k = 1; k < n; ++k)
        bounds = bounds.united(SegmentBox(core, points[k - 1], points[k]).intersected(canvas_));
    append({StrokeItem{points, bands, glow, core}, bounds});
}

void DrawRecord::addTrace(SharedList<TraceSegment, 256> segments) {
    Rect bounds;
    const Pen pen;  // one pixel wide
    segments.forEach([&](const TraceSegment& s) {
        bounds = bounds.united(LineBox(pen, s.x1, s.y1, s.x2, s.y2).intersected(canvas_));
    });
    append({TraceItem{std::move(segments)}, bounds});
}

void DrawRecord::append(DrawItem item) {
    // What changes no pixel of the canvas is not kept.
    if (item.bounds.empty()) return;
    items_.push_back(std::move(item));
}

void DrawRecord::addRestore(const Rect& area) {
    const Rect a = area.intersected(canvas_);
    if (a.empty() || items_.empty()) return;
    // Painted again already, with nothing drawn since.
    if (const auto* last = std::get_if<RestoreItem>(&items_.back().what);
        last && last->area.intersected(a) == a)
        return;
    // Drawings the restore covers whole are gone; the restore matters only over what is left.
    const auto covered = [&](const DrawItem& item) {
        return !std::holds_alternative<RestoreItem>(item.what) &&
               item.bounds.intersected(a) == item.bounds;
    };
    bool drawn = false, under = false, dropping = false;
    items_.forEach([&](const DrawItem& item) {
        if (covered(item)) {
            dropping = true;
        } else if (!std::holds_alternative<RestoreItem>(item.what)) {
            drawn = true;
            under = under || !item.bounds.intersected(a).empty();
        }
    });
    if (!drawn) {
        items_.clear();
        return;
    }
    if (dropping) {
        // An earlier restore whose drawings under it are all gone now restores what is there.
        SharedList<DrawItem, 8> kept;
        std::vector<Rect> drawn_before;
        items_.forEach([&](const DrawItem& item) {
            if (covered(item)) return;
            if (const auto* r = std::get_if<RestoreItem>(&item.what)) {
                const bool over_something =
                    std::any_of(drawn_before.begin(), drawn_before.end(),
                                [&](const Rect& d) { return !d.intersected(r->area).empty(); });
                if (!over_something) return;
            } else {
                drawn_before.push_back(item.bounds);
            }
            kept.push_back(item);
        });
        items_ = std::move(kept);
    }
    if (under) append({RestoreItem{a}, a});
}

}  // namespace marevisk
