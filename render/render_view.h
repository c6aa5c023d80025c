// How canvas pixels map onto a rendered picture: the canvas point (x, y) lands at
// ((x - origin_x) * sx, (y - origin_y) * sy). Canvas pixel edges map to output pixel edges by
// rounding, so a canvas rectangle covers whole output pixels and neighbouring rectangles meet.
#pragma once
#include <cmath>

#include "core/pixels/geometry.h"

namespace marevisk {

struct RenderView {
    int origin_x = 0, origin_y = 0;  // the canvas point at the output's top-left corner
    double sx = 1.0, sy = 1.0;       // output pixels per canvas pixel
    int width = 0, height = 0;       // the output's size

    bool unit() const { return sx == 1.0 && sy == 1.0; }
    int edgeX(long long x) const { return int(std::lround(double(x - origin_x) * sx)); }
    int edgeY(long long y) const { return int(std::lround(double(y - origin_y) * sy)); }
    Rect map(const Rect& r) const {
        const int l = edgeX(r.x), t = edgeY(r.y);
        return {l, t, edgeX(r.right()) - l, edgeY(r.bottom()) - t};
    }
    // Line widths and font sizes grow by this.
    double lineScale() const { return std::sqrt(sx * sy); }
};

// The canvas itself, pixel for pixel.
inline RenderView UnitView(int canvas_w, int canvas_h) {
    return {0, 0, 1.0, 1.0, canvas_w, canvas_h};
}

}  // namespace marevisk
