// The orientation a camera records in Exif data, wherever the picture kind keeps it: JPEG's APP1
// block, WebP's EXIF chunk, PNG's eXIf chunk. All eight values, the mirrored ones too.
#pragma once

#include "codecs/byte_reader.h"

namespace marevisk {

// From the TIFF structure Exif data is (byte order mark, then IFD0): the Orientation tag of the
// first directory, 1 when it is absent, out of range, or lies past the data.
int TiffOrientation(Bytes tiff);

// The same from an APP1 block, which starts "Exif\0\0" (1 without that mark).
int ExifOrientation(Bytes app1);

// The same from a container's Exif chunk: the TIFF structure itself, or an APP1 block as some
// writers store it.
int ExifChunkOrientation(Bytes chunk);

}  // namespace marevisk
