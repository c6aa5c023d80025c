#include "drawing/chip_trace.h"

namespace marevisk {

void TraceChipText(const TraceState& trace, TraceTarget& target) {
    trace.background = Colour(0xffffff);
    trace.height = trace.source.height();
    trace.width = trace.source.width();
    const int depth = trace.source.depth();
    trace.visited.createBlank(trace.width, trace.height, depth, trace.background);

    for (int x = 1; x < trace.width; ++x) {
        for (int y = 1; y < trace.height; ++y) {
            PixelProbe current{x, y, trace.source.pixel(x, y)};
            if (trace.visited.pixel(x, y) == current.colour) continue;
            for (;;) {
                const PixelProbe next = NextTracePixel(trace, current);
                if (next.x == -1) {
                    // The end of a walk is marked red, not with its own colour, so that a later
                    // walk may pass through it again.
                    trace.visited.setPixel(current.x, current.y, Colour(0x0000ff));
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

}  // namespace marevisk
