// A projective map of the plane (a homography): how a flat sheet's own rectangle appears in a
// photograph. Built the way QTransform::squareToQuad / quadToQuad build theirs, so the window
// layer may paint with QTransform(Coefficients...) and land on the same pixels.
#pragma once
#include <array>
#include <optional>

#include "core/sheet/quad.h"

namespace marevisk {

struct RectF {
    double x = 0, y = 0, width = 0, height = 0;
};

class Homography {
  public:
    Homography() = default;  // the identity

    // The map taking the rectangle (0, 0)-(w, h) to `quad`: (0, 0) to the top-left corner,
    // (w, 0) to top-right, (w, h) to bottom-right, (0, h) to bottom-left. Refused (nothing)
    // when w or h is not positive or `quad` is not convex and clockwise on the screen, since
    // then part of the rectangle would go to infinity or be folded over.
    static std::optional<Homography> RectToQuad(double w, double h, const Quad& quad);

    // The map taking `from`'s corners to `to`'s, corner for corner; both convex and clockwise.
    static std::optional<Homography> QuadToQuad(const Quad& from, const Quad& to);

    // Where `p` goes. Undefined on the horizon line (where the map's denominator is zero), which
    // never meets the rectangle of a map made by RectToQuad.
    PointF map(PointF p) const;

    // The bounding box of the image of `r`. Exact for rectangles on the map's finite side (all
    // rectangles within the one a RectToQuad map was made from), whose images are convex.
    RectF mapBoundingBox(const RectF& r) const;

    // The direction, in degrees clockwise on the screen, of the image of a level line through
    // `p`: the way a baseline written at `p` on the sheet runs in the picture.
    double levelDirectionDegreesAt(PointF p) const;

    // The inverse map; nothing when the map is singular.
    std::optional<Homography> inverted() const;

    // The matrix H, row-major, for column vectors: (X, Y, W) = H (x, y, 1), H[8] == 1 when the
    // map came from RectToQuad. QTransform takes the transpose:
    // QTransform(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]).
    const std::array<double, 9>& matrix() const { return m_; }

    // The composition: first `first`, then `second`.
    friend Homography Then(const Homography& first, const Homography& second);

  private:
    explicit Homography(const std::array<double, 9>& m) : m_(m) {}
    std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

}  // namespace marevisk
