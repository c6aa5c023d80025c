#include "render/scaled_line.h"

#include <algorithm>
#include <cmath>

#include "core/pixels/raster_op.h"
#include "core/pixels/segment_clip.h"

namespace marevisk {
namespace {

struct Span {
    double lo = 1.0, hi = 0.0;  // empty while lo > hi
    void add(double a, double b) {
        if (a > b) return;
        if (lo > hi)
            lo = a, hi = b;
        else
            lo = std::min(lo, a), hi = std::max(hi, b);
    }
};

// Values of u with lo <= a * u + b <= hi, intersected into [from, to].
void Limit(double a, double b, double lo, double hi, double& from, double& to) {
    if (a == 0.0) {
        if (b < lo || b > hi) from = 1.0, to = 0.0;
        return;
    }
    double u1 = (lo - b) / a, u2 = (hi - b) / a;
    if (u1 > u2) std::swap(u1, u2);
    from = std::max(from, u1), to = std::min(to, u2);
}

// `out` holds the output rows from `out_top` on; the line is placed on an output of
// full_w x full_h, whatever part of it `out` holds, so that the pixels never depend on the part.
void DrawRows(Image& out, int out_top, int full_w, int full_h, const RenderView& view,
              const RecordEntry& line, const RestoreMask* mask, int first_row, int end_row) {
    if (out.empty() || (line.x1 == line.x2 && line.y1 == line.y2)) return;
    const int mode = std::clamp(line.pen.mode, 0, 15);
    const Argb pen = ArgbFromColour(line.pen.colour);
    const double r = std::max(line.pen.width, 1) * view.lineScale() / 2.0;
    // Canvas pixel centres (x + 0.5) to output pixel centres (X + 0.5); X itself below.
    const auto mx = [&](long long x) { return (double(x) + 0.5 - view.origin_x) * view.sx - 0.5; };
    const auto my = [&](long long y) { return (double(y) + 0.5 - view.origin_y) * view.sy - 0.5; };
    double ax = mx(line.x1), ay = my(line.y1), bx = mx(line.x2), by = my(line.y2);
    const double dx0 = bx - ax, dy0 = by - ay;
    if (!ClipToBox(ax, ay, bx, by, -r - 2, -r - 2, full_w + r + 2, full_h + r + 2)) return;
    // Ends cut away by the clip are no ends: keep the band square there by extending the segment
    // well past the box, in the original direction.
    const double len0 = std::hypot(dx0, dy0);
    const bool cut_a = ax != mx(line.x1) || ay != my(line.y1);
    const bool cut_b = bx != mx(line.x2) || by != my(line.y2);
    if (cut_a) ax -= dx0 / len0 * (r + 4), ay -= dy0 / len0 * (r + 4);
    if (cut_b) bx += dx0 / len0 * (r + 4), by += dy0 / len0 * (r + 4);

    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    const double rr = r * r + 1e-9;
    const int top = std::max({0, out_top, first_row, int(std::ceil(std::min(ay, by) - r - 1e-9))});
    const int bottom = std::min({full_h - 1, out_top + out.height - 1, end_row - 1,
                                 int(std::floor(std::max(ay, by) + r + 1e-9))});
    for (int y = top; y <= bottom; ++y) {
        Span span;
        for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double v = y - cy;
            if (v * v <= rr) {
                const double half = std::sqrt(rr - v * v);
                span.add(cx - half, cx + half);
            }
        }
        if (len > 0.0) {
            // Along: 0 <= (P - A) . d <= len2; across: |(P - A) x d| <= r * len; P = (A.x + u, y).
            const double v = y - ay;
            double from = -1e300, to = 1e300;
            Limit(dx, v * dy, 0.0, len2, from, to);
            Limit(dy, -v * dx, -r * len - 1e-9, r * len + 1e-9, from, to);
            if (from <= to) span.add(ax + from, ax + to);
        }
        if (span.lo > span.hi) continue;
        const int left = std::max(0, int(std::ceil(span.lo - 1e-9)));
        const int right = std::min(full_w - 1, int(std::floor(span.hi + 1e-9)));
        if (left > right) continue;
        Argb* row = out.row(y - out_top);
        if (mask) {
            for (int x = left; x <= right; ++x)
                if (mask->keeps(x, y)) row[x] = ApplyRasterOp(mode, row[x], pen);
        } else if (mode == kModeCopyPen) {
            std::fill(row + left, row + right + 1, pen);
        } else if (mode == kModeMaskNotPen) {
            const Argb keep = ~pen | 0xff000000u;
            for (int x = left; x <= right; ++x) row[x] = (row[x] & keep) | 0xff000000u;
        } else {
            for (int x = left; x <= right; ++x) row[x] = ApplyRasterOp(mode, row[x], pen);
        }
    }
}

}  // namespace

void DrawScaledLine(Image& out, const RenderView& view, const RecordEntry& line,
                    const RestoreMask* mask, int first_row, int end_row) {
    DrawRows(out, 0, out.width, out.height, view, line, mask, first_row, end_row);
}

void DrawScaledLineOnBand(Image& band, int band_top, const RenderView& view,
                          const RecordEntry& line, const RestoreMask* mask) {
    if (band.width != view.width) return;
    DrawRows(band, band_top, view.width, view.height, view, line, mask, band_top,
             band_top + band.height);
}

}  // namespace marevisk
