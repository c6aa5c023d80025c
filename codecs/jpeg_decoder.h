// JPEG pictures through libjpeg: baseline, progressive, greyscale and CMYK, with the camera's
// orientation tag honoured. Reduces while decoding (DCT scaling) to the size the sink wants.
#pragma once
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

inline constexpr int kJpegMaxScans = 100;

// Errors come back as false with `error` set; libjpeg never ends the process. A picture cut
// short shows the rows that decoded and reports them missing (see PictureSink). Refused:
// kUnsupported (12-bit, lossless), kCutOff (the data ends before any row), kTooMuchMemory (a
// progressive picture's coefficients would pass the memory budget), kTooLarge (a side over the
// limit), kDamaged otherwise. Reduces by k/8 only when that makes the picture smaller. The sink is
// asked to stop after each row and, while a progressive picture's scans are read (before its first
// row), between coefficient rows; a stop fails with kCancelled.
[[nodiscard]] bool DecodeJpeg(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
