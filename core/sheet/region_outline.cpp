/*
 * Scans one region's bounding box row by row, noting each row's first and last pixel and each
 * column's top and bottom pixel, then turns those into pixel-square corners and edge midpoints;
 * gaps inside a row or column are passed over.
 */
#include "core/sheet/region_outline.h"

namespace marevisk {

RegionOutline TraceOutline(const Regions& regions, int label, int w) {
    RegionOutline out;
    const Rect box = regions.bounds[label];
    std::vector<int> top(std::size_t(box.width), -1), bottom(std::size_t(box.width), -1);
    for (int y = box.y; y < box.bottom(); ++y) {
        const int* row = regions.label.data() + std::size_t(y) * w;
        int x0 = -1, x1 = -1;
        for (int x = box.x; x < box.right(); ++x)
            if (row[x] == label) {
                if (x0 < 0) x0 = x;
                x1 = x;
                if (top[x - box.x] < 0) top[x - box.x] = y;
                bottom[x - box.x] = y;
            }
        if (x0 < 0) continue;
        // Example: label pixels at x 2..5 on row 3 give corners (2,3), (2,4), (6,3), (6,4) and
        // edge points (2,3.5), (6,3.5); right is x1 + 1 because the last pixel's square ends
        // there.
        const double y0 = y, y1 = y + 1, left = x0, right = x1 + 1;
        out.corners.insert(out.corners.end(), {{left, y0}, {left, y1}, {right, y0}, {right, y1}});
        out.edges.insert(out.edges.end(), {{left, y + 0.5}, {right, y + 0.5}});
    }
    for (int i = 0; i < box.width; ++i)
        if (top[i] >= 0)
            out.edges.insert(out.edges.end(), {{box.x + i + 0.5, double(top[i])},
                                               {box.x + i + 0.5, bottom[i] + 1.0}});
    return out;
}

}  // namespace marevisk
