// The right-button glow stroke on the preview: every segment as a 5-pixel band that keeps only
// the red of what lies beneath, then a white one-pixel core; after every move the core is white
// again wherever the stroke has one, so that no later band covers it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/drawing/stroke_core_index.h"
#include "core/drawing/stroke_point.h"

namespace marevisk {

class Canvas;

// The pen width of the core; nothing changes it, so the core is a one-pixel line.
inline constexpr std::int32_t kStrokeCoreWidth = 0;
// The band is this much wider than the core.
inline constexpr int kGlowExtraWidth = 5;

// What the stroke knows of the preview between moves, so that a move redraws only the cores its
// band covered. Anything else drawn on the preview in between (a trace, a title moved, a new
// background) shows in the canvas's change count, and the next move draws the whole core again.
struct StrokeRedraw {
    StrokeCoreIndex cores;           // the segments whose cores are white on `canvas`
    const Canvas* canvas = nullptr;  // none: nothing known
    std::uint64_t canvas_changes = 0;
    std::vector<std::uint32_t> found;  // scratch for the segments a band meets
};

// What a stroke reads and writes between events. The objects belong to the caller (the
// program keeps them in its program-wide variables).
struct StrokeState {
    std::int32_t& active;              // 1 while the right button is down, else 0
    StrokePoint& last;                 // end of the last drawn segment
    std::vector<StrokePoint>& points;  // every point of the stroke so far
    StrokeRedraw& redraw;              // derived from the above; refreshed when out of step
};

// Right button pressed at (x, y), client pixels of the preview.
void BeginStroke(const StrokeState& stroke, int x, int y);
// Pointer moved to (x, y): draws the band and the core of the new segment on `preview`, then
// the core of every earlier segment the band may have covered (of all of them when the preview
// changed otherwise since the last move), which leaves the pixels a full redraw of the core
// would. Nothing while no stroke is active.
void ExtendStroke(const StrokeState& stroke, Canvas& preview, int x, int y);
// Right button released anywhere: the stroke ends and forgets its points.
void EndStroke(const StrokeState& stroke);

}  // namespace marevisk
