// Connected regions of a mask: pixels that touch along a side (not only at a corner) belong
// to one region.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixels/geometry.h"

namespace marevisk {

struct Regions {
    std::vector<int> label;    // per pixel, row-major: 0 outside the mask, else 1..count()
    std::vector<int> area;     // pixels per label; area[0] is unused
    std::vector<int> first;    // per label, the index of its first pixel in row-major order
    std::vector<Rect> bounds;  // per label, the smallest rectangle holding it
    int count() const { return int(area.size()) - 1; }
};

// `mask` holds w * h entries, non-zero inside. Labels are numbered in the order their first
// pixels come in row-major order.
Regions LabelRegions(const std::vector<std::uint8_t>& mask, int w, int h);

}  // namespace marevisk
