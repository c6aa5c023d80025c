// Sharpening a fitted quadrilateral: each side becomes the straight line that best follows the
// region's outline near it, and each corner where two such lines meet. A corner hidden under
// a finger, or cut off by the picture's edge, is thus put where its two sides meet.
#pragma once
#include <vector>

#include "core/sheet/quad.h"

namespace marevisk {

// `quad` runs clockwise; `outline` holds points on the region's outline. Points farther than
// `reach` from every side are ignored, and so are those a side's fit finds far off its line
// (dents, such as fingers over an edge). A side with too few points keeps its line, and a corner
// that would move farther than `reach`, or a result that is not convex, keeps the old corner.
Quad FitSidesToOutline(const Quad& quad, const std::vector<PointF>& outline, double reach);

}  // namespace marevisk
