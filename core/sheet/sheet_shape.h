// Whether a region is shaped like a held sheet: four straight sides, few dents, not a sliver,
// not a triangle, not round.
#pragma once
#include <optional>

#include "core/sheet/quad.h"
#include "core/sheet/region_outline.h"

namespace marevisk {

struct SheetShape {
    Quad quad;           // fitted to the outline's sides, clockwise from the top-left
    double quality = 0;  // 0..1: how fully the quad fills the hull times the region the hull
};

// `outline` and `area` (in pixels) describe one region of a w x h picture. Nothing when the
// region is not sheet-shaped; corners are in the same coordinates as the outline.
std::optional<SheetShape> JudgeSheetShape(const RegionOutline& outline, int area, int w, int h);

}  // namespace marevisk
