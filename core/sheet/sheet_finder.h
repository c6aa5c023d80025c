// Finding the held sheet in a photograph: the largest bright, nearly colourless region that is
// roughly four-cornered and covers at least 3% of the picture.
#pragma once
#include <optional>

#include "core/pixels/image.h"
#include "core/sheet/quad.h"

namespace marevisk {

// The sheet's corners in the picture's continuous pixel coordinates (top-left, top-right,
// bottom-right, bottom-left; within (0, 0)-(width, height)), fitted to the region's outline.
// A sheet cut off by the picture's edge has corners on that edge. Nothing when no region
// qualifies, including for an empty or evenly lit picture. Works on a copy reduced to at most
// 512 pixels a side; the picture's alpha is ignored.
//
// "Bright" is relative to the picture: brightness thresholds are tried from near its bright
// end downwards. At the first threshold where some region is sheet-shaped, the largest such
// region is the sheet; lower thresholds may only let that same region grow (the shaded part of
// a sheet), so a larger but dimmer region elsewhere, such as a pale wall, does not win.
std::optional<Quad> FindSheet(const Image& picture);

}  // namespace marevisk
