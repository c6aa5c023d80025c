// What the replay draws: one line with its pen, or the background painted again over a
// rectangle. The drawing record (core/document/draw_record.h) is replayed as a list of these
// (record_lines.h).
#pragma once
#include <cstdint>

#include "core/pixels/geometry.h"
#include "core/pixels/line_raster.h"

namespace marevisk {

struct RecordEntry {
    enum class Kind : std::uint8_t { Line, Restore };
    Kind kind = Kind::Line;
    long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends, as given to DrawLine
    Pen pen;                                   // a line's pen (width, mode, colour)
    Rect area;  // a restore: the rectangle; a line: a box around the pixels it may change
};

}  // namespace marevisk
