// A bitmap object loaded from the bytes of a BMP file.
#pragma once
#include <string_view>

#include "core/pixels/bitmap_object.h"

namespace marevisk {

// Replaces the content of `bitmap` with an uncompressed BMP file image (core or info header; 1,
// 4, 8, 16, 24 or 32 bits per pixel; either row order). Anything else leaves it empty.
void LoadBitmapFromBmp(BitmapObject& bitmap, std::string_view bytes);

}  // namespace marevisk
