// The four-cornered shape that best stands for a convex outline.
#pragma once
#include <optional>
#include <vector>

#include "core/sheet/quad.h"

namespace marevisk {

// The quadrilateral of greatest area whose corners are corners of `hull` (a convex polygon,
// clockwise on the screen, as ConvexHull gives it), named top-left, top-right, bottom-right,
// bottom-left. Nothing when the hull has fewer than four corners.
std::optional<Quad> LargestInscribedQuad(const std::vector<PointF>& hull);

// The same corners renamed so that the upper edge is the edge running most nearly left to
// right on the screen; `q` must run clockwise.
Quad UprightCorners(const Quad& q);

}  // namespace marevisk
