// Where the sheet lies in the base photograph (283 x 410 pixels), from its artwork.
#pragma once
#include <vector>

#include "core/sheet/paper_light.h"
#include "core/sheet/quad.h"

namespace marevisk {

// Corners in the photograph's own pixels. The numbers are kept on the sheet's outline in
// assets/base_photo.svg (data-sheet-corners) and compiled in from there.
Quad BasePhotoSheet();

// What lies over the sheet in the photograph (the holder's fingertips), in its own pixels: the
// artwork's ellipses marked data-cover, compiled in from there.
std::vector<Ellipse> BasePhotoCovers();

}  // namespace marevisk
