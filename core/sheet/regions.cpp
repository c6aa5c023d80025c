#include "core/sheet/regions.h"

#include <algorithm>

namespace marevisk {
namespace {

int Root(std::vector<int>& parent, int a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
}

struct Run {
    int y, x0, x1;  // pixels x0 .. x1 - 1 of row y
};

}  // namespace

Regions LabelRegions(const std::vector<std::uint8_t>& mask, int w, int h) {
    Regions out;
    out.label.assign(std::size_t(w) * std::size_t(h), 0);
    out.area.assign(1, 0);
    out.first.assign(1, 0);
    out.bounds.assign(1, Rect{});
    // Runs of mask pixels along each row, joined to the runs they overlap on the row above
    // (union-find over runs): a region is as cheap as its outline, not its area.
    std::vector<Run> runs;
    std::vector<int> parent;
    std::size_t above = 0, above_end = 0;  // the previous row's runs
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = mask.data() + std::size_t(y) * w;
        const std::size_t row_start = runs.size();
        for (int x = 0; x < w;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < w && row[x]) ++x;
            const int id = int(runs.size());
            runs.push_back({y, x0, x});
            parent.push_back(id);
            while (above < above_end && runs[above].x1 <= x0) ++above;
            for (std::size_t a = above; a < above_end && runs[a].x0 < x; ++a) {
                const int ra = Root(parent, int(a)), rb = Root(parent, id);
                parent[std::max(ra, rb)] = std::min(ra, rb);
            }
            // The last run above that reaches past this one may touch the next run too.
            while (above < above_end && runs[above].x1 <= x) ++above;
        }
        above = row_start;
        above_end = runs.size();
    }
    // Final labels, numbered by their first pixel in row-major order (runs come in that order).
    std::vector<int> final_label(runs.size(), 0);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        const int root = Root(parent, int(i));
        if (!final_label[root]) {
            final_label[root] = int(out.area.size());
            out.area.push_back(0);
            out.first.push_back(r.y * w + r.x0);
            out.bounds.push_back({r.x0, r.y, r.x1 - r.x0, 1});
        }
        const int l = final_label[root];
        out.bounds[l] = out.bounds[l].united({r.x0, r.y, r.x1 - r.x0, 1});
        std::fill_n(out.label.begin() + std::ptrdiff_t(r.y) * w + r.x0, r.x1 - r.x0, l);
        out.area[l] += r.x1 - r.x0;
    }
    return out;
}

}  // namespace marevisk
