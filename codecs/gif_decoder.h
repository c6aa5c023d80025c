// GIF pictures through giflib: the first frame on its logical screen, transparency honoured,
// interlaced rows put in their places. A frame cut short shows the rows that arrived; refused with
// kCutOff when the data ends before any row, kDamaged when it has no frame or contradicts itself.
#pragma once
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

[[nodiscard]] bool DecodeGif(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
