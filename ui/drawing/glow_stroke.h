// The right-button glow stroke on the preview: every segment as a 5-pixel band that keeps only
// the red of what lies beneath, then a white one-pixel core; after every move the core is white
// again wherever the stroke has one, so that no later band covers it. The handlers keep the
// stroke's state; each move is an edit of the placard, which draws it.
#pragma once
#include <cstdint>

#include "core/drawing/stroke_point.h"
#include "core/shared_list.h"

namespace marevisk {

class PlacardEditor;

// The pen width of the core; nothing changes it, so the core is a one-pixel line.
inline constexpr std::int32_t kStrokeCoreWidth = 0;

// What a stroke reads and writes between events. The objects belong to the caller (the
// program keeps them in its program-wide variables).
struct StrokeState {
    std::int32_t& active;             // 1 while the right button is down, else 0
    StrokePoint& last;                // end of the last drawn segment
    SharedList<StrokePoint>& points;  // every point of the stroke so far
    const std::int32_t& width;        // the base pen width
    std::uint64_t& step;              // the history's step of this stroke; 0 before its move
};

// Right button pressed at (x, y), client pixels of the preview.
void BeginStroke(const StrokeState& stroke, int x, int y);
// Pointer moved to (x, y): the band and the core of the new segment, then the core of the whole
// stroke again, on `placard`. Nothing while no stroke is active.
void ExtendStroke(const StrokeState& stroke, PlacardEditor& placard, int x, int y);
// Right button released anywhere: the stroke ends and forgets its points.
void EndStroke(const StrokeState& stroke);

}  // namespace marevisk
