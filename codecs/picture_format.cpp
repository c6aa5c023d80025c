#include "codecs/picture_format.h"

#include <algorithm>
#include <array>

namespace marevisk {
namespace {

// Brands of still pictures libheif decodes: HEVC-coded HEIF (as phones save photos), the
// generic image brands, and AV1-coded AVIF.
constexpr std::array<Bytes, 8> kHeifBrands = {"heic", "heix", "hevc", "hevx",
                                              "mif1", "msf1", "avif", "avis"};

bool IsHeifBrand(Bytes brand) {
    return std::find(kHeifBrands.begin(), kHeifBrands.end(), brand) != kHeifBrands.end();
}

// An ISO base media file opening with `ftyp`: size, "ftyp", major brand, minor version, then
// compatible brands up to the end of the box.
bool IsHeif(Bytes d) {
    if (d.size() < 12 || d.substr(4, 4) != "ftyp") return false;
    if (IsHeifBrand(d.substr(8, 4))) return true;
    const std::size_t end = std::min<std::size_t>(U32BE(d, 0), d.size());
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        if (IsHeifBrand(d.substr(at, 4))) return true;
    return false;
}

}  // namespace

PictureFormat RecognisePicture(Bytes d) {
    if (d.size() < 6) return PictureFormat::None;
    const auto b = [&](std::size_t i) { return U8(d, i); };
    if (b(0) == 0x42 && b(1) == 0x4d) return PictureFormat::Bmp;
    if (b(0) == 0xff && b(1) == 0xd8) return PictureFormat::Jpeg;
    if (U16LE(d, 0) == 0 && U16LE(d, 2) == 1 && U16LE(d, 4) > 0) return PictureFormat::Icon;
    if (U16LE(d, 0) == 0 && U16LE(d, 2) == 2 && U16LE(d, 4) > 0) return PictureFormat::Cursor;
    if (d.substr(0, 4) == "GIF8" && (b(4) == '7' || b(4) == '9') && b(5) == 'a')
        return PictureFormat::Gif;
    if (b(0) == 0x0a && b(1) <= 5 && b(2) == 0x01 && b(3) == 0x08) return PictureFormat::Pcx8;
    if (b(0) == 0x0a && b(1) == 0x03 && b(2) == 0x01 && b(3) == 0x01) return PictureFormat::Pcx1;
    if (d.substr(0, 8) == Bytes("\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
    if (d.size() >= 12 && d.substr(0, 4) == "RIFF" && d.substr(8, 4) == "WEBP")
        return PictureFormat::Webp;
    if (IsHeif(d)) return PictureFormat::Heif;
    return PictureFormat::None;
}

}  // namespace marevisk
