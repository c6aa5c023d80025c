#include "core/sheet/homography.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marevisk {
namespace {

// The unit square to `q` (Heckbert's closed form, the one QTransform::squareToQuad uses).
std::array<double, 9> SquareToQuad(const Quad& q) {
    const double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
    const double x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    if (sx == 0 && sy == 0)  // a parallelogram: the map is affine
        return {x1 - x0, x3 - x0, x0, y1 - y0, y3 - y0, y0, 0, 0, 1};
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double den = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / den;
    const double h = (dx1 * sy - sx * dy1) / den;
    return {
        x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
}

std::array<double, 9> Multiply(const std::array<double, 9>& a, const std::array<double, 9>& b) {
    std::array<double, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

// Scales so that the last entry is 1 where it can, which keeps entries comparable with Qt's.
std::array<double, 9> Normalised(std::array<double, 9> m) {
    if (m[8] != 0 && std::isfinite(m[8]))
        for (double& v : m) v /= m[8];
    return m;
}

}  // namespace

std::optional<Homography> Homography::RectToQuad(double w, double h, const Quad& quad) {
    if (!(w > 0) || !(h > 0) || !IsConvexClockwise(quad)) return std::nullopt;
    const std::array<double, 9> square = SquareToQuad(quad);
    const std::array<double, 9> shrink{1 / w, 0, 0, 0, 1 / h, 0, 0, 0, 1};
    return Homography(Normalised(Multiply(square, shrink)));
}

std::optional<Homography> Homography::QuadToQuad(const Quad& from, const Quad& to) {
    const auto a = RectToQuad(1, 1, from), b = RectToQuad(1, 1, to);
    if (!a || !b) return std::nullopt;
    const auto back = a->inverted();
    if (!back) return std::nullopt;
    return Then(*back, *b);
}

PointF Homography::map(PointF p) const {
    const double w = m_[6] * p.x + m_[7] * p.y + m_[8];
    return {(m_[0] * p.x + m_[1] * p.y + m_[2]) / w, (m_[3] * p.x + m_[4] * p.y + m_[5]) / w};
}

RectF Homography::mapBoundingBox(const RectF& r) const {
    const PointF c[4] = {map({r.x, r.y}), map({r.x + r.width, r.y}),
                         map({r.x + r.width, r.y + r.height}), map({r.x, r.y + r.height})};
    double l = c[0].x, t = c[0].y, rt = c[0].x, b = c[0].y;
    for (const PointF& p : c) {
        l = std::min(l, p.x), t = std::min(t, p.y);
        rt = std::max(rt, p.x), b = std::max(b, p.y);
    }
    return {l, t, rt - l, b - t};
}

double Homography::levelDirectionDegreesAt(PointF p) const {
    // The derivative of the map along x at p (the quotient rule on both coordinates).
    const double w = m_[6] * p.x + m_[7] * p.y + m_[8];
    const PointF q = map(p);
    const double dx = (m_[0] - m_[6] * q.x) / w, dy = (m_[3] - m_[6] * q.y) / w;
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

std::optional<Homography> Homography::inverted() const {
    const auto& m = m_;
    // The adjugate, divided by the determinant.
    const std::array<double, 9> adj{
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const double det = m[0] * adj[0] + m[1] * adj[3] + m[2] * adj[6];
    // Entries differ in scale by many orders (pixels against per-pixel perspective terms), so
    // no tolerance on the determinant fits every map; a zero one, or a result that does not
    // come out finite, is refused.
    if (!std::isfinite(det) || det == 0) return std::nullopt;
    std::array<double, 9> inv;
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(inv[i] = adj[i] / det)) return std::nullopt;
    return Homography(Normalised(inv));
}

Homography Then(const Homography& first, const Homography& second) {
    return Homography(Normalised(Multiply(second.m_, first.m_)));
}

}  // namespace marevisk
