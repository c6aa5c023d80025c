// What was drawn on the preview since its background was last set, in the order it happened:
// glow strokes (their points with the pens), chip-font traces (the segments they drew) and the
// background painted again under titles that changed or moved. Replaying it over the background
// gives the preview's pixels; a record is a value that copies cheaply (its items and their long
// lists are shared).
#pragma once
#include <cstdint>
#include <variant>

#include "core/drawing/stroke_point.h"
#include "core/pixels/colour.h"
#include "core/pixels/geometry.h"
#include "core/pixels/line_raster.h"
#include "core/shared_list.h"

namespace marevisk {

// A glow stroke as far as it went while it was the last thing drawn. Every move drew the band
// from the point before to the point it reached (the glow pen), then the core of every segment
// of the stroke so far (the core pen, one-pixel lines from each point to the next), so what it
// leaves is: the bands over what lay beneath, then the whole core.
struct StrokeItem {
    SharedList<StrokePoint> points;  // every point of the stroke so far, oldest first
    // The points, by index (at least 1), that moves reached while this item was the last thing
    // drawn: each drew the band from the point before it. A point added by a press has none.
    SharedList<std::uint32_t> bands;
    Pen glow, core;
    friend bool operator==(const StrokeItem&, const StrokeItem&) = default;
};

// One segment a chip-font trace drew: a one-pixel copy-pen line in `colour`.
struct TraceSegment {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour colour;
    friend bool operator==(const TraceSegment&, const TraceSegment&) = default;
};

struct TraceItem {
    SharedList<TraceSegment, 256> segments;  // in the order they were drawn
    friend bool operator==(const TraceItem&, const TraceItem&) = default;
};

// The background painted again over `area` (canvas pixels): whatever was drawn there is gone.
struct RestoreItem {
    Rect area;
    friend bool operator==(const RestoreItem&, const RestoreItem&) = default;
};

struct DrawItem {
    std::variant<StrokeItem, TraceItem, RestoreItem> what;
    // The canvas pixels it may have changed (for a restore, its area): a box around them.
    Rect bounds;
    friend bool operator==(const DrawItem& a, const DrawItem& b) { return a.what == b.what; }
};

// The record. Items that can no longer show are left out as they become so, which keeps it as
// long as what is visible rather than as long as the history: a drawing wholly off the canvas or
// that a later restore covers whole, a restore over which nothing is drawn, a restore of what
// the restore before it painted again with nothing drawn between.
class DrawRecord {
  public:
    DrawRecord() = default;
    // A record of `canvas_w` x `canvas_h` pixels; drawing outside is cut off.
    DrawRecord(int canvas_w, int canvas_h) : canvas_{0, 0, canvas_w, canvas_h} {}

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const DrawItem& operator[](std::size_t i) const { return items_[i]; }
    const Rect& canvas() const { return canvas_; }

    // A stroke that reached points.back() by a move from the point before: the item of the same
    // stroke grows when it is the last thing drawn, else a new item starts (which draws the whole
    // core again, as the move does after anything else was drawn).
    void extendStroke(const SharedList<StrokePoint>& points, const Pen& glow, const Pen& core);
    // A whole stroke item at once, as a saved record gives it back: `points` with the `bands`
    // its moves drew (each an index 1..points.size()-1), bounded as the moves bound it. Always a
    // new item, never the growth of the last one. Nothing is kept of a stroke of fewer than two
    // points, of one with a band out of range, or of one that changes no pixel of the canvas.
    void addStroke(const SharedList<StrokePoint>& points, const SharedList<std::uint32_t>& bands,
                   const Pen& glow, const Pen& core);
    void addTrace(SharedList<TraceSegment, 256> segments);
    void addRestore(const Rect& area);
    // Everything forgotten (a new background).
    void clear() { items_.clear(); }

    friend bool operator==(const DrawRecord& a, const DrawRecord& b) {
        return a.canvas_ == b.canvas_ && a.items_ == b.items_;
    }

  private:
    void append(DrawItem item);

    Rect canvas_;
    SharedList<DrawItem, 8> items_;
};

// The pixels a line drawn by DrawLine with `pen` from (x1, y1) to (x2, y2) can change, before
// clipping: a box around them.
Rect LineBox(const Pen& pen, long long x1, long long y1, long long x2, long long y2);

}  // namespace marevisk
