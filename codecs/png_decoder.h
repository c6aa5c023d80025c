// PNG pictures through libpng: every colour type and depth (palette with or without tRNS
// transparency, grey, grey with alpha, RGB, RGBA; 1 to 16 bits), plain or interlaced (Adam7),
// turned upright by the Exif orientation of an eXIf chunk before the pixels. Rows are delivered
// with straight alpha, 8 bits a channel (16-bit samples rounded to 8). Ancillary chunks cost no
// memory, whatever length they declare: none is kept.
#pragma once

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

// Plain pictures need one row at a time. An interlaced picture shown at its stored size gathers
// its passes into one 4-bytes-a-pixel buffer before any row can be delivered; shown smaller, the
// passes are summed at the sink's wanted size instead (20 bytes a shown pixel), whichever is less.
//
// Delivers rows top to bottom as they decode. A picture that ends early (cut off, or damaged
// past some row) delivers the rows that decoded and reports them missing (see PictureSink); an
// interlaced one delivers the rows its first pass reached. Refused, with `error` set: a side
// over kMaxPictureSide or 0 (kTooLarge / kDamaged), an interlaced picture whose buffer would pass
// the memory budget (kTooMuchMemory), damaged headers or data before the first
// row (kDamaged), data ending before the first row (kCutOff).
[[nodiscard]] bool DecodePng(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
