// Which one-pixel core segments of a glow stroke may lie in a rectangle, without looking at
// every segment: a uniform grid of segment numbers over the preview.
#pragma once
#include <cstdint>
#include <vector>

#include "core/drawing/stroke_point.h"
#include "core/pixels/geometry.h"
#include "core/shared_list.h"

namespace marevisk {

class StrokeCoreIndex {
  public:
    // Forgets every segment; the area is the canvas, in client pixels, that lines are clipped to.
    void reset(int area_width, int area_height);
    // Segment k runs from points[k] to points[k + 1]. Adds the segments from count() up to
    // points.size() - 2.
    void addUpTo(const SharedList<StrokePoint>& points);
    // Segments known so far.
    std::size_t count() const { return stamps_.size(); }
    // Every known segment whose pixels may lie in `area` (both ends of a segment count,
    // inclusive), each once, in stroke order. `out` is cleared first.
    void find(const SharedList<StrokePoint>& points, const Rect& area,
              std::vector<std::uint32_t>& out);

  private:
    static constexpr int kCell = 8;  // pixels per grid cell side

    // Cells of the grid that `box` covers, clipped to the grid; false when none.
    bool cells(const Rect& box, int& c0, int& r0, int& c1, int& r1) const;

    int area_w_ = 0, area_h_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<std::uint32_t>> grid_;  // segment numbers by cell, row by row
    std::vector<std::uint32_t> stamps_;             // per segment: the last search that saw it
    std::uint32_t search_ = 0;
};

// The pixels a one-pixel line from a to b can touch: the box of its two ends.
Rect CoreBox(const StrokePoint& a, const StrokePoint& b);

}  // namespace marevisk
