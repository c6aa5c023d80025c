// Where the sheet lies in the base photograph (283 x 410 pixels), from its artwork.
#pragma once
#include "core/sheet/quad.h"

namespace marevisk {

// Corners in the photograph's own pixels. The numbers are kept on the sheet's outline in
// assets/base_photo.svg (data-sheet-corners) and compiled in from there.
Quad BasePhotoSheet();

}  // namespace marevisk
