// The convex hull of a set of points: the outline a region would have with its dents filled.
#pragma once
#include <vector>

#include "core/sheet/quad.h"

namespace marevisk {

// The hull's corners clockwise on the screen (y down), starting at the point with the smallest
// x (then smallest y), without repeated or collinear points. Fewer than three points, or points
// all on one line, give what remains of them after dropping duplicates and middle points.
std::vector<PointF> ConvexHull(std::vector<PointF> points);

// The area of a polygon given clockwise on the screen (positive), by the shoelace formula.
double PolygonArea(const std::vector<PointF>& polygon);

}  // namespace marevisk
