// One step of a chip-font trace: which neighbour of the current pixel the walk enters next.
#pragma once
#include <cstdint>

#include "core/pixels/bitmap_object.h"
#include "core/pixels/colour.h"

namespace marevisk {

struct PixelProbe {
    std::int32_t x = -1;  // -1: no pixel
    std::int32_t y = 0;
    Colour colour;
};

// What a trace reads and writes. The objects belong to the caller (the program keeps them in
// its program-wide variables); the tracer only works on them.
struct TraceState {
    BitmapObject& source;   // the picture followed; read only while tracing
    BitmapObject& visited;  // where walks have been: a pixel's own colour once entered
    std::int32_t& width;    // the extent walks stay within: pixels 1 .. width - 1
    std::int32_t& height;   // and 1 .. height - 1
    Colour& background;     // the colour `visited` starts as
};

// The first neighbour of `current` (straight ones before diagonal, up before down, left before
// right) whose source colour is like the current colour and which the walk has not entered;
// a probe with x = -1 when there is none. Column 0 and row 0, and anything at or past
// trace.width / trace.height, are never entered. Reads trace.source and trace.visited only.
PixelProbe NextTracePixel(const TraceState& trace, const PixelProbe& current);

}  // namespace marevisk
