// Which kind of picture a byte string holds, judged by its first bytes only: six for the older
// kinds, the eight-byte signature for PNG, the RIFF header for WebP and the leading `ftyp` box
// (with its brands) for HEIF and AVIF.
#pragma once
#include "codecs/byte_reader.h"

namespace marevisk {

enum class PictureFormat { None, Bmp, Jpeg, Icon, Cursor, Gif, Pcx8, Pcx1, Png, Webp, Heif };

PictureFormat RecognisePicture(Bytes data);

}  // namespace marevisk
