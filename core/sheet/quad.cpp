#include "core/sheet/quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marevisk {
namespace {

double Cross(PointF o, PointF a, PointF b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Distance(PointF a, PointF b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

double SignedArea(const Quad& q) {
    double twice = 0;
    for (int i = 0; i < 4; ++i) {
        const PointF a = q[i], b = q[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

bool IsConvexClockwise(const Quad& q) {
    // Clockwise on a y-down screen is a positive turn in these coordinates. The tolerance keeps
    // corners that are nearly on one line (a flattened sheet) from passing by rounding.
    const double scale = std::max(1.0, std::abs(SignedArea(q)));
    for (int i = 0; i < 4; ++i)
        if (!(Cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4]) > 1e-9 * scale)) return false;  // NaN too
    return true;
}

SizeF NaturalSize(const Quad& q) {
    return {(Distance(q[0], q[1]) + Distance(q[3], q[2])) / 2,
            (Distance(q[0], q[3]) + Distance(q[1], q[2])) / 2};
}

double UpperEdgeDegrees(const Quad& q) {
    return std::atan2(q[1].y - q[0].y, q[1].x - q[0].x) * 180 / std::numbers::pi;
}

bool Contains(const Quad& q, PointF p) {
    const double sign = SignedArea(q) >= 0 ? 1 : -1;
    for (int i = 0; i < 4; ++i)
        if (sign * Cross(q[i], q[(i + 1) % 4], p) < 0) return false;
    return true;
}

Quad ClampedInto(const Quad& q, double w, double h) {
    Quad out = q;
    for (PointF& p : out) p = {std::clamp(p.x, 0.0, w), std::clamp(p.y, 0.0, h)};
    return out;
}

Quad ScaledQuad(const Quad& q, double sx, double sy, PointF offset) {
    Quad out = q;
    for (PointF& p : out) p = {p.x * sx + offset.x, p.y * sy + offset.y};
    return out;
}

}  // namespace marevisk
