// The right-button glow stroke on the preview: every segment as a 5-pixel band that keeps only
// the red of what lies beneath, then a white one-pixel core; after every move the whole core is
// drawn again so that no later band covers it.
#pragma once
#include <cstdint>
#include <vector>

namespace marevisk {

class Canvas;

struct StrokePoint {
    std::int32_t x = 0, y = 0;
};

// The pen width of the core; nothing changes it, so the core is a one-pixel line.
inline constexpr std::int32_t kStrokeCoreWidth = 0;
// The band is this much wider than the core.
inline constexpr int kGlowExtraWidth = 5;

// What a stroke reads and writes between events. The objects belong to the caller (the
// program keeps them in its program-wide variables).
struct StrokeState {
    std::int32_t& active;              // 1 while the right button is down, else 0
    StrokePoint& last;                 // end of the last drawn segment
    std::vector<StrokePoint>& points;  // every point of the stroke so far
};

// Right button pressed at (x, y), client pixels of the preview.
void BeginStroke(const StrokeState& stroke, int x, int y);
// Pointer moved to (x, y): draws the band and the core of the new segment on `preview`, then
// the whole core again. Nothing while no stroke is active.
void ExtendStroke(const StrokeState& stroke, Canvas& preview, int x, int y);
// Right button released anywhere: the stroke ends and forgets its points.
void EndStroke(const StrokeState& stroke);

}  // namespace marevisk
