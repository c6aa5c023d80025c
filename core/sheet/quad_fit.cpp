#include "core/sheet/quad_fit.h"

#include <cmath>

namespace marevisk {
namespace {

// Twice the area of the triangle (a, b, c); positive when clockwise on the screen.
double Twice(PointF a, PointF b, PointF c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

std::optional<Quad> LargestInscribedQuad(const std::vector<PointF>& hull) {
    const std::size_t n = hull.size();
    if (n < 4) return std::nullopt;
    const auto at = [&](std::size_t i) { return hull[i % n]; };
    // For each first corner i and opposite corner k, the best corner between them (j) and the
    // best beyond k (l) only move forwards as k does, so each i costs O(n): O(n^2) in all.
    double best = -1;
    std::size_t bi = 0, bj = 1, bk = 2, bl = 3;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = i + 1, l = i + 3;
        for (std::size_t k = i + 2; k + 1 < i + n; ++k) {
            while (j + 1 < k && Twice(at(i), at(j + 1), at(k)) >= Twice(at(i), at(j), at(k))) ++j;
            if (l <= k) l = k + 1;
            while (l + 1 < i + n && Twice(at(k), at(l + 1), at(i)) >= Twice(at(k), at(l), at(i)))
                ++l;
            const double area = Twice(at(i), at(j), at(k)) + Twice(at(k), at(l), at(i));
            if (area > best) best = area, bi = i, bj = j, bk = k, bl = l;
        }
    }
    return UprightCorners({at(bi), at(bj), at(bk), at(bl)});
}

Quad UprightCorners(const Quad& q) {
    int top = 0;
    double most = -2;
    for (int i = 0; i < 4; ++i) {
        const PointF a = q[i], b = q[(i + 1) % 4];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double rightwards = length > 0 ? (b.x - a.x) / length : -1;
        if (rightwards > most) most = rightwards, top = i;
    }
    return {q[top], q[(top + 1) % 4], q[(top + 2) % 4], q[(top + 3) % 4]};
}

}  // namespace marevisk
