/*
 * Indexes the core segments of a glow stroke in a grid of 8-pixel cells. addUpTo files each new
 * segment under every cell its box covers, and find gathers the segments listed in the cells an
 * area covers. Stamps kept per segment stop a segment that lies in several cells from being tested
 * twice in one search. reset must come before any segments are added.
 */
#include "core/drawing/stroke_core_index.h"

#include <algorithm>

namespace marevisk {

Rect CoreBox(const StrokePoint& a, const StrokePoint& b) {
    // Formed in 64 bits: points may lie anywhere a pointer position can.
    const long long l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const long long r = std::max(a.x, b.x), btm = std::max(a.y, b.y);
    const auto clamp = [](long long v) { return int(std::clamp(v, -(1LL << 30), 1LL << 30)); };
    // Width and height count both ends, so a segment from x 3 to x 5 is 3 pixels wide.
    return {clamp(l), clamp(t), clamp(r - l + 1), clamp(btm - t + 1)};
}

void StrokeCoreIndex::reset(int area_width, int area_height) {
    area_w_ = std::max(area_width, 0);
    area_h_ = std::max(area_height, 0);
    // Rounded up, so a 20-pixel-wide area gets (20 + 7) / 8 = 3 columns.
    columns_ = (area_w_ + kCell - 1) / kCell;
    rows_ = (area_h_ + kCell - 1) / kCell;
    grid_.assign(std::size_t(columns_) * std::size_t(rows_), {});
    stamps_.clear();
    search_ = 0;
}

bool StrokeCoreIndex::cells(const Rect& box, int& c0, int& r0, int& c1, int& r1) const {
    const Rect r = box.intersected({0, 0, area_w_, area_h_});
    if (r.empty()) return false;
    c0 = r.x / kCell, r0 = r.y / kCell;
    c1 = (r.right() - 1) / kCell, r1 = (r.bottom() - 1) / kCell;
    return true;
}

void StrokeCoreIndex::addUpTo(const SharedList<StrokePoint>& points) {
    while (stamps_.size() + 1 < points.size()) {
        const auto k = std::uint32_t(stamps_.size());
        // A stamp is pushed even for a segment that misses the canvas, so stamp indices stay equal
        // to segment numbers.
        stamps_.push_back(search_);
        // A segment that misses the canvas draws nothing and is never looked for.
        int c0, r0, c1, r1;
        if (!cells(CoreBox(points[k], points[k + 1]), c0, r0, c1, r1)) continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) grid_[std::size_t(r * columns_ + c)].push_back(k);
    }
}

void StrokeCoreIndex::find(const SharedList<StrokePoint>& points, const Rect& area,
                           std::vector<std::uint32_t>& out) {
    out.clear();
    int c0, r0, c1, r1;
    if (!cells(area, c0, r0, c1, r1)) return;
    if (++search_ == 0) {  // the stamps wrapped: none may look fresh
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        search_ = 1;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (const std::uint32_t k : grid_[std::size_t(r * columns_ + c)]) {
                if (stamps_[k] == search_) continue;
                stamps_[k] = search_;
                // A cell is coarser than a box, so each candidate is tested against the area
                // itself.
                if (!CoreBox(points[k], points[k + 1]).intersected(area).empty()) out.push_back(k);
            }
    // Cells are visited row by row, so sorting restores stroke order.
    std::sort(out.begin(), out.end());
}

}  // namespace marevisk
