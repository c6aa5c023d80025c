// The preview canvas with its shown labels, copied into a snapshot the renderer takes.
#pragma once
#include "render/placard_snapshot.h"

namespace marevisk {

class Canvas;

PlacardSnapshot TakePlacardSnapshot(const Canvas& canvas);

}  // namespace marevisk
