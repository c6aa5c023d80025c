#include "core/drawing/chip_trace.h"

#include <vector>

#include "core/drawing/colour_likeness.h"

namespace marevisk {
namespace {

constexpr Colour kWalkEnd(0x0000ff);

// The walk step by step through NextTracePixel and the bitmap objects themselves: for a
// visited bitmap that could not be made, whose reads are 0 and whose writes are lost.
void TraceThroughProbes(const TraceState& trace, TraceTarget& target) {
    for (int x = 1; x < trace.width; ++x) {
        for (int y = 1; y < trace.height; ++y) {
            PixelProbe current{x, y, trace.source.pixel(x, y)};
            if (trace.visited.pixel(x, y) == current.colour) continue;
            for (;;) {
                const PixelProbe next = NextTracePixel(trace, current);
                if (next.x == -1) {
                    trace.visited.setPixel(current.x, current.y, kWalkEnd);
                    break;
                }
                target.setPenColour(next.colour);
                target.drawLine(2 * current.x, 2 * current.y, 2 * next.x, 2 * next.y);
                trace.visited.setPixel(next.x, next.y, next.colour);
                current = next;
            }
        }
    }
}

// The neighbours in NextTracePixel's order: straight before diagonal, up before down, left
// before right. Each needs room on the sides it steps to.
struct Step {
    int dx, dy;
    bool needs_up, needs_down, needs_left, needs_right;
};
constexpr Step kSteps[8] = {
    {0, -1, true, false, false, false}, {0, 1, false, true, false, false},
    {-1, 0, false, false, true, false}, {1, 0, false, false, false, true},
    {-1, -1, true, false, true, false}, {-1, 1, false, true, true, false},
    {1, 1, false, true, false, true},   {1, -1, true, false, false, true},
};

// The same walk on plain arrays of the pixels, row by row, with the likeness in whole numbers.
// trace.visited has just been made blank in trace.background; its marks go back at the end.
void TraceInArrays(const TraceState& trace, TraceTarget& target) {
    const int w = trace.width, h = trace.height;
    const std::size_t n = std::size_t(w) * std::size_t(h);
    std::vector<std::uint32_t> source(n);
    for (int y = 0, i = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i) source[std::size_t(i)] = trace.source.pixel(x, y).value;
    const std::uint32_t blank = trace.background.rgb().value;
    std::vector<std::uint32_t> visited(n, blank);
    const LikenessRule rule(LikenessFactor);
    std::ptrdiff_t offset[8];
    for (int k = 0; k < 8; ++k) offset[k] = std::ptrdiff_t(kSteps[k].dy) * w + kSteps[k].dx;

    for (int x = 1; x < w; ++x) {
        for (int y = 1; y < h; ++y) {
            int cx = x, cy = y;
            std::size_t ci = std::size_t(y) * std::size_t(w) + std::size_t(x);
            std::uint32_t c = source[ci];
            if (visited[ci] == c) continue;
            for (;;) {
                const bool up = cy >= 2, down = cy <= h - 2, left = cx >= 2, right = cx <= w - 2;
                int k = 0;
                std::size_t ni = 0;
                for (; k < 8; ++k) {
                    const Step& s = kSteps[k];
                    if ((s.needs_up && !up) || (s.needs_down && !down) || (s.needs_left && !left) ||
                        (s.needs_right && !right))
                        continue;
                    ni = std::size_t(std::ptrdiff_t(ci) + offset[k]);
                    if (rule.alike(Colour(c), Colour(source[ni])) && visited[ni] != source[ni])
                        break;
                }
                if (k == 8) {
                    visited[ci] = kWalkEnd.value;
                    break;
                }
                const int nx = cx + kSteps[k].dx, ny = cy + kSteps[k].dy;
                c = source[ni];
                target.setPenColour(Colour(c));
                target.drawLine(2 * cx, 2 * cy, 2 * nx, 2 * ny);
                visited[ni] = c;
                cx = nx, cy = ny, ci = ni;
            }
        }
    }

    for (int y = 0, i = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i)
            if (visited[std::size_t(i)] != blank)
                trace.visited.setPixel(x, y, Colour(visited[std::size_t(i)]));
}

}  // namespace

void TraceChipText(const TraceState& trace, TraceTarget& target) {
    trace.background = Colour(0xffffff);
    trace.height = trace.source.height();
    trace.width = trace.source.width();
    const int depth = trace.source.depth();
    trace.visited.createBlank(trace.width, trace.height, depth, trace.background);
    if (trace.width <= 0 || trace.height <= 0) return;
    if (trace.visited.width() == trace.width && trace.visited.height() == trace.height)
        TraceInArrays(trace, target);
    else
        TraceThroughProbes(trace, target);
}

}  // namespace marevisk
