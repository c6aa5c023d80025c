#include "core/sheet/convex_hull.h"

#include <algorithm>

namespace marevisk {
namespace {

double Cross(PointF o, PointF a, PointF b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

std::vector<PointF> ConvexHull(std::vector<PointF> points) {
    // Andrew's monotone chain.
    std::sort(points.begin(), points.end(),
              [](PointF a, PointF b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    std::vector<PointF> hull(2 * points.size());
    std::size_t k = 0;
    // With y down, keeping right turns (positive cross products) walks clockwise on the screen:
    // along the top from left to right, then back along the bottom.
    for (const PointF& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

double PolygonArea(const std::vector<PointF>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

}  // namespace marevisk
