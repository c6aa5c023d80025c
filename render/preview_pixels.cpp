/*
 * Keeps the preview's canvas pixels in step with a placard while redrawing as little as possible.
 * follow is the entry point: it walks the previous record against the new one and draws only what
 * was appended, grows the last stroke in place, or falls back to drawWhole. drawWhole first looks
 * in `kept_`, a short most-recently-used list of earlier canvases that undo and redo return to,
 * before painting the colour and picture and replaying the record. `indexed_` and `cores_`
 * describe the last stroke's core segments, so a growing stroke redraws only the core pieces its
 * new bands covered. `last_` and `drawn_` are updated only at the end of follow.
 */
#include "render/preview_pixels.h"

#include <algorithm>
#include <vector>

#include "core/pixels/raster_op.h"
#include "render/placard_render.h"
#include "render/record_lines.h"
#include "render/record_replay.h"

namespace marevisk {
namespace {

// Two items that are one and the same: the lists of strokes and traces grow from one another
// only, so lineage and length tell.
bool SameItem(const DrawItem& a, const DrawItem& b) {
    // Items of different kinds never match, which makes the std::get calls below valid.
    if (a.what.index() != b.what.index()) return false;
    if (const auto* r = std::get_if<RestoreItem>(&a.what))
        return r->area == std::get<RestoreItem>(b.what).area;
    if (const auto* t = std::get_if<TraceItem>(&a.what)) {
        const auto& u = std::get<TraceItem>(b.what);
        return t->segments.sameLineage(u.segments) && t->segments.size() == u.segments.size();
    }
    const auto& s = std::get<StrokeItem>(a.what);
    const auto& u = std::get<StrokeItem>(b.what);
    // A stroke must also have the same band count and both pens equal to count as the same item.
    return s.points.sameLineage(u.points) && s.points.size() == u.points.size() &&
           s.bands.size() == u.bands.size() && s.glow == u.glow && s.core == u.core;
}

// `b` is the stroke `a` grown by later moves.
bool Grown(const DrawItem& a, const DrawItem& b) {
    const auto* s = std::get_if<StrokeItem>(&a.what);
    const auto* u = std::get_if<StrokeItem>(&b.what);
    // The test uses <=, so an unchanged stroke also passes; follow tries it only after SameItem
    // has failed.
    return s && u && s->points.sameLineage(u->points) && s->points.size() <= u->points.size() &&
           s->bands.size() <= u->bands.size() && s->glow == u->glow && s->core == u->core;
}

bool Within(const Rect& inner, const Rect& outer) {
    // An empty inner rectangle counts as inside; any other one must be unchanged by clipping to
    // `outer`.
    return inner.empty() || inner.intersected(outer) == inner;
}

Rect Line(Image& pixels, const Pen& pen, const StrokePoint& a, const StrokePoint& b) {
    return DrawLine(pixels, pen, a.x, a.y, b.x, b.y);
}

}  // namespace

// Needs the same picture pointer, size, colour and record. A hit is copied out and moved to the
// front: with [A, B, C], a hit on C gives [C, A, B].
bool PreviewPixels::takeKept(Image& pixels, const Placard& now) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->picture != now.picture || it->width != now.canvas_width ||
            it->height != now.canvas_height || it->colour != now.canvas_colour ||
            !(it->record == now.record))
            continue;
        pixels = it->pixels;
        std::rotate(kept_.begin(), it, it + 1);
        return true;
    }
    return false;
}

void PreviewPixels::keep(const Image& pixels, const Placard& now) {
    // Only the front entry is checked for a duplicate, and only by picture and record.
    if (!kept_.empty() && kept_.front().picture == now.picture &&
        kept_.front().record == now.record)
        return;
    // When full, the oldest entry at the back is dropped.
    if (kept_.size() == kKept) kept_.pop_back();
    kept_.insert(kept_.begin(), {now.picture, now.canvas_width, now.canvas_height,
                                 now.canvas_colour, now.record, pixels});
}

Rect PreviewPixels::drawWhole(Image& pixels, const Placard& now) {
    if (takeKept(pixels, now)) {
        // The last stroke's cores, for growing it, as drawing it whole would leave them.
        indexed_.clear();
        if (!now.record.empty())
            if (const auto* s = std::get_if<StrokeItem>(&now.record[now.record.size() - 1].what))
                indexStroke(now, *s);
        return pixels.rect();
    }
    pixels = Image(now.canvas_width, now.canvas_height, now.canvas_colour);
    const CanvasBackground background = BackgroundOf(now);
    if (now.picture)
        pixels.blit(now.picture->drawn, now.picture->place.x, now.picture->place.y, pixels.rect());
    const std::vector<RecordEntry> lines = RecordLines(now.record);
    ReplayRecord(pixels, PreviewView(now), lines, background);
    // Clearing first makes indexStroke reset `cores_` rather than extend a stale index.
    indexed_.clear();
    if (!now.record.empty())
        if (const auto* s = std::get_if<StrokeItem>(&now.record[now.record.size() - 1].what))
            indexStroke(now, *s);
    return pixels.rect();
}

void PreviewPixels::indexStroke(const Placard& now, const StrokeItem& stroke) {
    // The index starts over when it belongs to another lineage, is longer than the stroke, or is
    // empty; a stroke that only grew extends it.
    if (!indexed_.sameLineage(stroke.points) || indexed_.size() > stroke.points.size() ||
        indexed_.empty())
        cores_.reset(now.canvas_width, now.canvas_height);
    cores_.addUpTo(stroke.points);
    indexed_ = stroke.points;
}

Rect PreviewPixels::drawItem(Image& pixels, const Placard& now, const DrawItem& item) {
    Rect changed;
    if (const auto* r = std::get_if<RestoreItem>(&item.what)) {
        // A restore, clipped to the canvas, paints the colour again and then the picture over just
        // that area.
        const Rect area = r->area.intersected(pixels.rect());
        pixels.fill(area, now.canvas_colour);
        if (now.picture)
            pixels.blit(now.picture->drawn, now.picture->place.x, now.picture->place.y, area);
        return area;
    }
    if (const auto* t = std::get_if<TraceItem>(&item.what)) {
        t->segments.forEach([&](const TraceSegment& s) {
            changed = changed.united(
                DrawLine(pixels, Pen{0, kModeCopyPen, s.colour}, s.x1, s.y1, s.x2, s.y2));
        });
        return changed;
    }
    // A stroke drawn whole: its bands, then its whole core.
    const auto& s = std::get<StrokeItem>(item.what);
    // Each band index k names the segment points[k-1] to points[k]. Glow is drawn first, so the
    // core segments drawn next lie over it.
    s.bands.forEach([&](std::uint32_t k) {
        changed = changed.united(Line(pixels, s.glow, s.points[k - 1], s.points[k]));
    });
    for (std::size_t k = 1; k < s.points.size(); ++k)
        changed = changed.united(Line(pixels, s.core, s.points[k - 1], s.points[k]));
    indexed_.clear();
    indexStroke(now, s);
    return changed;
}

Rect PreviewPixels::growStroke(Image& pixels, const Placard& now, const StrokeItem& before,
                               const StrokeItem& after) {
    // The new bands over what lies beneath; then the cores they covered, and the new segments'
    // cores: what drawing the whole core again leaves, since every other core pixel is white.
    Rect changed, bands;
    for (std::size_t i = before.bands.size(); i < after.bands.size(); ++i) {
        const std::uint32_t k = after.bands[i];
        const Rect band = Line(pixels, after.glow, after.points[k - 1], after.points[k]);
        changed = changed.united(band);
        bands = bands.united(band);
    }
    // `find` must search the segments of `before`, so the index is rebuilt when it describes
    // anything else.
    if (!indexed_.sameLineage(after.points) || indexed_.size() != before.points.size()) {
        indexed_.clear();
        indexStroke(now, before);
    }
    std::vector<std::uint32_t> under;
    // The core segments of `before` that the new bands cover, as indices k for points[k] to
    // points[k+1], redrawn with the same points in `after`.
    if (!bands.empty()) cores_.find(before.points, bands, under);
    for (const std::uint32_t k : under)
        changed = changed.united(Line(pixels, after.core, after.points[k], after.points[k + 1]));
    // New segments start at before's point count: 5 points growing to 8 redraws k = 5, 6, 7.
    // max(…, 1) keeps k - 1 valid when `before` had no points.
    for (std::size_t k = std::max<std::size_t>(before.points.size(), 1); k < after.points.size();
         ++k)
        changed = changed.united(Line(pixels, after.core, after.points[k - 1], after.points[k]));
    indexStroke(now, after);
    return changed;
}

Rect PreviewPixels::follow(Image& pixels, const Placard& now) {
    // The background counts as unchanged only after a draw, with the same picture pointer, colour
    // and canvas size, and pixels already of that size.
    const bool same_background =
        drawn_ && now.picture == last_.picture && now.canvas_width == last_.canvas_width &&
        now.canvas_height == last_.canvas_height && now.canvas_colour == last_.canvas_colour &&
        pixels.width == now.canvas_width && pixels.height == now.canvas_height;
    Rect changed;
    if (!same_background) {
        changed = drawWhole(pixels, now);
    } else {
        // The items kept from before, in order; the rest of `now` came after them. An item
        // dropped from the record must lie under a restore that came after it.
        const DrawRecord& a = last_.record;
        const DrawRecord& b = now.record;
        std::size_t i = 0, j = 0;
        std::optional<std::pair<std::size_t, std::size_t>> grown;
        std::vector<Rect> dropped;
        while (i < a.size()) {
            if (j < b.size() && SameItem(a[i], b[j])) {
                ++i, ++j;
            } else if (i + 1 == a.size() && j < b.size() && Grown(a[i], b[j])) {
                grown = {i++, j++};
            } else {
                // An old item matching nothing is dropped; j stays put, so it is compared with the
                // next old item.
                dropped.push_back(a[i++].bounds);
            }
        }
        bool covered = true;
        for (const Rect& d : dropped) {
            bool under = false;
            // Only restores in the new tail count, since they are drawn after the matched items
            // and so paint over the dropped item's area.
            for (std::size_t n = j; n < b.size() && !under; ++n)
                if (const auto* r = std::get_if<RestoreItem>(&b[n].what))
                    under = Within(d.intersected(pixels.rect()), r->area);
            covered = covered && under;
        }
        if (!covered) {
            // Some dropped item would stay visible, so the canvas is drawn whole.
            changed = drawWhole(pixels, now);
        } else {
            // The grown stroke comes before every tail item in the record, so it is drawn first.
            if (grown)
                changed = growStroke(pixels, now, std::get<StrokeItem>(a[grown->first].what),
                                     std::get<StrokeItem>(b[grown->second].what));
            for (std::size_t n = j; n < b.size(); ++n)
                changed = changed.united(drawItem(pixels, now, b[n]));
        }
    }
    // Kept whenever the record changed otherwise than by a stroke growing: the placards undo and
    // redo go back to.
    if (!(last_.record == now.record) || !drawn_) {
        bool grew = false;
        // Equal lengths with a grown last stroke mean the change was only growth, which is not
        // kept; a first draw always is.
        if (drawn_ && last_.record.size() == now.record.size() && !now.record.empty())
            grew = Grown(last_.record[last_.record.size() - 1], now.record[now.record.size() - 1]);
        if (!grew) keep(pixels, now);
    }
    drawn_ = true;
    // The whole placard is copied, to be compared with on the next call.
    last_ = now;
    return changed;
}

}  // namespace marevisk
