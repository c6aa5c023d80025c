#include "core/sheet/sheet_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/sheet/convex_hull.h"
#include "core/sheet/edge_fit.h"
#include "core/sheet/quad_fit.h"

namespace marevisk {
namespace {

constexpr double kQuadOfHull = 0.88;          // four-cornered: the best quad nearly fills the hull
constexpr double kRegionOfHull = 0.80;        // few dents (fingers over an edge are fine)
constexpr double kLeastSideRatio = 0.12;      // a thin line is not a sheet
constexpr double kLeastSidePixels = 8;        // room for at least a word
constexpr double kLeastOppositeRatio = 0.25;  // the far side of a sheet against the near one
constexpr double kLeastCornerAngle = 25;      // degrees; a triangle's fourth "corner" is flat
constexpr double kMostCornerAngle = 155;      // degrees
constexpr double kFitReach = 0.03;            // of the diagonal: how far sides and corners may move
constexpr double kStraightTolerance = 0.006;  // of the diagonal
constexpr double kLeastStraight = 0.85;       // of the outline, along the four sides

double Length(PointF a, PointF b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

double CornerDegrees(PointF before, PointF at, PointF after) {
    const double ax = before.x - at.x, ay = before.y - at.y, bx = after.x - at.x,
                 by = after.y - at.y;
    const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

double DistanceToSegment(PointF p, PointF a, PointF b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The share of outline points within `tolerance` of the quadrilateral's sides: a sheet's outline
// runs straight along them, a shirt's shoulders curve away.
double ShareNearSides(const Quad& q, const std::vector<PointF>& outline, double tolerance) {
    if (outline.empty()) return 0;
    std::size_t near = 0;
    for (const PointF& p : outline)
        for (int i = 0; i < 4; ++i)
            if (DistanceToSegment(p, q[i], q[(i + 1) % 4]) <= tolerance) {
                ++near;
                break;
            }
    return double(near) / double(outline.size());
}

bool Proportioned(const Quad& q) {
    const SizeF size = NaturalSize(q);
    const double shorter = std::min(size.width, size.height);
    if (shorter < kLeastSidePixels || shorter < kLeastSideRatio * std::max(size.width, size.height))
        return false;
    // Perspective shortens a far side, but not to a point: that is a triangle.
    for (int i = 0; i < 2; ++i) {
        const double a = Length(q[i], q[i + 1]), b = Length(q[i + 2], q[(i + 3) % 4]);
        if (std::min(a, b) < kLeastOppositeRatio * std::max(a, b)) return false;
    }
    for (int i = 0; i < 4; ++i) {
        const double angle = CornerDegrees(q[(i + 3) % 4], q[i], q[(i + 1) % 4]);
        if (angle < kLeastCornerAngle || angle > kMostCornerAngle) return false;
    }
    return true;
}

}  // namespace

std::optional<SheetShape> JudgeSheetShape(const RegionOutline& outline, int area, int w, int h) {
    const std::vector<PointF> hull = ConvexHull(outline.corners);
    const auto quad = LargestInscribedQuad(hull);
    if (!quad) return std::nullopt;
    const double hull_area = PolygonArea(hull), quad_area = SignedArea(*quad);
    if (hull_area <= 0 || quad_area <= 0) return std::nullopt;
    const double quad_of_hull = quad_area / hull_area, region_of_hull = area / hull_area;
    if (quad_of_hull < kQuadOfHull || region_of_hull < kRegionOfHull || !Proportioned(*quad))
        return std::nullopt;
    const double diagonal = std::hypot(w, h);
    const Quad fitted = FitSidesToOutline(*quad, outline.edges, kFitReach * diagonal);
    if (ShareNearSides(fitted, outline.edges, kStraightTolerance * diagonal) < kLeastStraight)
        return std::nullopt;
    return SheetShape{fitted, quad_of_hull * region_of_hull};
}

}  // namespace marevisk
