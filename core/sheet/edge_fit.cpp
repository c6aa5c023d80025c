/*
 * Refines a quad's four sides against outline points. Each point within `reach` of some side goes
 * to its nearest side, and a robust total-least-squares line is fitted to each side's points.
 * Neighbouring lines are intersected for new corners, and a corner moves only if it lands within
 * `reach` of where it was. A side with too few points keeps the quad's own edge. A result that is
 * not convex and clockwise falls back to the input quad.
 */
#include "core/sheet/edge_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace marevisk {
namespace {

// A side with fewer points than this is not fitted and keeps its original edge.
constexpr std::size_t kLeastPoints = 6;

// A line as a point on it and a unit direction.
struct Line {
    PointF at;
    PointF dir;
};

double DistanceToSegment(PointF p, PointF a, PointF b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // t is clamped so the distance is to the segment, not to its line; a zero-length segment
    // measures from `a`.
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double Residual(const Line& l, PointF p) {
    // The signed perpendicular distance, since `dir` has unit length.
    return (p.x - l.at.x) * l.dir.y - (p.y - l.at.y) * l.dir.x;
}

// The total-least-squares line: through the centroid along the points' main axis.
std::optional<Line> FitLine(const std::vector<PointF>& points) {
    if (points.size() < kLeastPoints) return std::nullopt;
    double mx = 0, my = 0;
    for (const PointF& p : points) mx += p.x, my += p.y;
    mx /= double(points.size()), my /= double(points.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (const PointF& p : points) {
        sxx += (p.x - mx) * (p.x - mx), sxy += (p.x - mx) * (p.y - my),
            syy += (p.y - my) * (p.y - my);
    }
    // The angle of the main axis. For points on y = x, sxx equals syy and sxy is positive, so this
    // gives half of 90 degrees: 45.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return Line{{mx, my}, {std::cos(angle), std::sin(angle)}};
}

// Fits, then refits without the points far off the line, twice: dents lie to one side.
std::optional<Line> RobustLine(std::vector<PointF> points) {
    std::optional<Line> line = FitLine(points);
    for (int round = 0; round < 2 && line; ++round) {
        std::vector<double> off;
        for (const PointF& p : points) off.push_back(std::abs(Residual(*line, p)));
        std::vector<double> sorted = off;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        // Points farther than 2.5 times the median residual are dropped, with a floor of one
        // pixel: a median of 0.2 still keeps everything within 1.
        const double keep = std::max(1.0, 2.5 * sorted[sorted.size() / 2]);
        std::vector<PointF> near;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (off[i] <= keep) near.push_back(points[i]);
        // Once nothing was dropped, refitting would give the same line.
        if (near.size() == points.size()) break;
        points = std::move(near);
        line = FitLine(points);
    }
    return line;
}

std::optional<PointF> Intersect(const Line& a, const Line& b) {
    const double den = a.dir.x * b.dir.y - a.dir.y * b.dir.x;
    if (std::abs(den) < 1e-6) return std::nullopt;  // nearly parallel
    const double t = ((b.at.x - a.at.x) * b.dir.y - (b.at.y - a.at.y) * b.dir.x) / den;
    return PointF{a.at.x + t * a.dir.x, a.at.y + t * a.dir.y};
}

}  // namespace

Quad FitSidesToOutline(const Quad& quad, const std::vector<PointF>& outline, double reach) {
    std::array<std::vector<PointF>, 4> near;
    for (const PointF& p : outline) {
        int side = -1;
        // Starting at `reach` drops points farther than that from every side; with <=, a tie goes
        // to the later side.
        double best = reach;
        for (int i = 0; i < 4; ++i) {
            const double d = DistanceToSegment(p, quad[i], quad[(i + 1) % 4]);
            if (d <= best) best = d, side = i;
        }
        if (side >= 0) near[side].push_back(p);
    }
    std::array<Line, 4> sides;
    for (int i = 0; i < 4; ++i) {
        const PointF a = quad[i], b = quad[(i + 1) % 4];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        sides[i] = Line{a, {(b.x - a.x) / len, (b.y - a.y) / len}};
        if (const auto fitted = RobustLine(near[i])) sides[i] = *fitted;
    }
    Quad out = quad;
    for (int i = 0; i < 4; ++i) {
        // Corner i lies where the side ending at it meets the side starting from it.
        const auto corner = Intersect(sides[(i + 3) % 4], sides[i]);
        if (corner && std::hypot(corner->x - quad[i].x, corner->y - quad[i].y) <= reach)
            out[i] = *corner;
    }
    return IsConvexClockwise(out) ? out : quad;
}

}  // namespace marevisk
