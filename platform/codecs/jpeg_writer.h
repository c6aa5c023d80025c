// JPEG files through libjpeg: baseline, 4:2:0, JFIF (sRGB), upright, written row by row to an
// open file.
#pragma once
#include <cstdio>

#include "platform/io/failure.h"
#include "platform/pixels/image.h"
#include "platform/render/work_progress.h"

namespace marevisk {

inline constexpr int kJpegExportQuality = 92;

// Writes `image` (alpha ignored) at `quality` (1..100). kSystem with errno when the file refuses
// the bytes, kCancelled when `progress` asks to stop between rows.
Failure WriteJpeg(std::FILE* file, const Image& image, int quality = kJpegExportQuality,
                  WorkProgress* progress = nullptr);

}  // namespace marevisk
