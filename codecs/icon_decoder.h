// Windows icons and cursors: the best entry of the directory (largest, then deepest), stored as a
// DIB with its AND mask or as PNG, with its transparency. A DIB's colour table holds biClrUsed
// entries when that is set; its pixels and mask follow the table. Rows past the end of the file
// stay transparent and are reported missing (see PictureSink). Refused: kCutOff when every entry
// lies past the end, kDamaged otherwise.
#pragma once
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

inline constexpr int kMaxIconSide =
    1024;  // entries claim at most 256; anything past this is forged

[[nodiscard]] bool DecodeIcon(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
