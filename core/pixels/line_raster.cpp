/*
 * Rasterises pen lines into an Image. DrawLine clamps the pen's mode and width, turns its colour
 * into Argb, then picks a Bresenham stepper for widths 0 and 1 or a per-pixel distance test for
 * wider pens. Both drawers cut segments that reach far outside the image with ClipToBox, and each
 * returns the rectangle it may have changed.
 */
#include "core/pixels/line_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/pixels/raster_op.h"
#include "core/pixels/segment_clip.h"

namespace marevisk {
namespace {

Rect ThinLine(Image& image, int mode, Argb pen, long long x1, long long y1, long long x2,
              long long y2) {
    // Ends within ±32768 are stepped directly. Beyond that the segment is clipped first, so the
    // step count follows the image size, not the far end.
    constexpr long long kFar = 1 << 15;
    bool paint_end = false;
    if (std::llabs(x1) > kFar || std::llabs(y1) > kFar || std::llabs(x2) > kFar ||
        std::llabs(y2) > kFar) {
        double a = double(x1), b = double(y1), c = double(x2), d = double(y2);
        if (!ClipToBox(a, b, c, d, -2, -2, image.width + 2, image.height + 2)) return {};
        // The far end was cut away, so the last point inside must be painted.
        paint_end = (c != double(x2) || d != double(y2));
        x1 = std::llround(a), y1 = std::llround(b), x2 = std::llround(c), y2 = std::llround(d);
    }
    const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // Taking max(dx, dy) steps leaves the true end unpainted: (0,0) to (3,1) gives dx 3, dy 1 and
    // paints x = 0, 1, 2.
    const long long steps = std::max(dx, dy) + (paint_end ? 1 : 0);
    if (steps == 0) return {};
    // Every pixel stepped on lies in the box of the two ends.
    const long long left = std::min(x1, x2), top = std::min(y1, y2);
    const Rect box = Rect{int(left), int(top), int(dx + 1), int(dy + 1)}.intersected(image.rect());
    if (box.empty()) return {};
    // When the ends' box lies wholly in the image, every stepped pixel is inside and the per-pixel
    // bounds check is skipped.
    const bool inside = box.width == dx + 1 && box.height == dy + 1;
    long long err = dx - dy, x = x1, y = y1;
    for (long long i = 0; i < steps; ++i) {
        if (inside || image.contains(int(x), int(y))) {
            Argb& p = image.row(int(y))[x];
            p = mode == kModeCopyPen ? pen : ApplyRasterOp(mode, p, pen);
        }
        const long long e2 = 2 * err;
        if (e2 > -dy) err -= dy, x += sx;
        if (e2 < dx) err += dx, y += sy;
    }
    return box;
}

Rect WideLine(Image& image, int width, int mode, Argb pen, long long x1, long long y1, long long x2,
              long long y2) {
    if (x1 == x2 && y1 == y2) return {};
    const double r = width / 2.0;
    double ax = double(x1), ay = double(y1), bx = double(x2), by = double(y2);
    // The margin of r + 1 keeps every point that could lie within r of an image pixel, so clipping
    // never changes the pixels that are covered.
    if (!ClipToBox(ax, ay, bx, by, -r - 1, -r - 1, image.width + r + 1, image.height + r + 1))
        return {};
    const Rect box =
        Rect{int(std::floor(std::min(ax, bx) - r)), int(std::floor(std::min(ay, by) - r)), 0, 0};
    const int right = int(std::ceil(std::max(ax, bx) + r)) + 1;
    const int bottom = int(std::ceil(std::max(ay, by) + r)) + 1;
    const Rect area = Rect{box.x, box.y, right - box.x, bottom - box.y}.intersected(image.rect());
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // The tiny slack lets a pixel exactly width / 2 away count as covered despite rounding; with
    // width 2, a pixel at distance 1 is painted.
    const double r2 = r * r + 1e-9;
    Rect changed;
    for (int y = area.y; y < area.bottom(); ++y) {
        Argb* row = image.row(y);
        for (int x = area.x; x < area.right(); ++x) {
            // t projects the pixel centre onto the segment, clamped to its ends, so points past an
            // end are measured to that end, which gives the round caps.
            double t = ((x - ax) * dx + (y - ay) * dy) / len2;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = ax + t * dx - x, ey = ay + t * dy - y;
            if (ex * ex + ey * ey <= r2) {
                row[x] = ApplyRasterOp(mode, row[x], pen);
                changed = changed.united({x, y, 1, 1});
            }
        }
    }
    return changed;
}

}  // namespace

Rect DrawLine(Image& image, const Pen& pen, long long x1, long long y1, long long x2,
              long long y2) {
    // Out-of-range pens are clamped, not rejected: mode 20 draws as 15 (white) and width -3 as a
    // one-pixel line.
    const int mode = std::clamp(pen.mode, 0, 15);
    const int width = std::clamp(pen.width, 0, 32767);
    const Argb colour = ArgbFromColour(pen.colour);
    if (image.empty()) return {};
    if (width <= 1) return ThinLine(image, mode, colour, x1, y1, x2, y2);
    return WideLine(image, width, mode, colour, x1, y1, x2, y2);
}

}  // namespace marevisk
