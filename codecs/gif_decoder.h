// GIF pictures through giflib: the first frame on its logical screen, transparency honoured,
// interlaced rows put in their places. A frame cut short shows the rows that arrived and reports
// the rest missing (see PictureSink); a file that lacks only its trailer is whole. Refused with
// kCutOff when the data ends before any row, kDamaged when it has no frame or contradicts itself.
#pragma once
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

[[nodiscard]] bool DecodeGif(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
