// PNG pictures through libpng: every colour type and depth (palette with or without tRNS
// transparency, grey, grey with alpha, RGB, RGBA; 1 to 16 bits), plain or interlaced (Adam7).
// Rows are delivered with straight alpha, 8 bits a channel (16-bit samples rounded to 8).
#pragma once

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

// The most an interlaced picture may take in memory: its passes are gathered into one
// 4-bytes-a-pixel buffer before any row can be delivered. Plain pictures need one row at a time.
inline constexpr long long kPngMemoryLimit = 256LL * 1024 * 1024;

// Delivers rows top to bottom as they decode. A picture that ends early (cut off, or damaged
// past some row) delivers the rows that decoded and returns true; an interlaced one delivers the
// rows its completed passes filled. Refused, with `error` set: a side over kMaxPictureSide or 0
// (kTooLarge / kDamaged), an interlaced picture over kPngMemoryLimit or the memory budget
// (kTooMuchMemory), damaged headers or data before the first row (kDamaged), data ending before the
// first row (kCutOff).
[[nodiscard]] bool DecodePng(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
