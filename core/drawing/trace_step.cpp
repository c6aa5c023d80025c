/*
 * Picks the walk's next pixel by testing the eight neighbours in a fixed order against the bounds,
 * the colour likeness and the visited bitmap, and returns the first that passes.
 */
#include "core/drawing/trace_step.h"

#include "core/drawing/colour_likeness.h"

namespace marevisk {

PixelProbe NextTracePixel(const TraceState& trace, const PixelProbe& current) {
    constexpr double kTolerance = 1e-7;
    const double x = current.x, y = current.y;
    // With y = 1, y - 1 is 0, so up is false and row 0 is never entered; likewise, down needs y +
    // 1 below height.
    const bool up = y - 1 > kTolerance;
    const bool down = (y + 1) - trace.height < -kTolerance;
    const bool left = x - 1 > kTolerance;
    const bool right = (x + 1) - trace.width < -kTolerance;
    struct Step {
        int dx, dy;
        bool allowed;
    };
    const Step order[8] = {
        {0, -1, up},          {0, 1, down},          {-1, 0, left},         {1, 0, right},
        {-1, -1, up && left}, {-1, 1, down && left}, {1, 1, right && down}, {1, -1, right && up},
    };
    for (const Step& s : order) {
        if (!s.allowed) continue;
        const int nx = current.x + s.dx, ny = current.y + s.dy;
        const Colour n = trace.source.pixel(nx, ny);
        if (ColourLikeness(current.colour, n, LikenessFactor) != 1) continue;
        if (trace.visited.pixel(nx, ny) == n) continue;
        return {nx, ny, n};
    }
    return {};
}

}  // namespace marevisk
