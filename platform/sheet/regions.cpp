/*
 * Labels the 4-connected regions of a w x h mask in two raster passes with union-find, with 0 for
 * unset pixels. Final labels run 1, 2, ... in the order of each region's first pixel. Each label's
 * area and first pixel index are recorded.
 */
#include "platform/sheet/regions.h"

namespace marevisk {
namespace {

int Root(std::vector<int>& parent, int a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
}

}  // namespace

Regions LabelRegions(const std::vector<std::uint8_t>& mask, int w, int h) {
    Regions out;
    out.label.assign(std::size_t(w) * std::size_t(h), 0);
    // Entry 0 of `area` and `first` is a placeholder for the background label.
    out.area.assign(1, 0);
    out.first.assign(1, 0);
    // First pass: provisional labels, joined where a pixel links two of them (union-find).
    std::vector<int> parent{0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            // `mask` must hold at least w*h entries.
            if (!mask[i]) continue;
            const int left = x > 0 ? out.label[i - 1] : 0;
            const int up = y > 0 ? out.label[i - w] : 0;
            if (!left && !up) {
                out.label[i] = int(parent.size());
                parent.push_back(int(parent.size()));
            } else if (left && up) {
                const int a = Root(parent, left), b = Root(parent, up);
                out.label[i] = a < b ? a : b;
                // The larger root is hung under the smaller, so each root is the smallest
                // provisional label of its set.
                parent[a < b ? b : a] = a < b ? a : b;
            } else {
                out.label[i] = left ? left : up;
            }
        }
    }
    // Second pass: final labels, numbered by their first pixel.
    std::vector<int> final_label(parent.size(), 0);
    for (std::size_t i = 0; i < out.label.size(); ++i) {
        if (!out.label[i]) continue;
        const int root = Root(parent, out.label[i]);
        // A root gets the next final number when scanning first meets it. For example, roots 5 and
        // then 2 become labels 1 and 2.
        if (!final_label[root]) {
            final_label[root] = int(out.area.size());
            out.area.push_back(0);
            out.first.push_back(int(i));
        }
        const int l = final_label[root];
        out.label[i] = l;
        ++out.area[l];
    }
    return out;
}

}  // namespace marevisk
