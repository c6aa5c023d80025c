// PCX pictures: 8 bits per pixel (a 256-colour table at the end, or three planes of red, green
// and blue) and 1 bit per pixel (black and white, or four planes of a 16-colour table). Other
// depths are refused with kUnsupported; data ending before the first row with kCutOff. Rows the
// data ends before, or the colour table a 256-colour version-5 picture lacks (not marked grey),
// are reported missing (see PictureSink).
#pragma once
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

[[nodiscard]] bool DecodePcx(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
