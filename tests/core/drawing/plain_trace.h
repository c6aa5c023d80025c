// For tests of the chip-font tracer: a target that records segments, and the walk written as
// plainly as possible to compare the tracer with.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "core/drawing/chip_trace.h"
#include "core/drawing/colour_likeness.h"
#include "core/pixels/bitmap_object.h"

namespace marevisk::testing {

// Records the segments the tracer draws as "colour:x1,y1>x2,y2".
class Recorder : public TraceTarget {
  public:
    void setPenColour(Colour c) override { colour_ = c; }
    void drawLine(int x1, int y1, int x2, int y2) override {
        std::ostringstream s;
        s << std::hex << colour_.value << std::dec << ":" << x1 << "," << y1 << ">" << x2 << ","
          << y2;
        segments.push_back(s.str());
    }
    std::vector<std::string> segments;

  private:
    Colour colour_;
};

// The walk as plainly as it can be written: every neighbour through the bitmap objects and the
// double-precision ColourLikeness.
inline std::vector<std::string> PlainTrace(const BitmapObject& source, BitmapObject& visited) {
    Recorder r;
    const int w = source.width(), h = source.height();
    visited.createBlank(w, h, source.depth(), Colour(0xffffff));
    const int order[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int x = 1; x < w; ++x)
        for (int y = 1; y < h; ++y) {
            int cx = x, cy = y;
            Colour c = source.pixel(x, y);
            if (visited.pixel(x, y) == c) continue;
            for (;;) {
                bool found = false;
                for (const auto& d : order) {
                    const int nx = cx + d[0], ny = cy + d[1];
                    if (nx < 1 || ny < 1 || nx >= w || ny >= h) continue;
                    const Colour n = source.pixel(nx, ny);
                    if (ColourLikeness(c, n, LikenessFactor) != 1 || visited.pixel(nx, ny) == n)
                        continue;
                    r.setPenColour(n);
                    r.drawLine(2 * cx, 2 * cy, 2 * nx, 2 * ny);
                    visited.setPixel(nx, ny, n);
                    cx = nx, cy = ny, c = n, found = true;
                    break;
                }
                if (!found) {
                    visited.setPixel(cx, cy, Colour(0x0000ff));
                    break;
                }
            }
        }
    return r.segments;
}

}  // namespace marevisk::testing
