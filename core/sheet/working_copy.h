// The small picture the sheet is looked for in: at most a given number of pixels a side, each
// pixel the plain mean of a square block of the picture.
#pragma once
#include "core/pixels/image.h"

namespace marevisk {

struct WorkingCopy {
    Image image;   // opaque; alpha of the picture is ignored
    int cell = 1;  // picture pixels per working pixel along each side (blocks at the right and
                   // bottom edges may be narrower); working x maps to picture x * cell
};

// Blocks of cell x cell pixels with cell = ceil(longer side / max_side), so both sides end up
// at most max_side. A picture that already fits is copied as it is (cell 1). An empty picture,
// or max_side below 1, gives an empty copy.
WorkingCopy ReduceForSearch(const Image& picture, int max_side = 512);

}  // namespace marevisk
