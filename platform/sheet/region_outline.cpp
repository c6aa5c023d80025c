/*
 * Collects two point sets for one labelled region. The first holds the four corners of the span
 * from the first to the last pixel on each row, for a hull. The second holds the mid-points of the
 * outermost pixel edges along rows and columns, for fitting sides.
 */
#include "platform/sheet/region_outline.h"

namespace marevisk {

RegionOutline TraceOutline(const Regions& regions, int label, int w, int h) {
    RegionOutline out;
    std::vector<int> top(static_cast<std::size_t>(w), -1), bottom(static_cast<std::size_t>(w), -1);
    // Rows above the region's first pixel cannot hold the region, so the scan starts at that
    // pixel's row.
    for (int y = regions.first[label] / w; y < h; ++y) {
        const int* row = regions.label.data() + std::size_t(y) * w;
        int x0 = -1, x1 = -1;
        for (int x = 0; x < w; ++x)
            if (row[x] == label) {
                if (x0 < 0) x0 = x;
                x1 = x;
                if (top[x] < 0) top[x] = y;
                bottom[x] = y;
            }
        if (x0 < 0) continue;
        const double y0 = y, y1 = y + 1, left = x0, right = x1 + 1;
        out.corners.insert(out.corners.end(), {{left, y0}, {left, y1}, {right, y0}, {right, y1}});
        out.edges.insert(out.edges.end(), {{left, y + 0.5}, {right, y + 0.5}});
    }
    for (int x = 0; x < w; ++x)
        if (top[x] >= 0)
            out.edges.insert(out.edges.end(),
                             {{x + 0.5, double(top[x])}, {x + 0.5, bottom[x] + 1.0}});
    return out;
}

}  // namespace marevisk
