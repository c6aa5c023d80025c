// The held sheet as four corners, and the measures of it that laying text on it needs.
// Coordinates are continuous pixels: pixel (i, j) covers [i, i+1) x [j, j+1), y grows downwards,
// so a whole w x h picture spans (0, 0) to (w, h).
#pragma once
#include <array>

namespace marevisk {

struct PointF {
    double x = 0, y = 0;
    friend constexpr bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
    double width = 0, height = 0;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left: clockwise on the screen.
using Quad = std::array<PointF, 4>;

// The enclosed area, positive when the corners run clockwise on the screen.
double SignedArea(const Quad& q);

// True when every corner turns the same way (clockwise on the screen) and no three corners are
// on one line: the only quadrilaterals a sheet's picture can be.
[[nodiscard]] bool IsConvexClockwise(const Quad& q);

// The sheet's own size, for the plane text is laid out on: the mean of the top and bottom edge
// lengths by the mean of the left and right edge lengths.
SizeF NaturalSize(const Quad& q);

// The direction of the upper edge (top-left to top-right) in degrees, clockwise on the screen:
// 0 is level, a negative angle rises to the right.
double UpperEdgeDegrees(const Quad& q);

// Whether `p` lies inside the quadrilateral or on its outline. Expects a convex quadrilateral.
[[nodiscard]] bool Contains(const Quad& q, PointF p);

// Every corner moved into [0, w] x [0, h].
Quad ClampedInto(const Quad& q, double w, double h);

// Every corner scaled by (sx, sy) about the origin, then moved by `offset`: from picture pixels
// to the canvas (the drawn place of a shrunk picture), or from a working copy to the picture.
Quad ScaledQuad(const Quad& q, double sx, double sy, PointF offset = {});

}  // namespace marevisk
