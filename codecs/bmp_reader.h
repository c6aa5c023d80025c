// Windows BMP pictures: core and info headers (up to V5), 1/2/4/8/16/24/32 bits per pixel,
// bottom-up or top-down rows, bit-field masks (16 and 32 bits), RLE4 and RLE8. A colour table
// holds biClrUsed entries when that is set, 2^bpp otherwise.
#pragma once
#include <string>

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

struct BmpOptions {
    bool allow_compressed = true;  // RLE4, RLE8
    bool strict = false;           // a truncated picture is refused rather than shown in part
    bool alpha32 = false;          // 32-bit rows carry alpha in their fourth byte (icons)
};

// Where the parts of a DIB (a BMP without its file header) lie.
struct DibLayout {
    int width = 0, height = 0;  // height as stored; for icons twice the picture's
    int bpp = 0;
    std::size_t pixel_offset = 0;  // after the header, masks and the stored colour table
    std::size_t stride = 0;        // bytes of one stored row
};
[[nodiscard]] bool ReadDibLayout(Bytes dib, DibLayout& layout);

// Decodes `data` into `sink`. Returns false and sets `error` when the data is refused:
// kUnsupported for OS/2 Huffman (compression 3 below 16 bits) and other compressions we do not
// decode, kCutOff when the data ends before any row, kDamaged when it contradicts itself.
// Unless `strict`, a picture cut short delivers the rows that arrived (RLE: up to the last pixel
// decoded) and reports the rest missing (see PictureSink); an RLE picture whose own end code
// comes before its last row is whole, the rest transparent. `depth`, when given, receives the bits
// per pixel of the picture.
[[nodiscard]] bool DecodeBmp(Bytes data, PictureSink& sink, ErrorCode& error,
                             const BmpOptions& options = {}, int* depth = nullptr);

// Same, for the DIB inside an icon: no file header, the height counts the AND mask too, and
// 32-bit rows carry alpha.
[[nodiscard]] bool DecodeIconDib(Bytes dib, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
