// The outline of one labelled region, as the points the sheet's shape is judged and fitted by.
#pragma once
#include <vector>

#include "core/sheet/quad.h"
#include "core/sheet/regions.h"

namespace marevisk {

struct RegionOutline {
    // Corners of the first and last pixel square on every row: their hull is the region's.
    std::vector<PointF> corners;
    // Middles of the outer pixel edges met along every row and every column: where the region's
    // sides run, to fit lines to.
    std::vector<PointF> edges;
};

// `regions` labels a mask w pixels wide; `label` is one of its regions (1..count()).
RegionOutline TraceOutline(const Regions& regions, int label, int w);

}  // namespace marevisk
