// PNG files through libpng: 8-bit RGB, tagged sRGB, written row by row to an open file.
#pragma once
#include <cstdio>

#include "platform/io/failure.h"
#include "platform/pixels/image.h"
#include "platform/render/work_progress.h"

namespace marevisk {

// zlib's fastest level with the one filter that suits photographs: about five times faster than
// the default level and adaptive filters, for files about 7% larger.
inline constexpr int kPngCompressionLevel = 1;
inline constexpr int kPngFilters = 0x10;  // PNG_FILTER_SUB

// Writes `image` (alpha ignored). kSystem with errno when the file refuses the bytes,
// kCancelled when `progress` asks to stop between rows.
Failure WritePng(std::FILE* file, const Image& image, WorkProgress* progress = nullptr);

}  // namespace marevisk
