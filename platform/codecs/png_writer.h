// PNG files through libpng: 8-bit RGB, tagged sRGB, written row by row to an open file.
#pragma once
#include <cstdio>

#include "platform/io/failure.h"
#include "platform/pixels/image.h"
#include "platform/render/work_progress.h"

namespace marevisk {

inline constexpr int kPngCompressionLevel = 6;  // zlib's default balance of size and time

// Writes `image` (alpha ignored). kSystem with errno when the file refuses the bytes,
// kCancelled when `progress` asks to stop between rows.
Failure WritePng(std::FILE* file, const Image& image, WorkProgress* progress = nullptr);

}  // namespace marevisk
