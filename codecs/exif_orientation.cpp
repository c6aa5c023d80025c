/*
 * Reads the Orientation tag from Exif data: the wrappers check for the "Exif\0\0" mark and pass
 * the TIFF structure after it to TiffOrientation, which scans only the first directory and returns
 * 1 on every failure.
 */
#include "codecs/exif_orientation.h"

namespace marevisk {

int TiffOrientation(Bytes tiff) {
    if (!HasBytes(tiff, 0, 8)) return 1;
    const bool little = tiff.substr(0, 2) == "II";
    if (!little && tiff.substr(0, 2) != "MM") return 1;
    auto u16 = [&](std::size_t at) { return little ? U16LE(tiff, at) : U16BE(tiff, at); };
    auto u32 = [&](std::size_t at) { return little ? U32LE(tiff, at) : U32BE(tiff, at); };
    // The directory offset counts from the byte order mark, so it indexes `tiff` directly.
    const std::size_t ifd = u32(4);
    if (!HasBytes(tiff, ifd, 2)) return 1;
    const std::size_t entries = u16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes each after the 2-byte count; a SHORT value sits at +8.
        const std::size_t at = ifd + 2 + i * 12;
        if (!HasBytes(tiff, at, 12)) return 1;
        if (u16(at) == 0x0112) {
            const int v = int(u16(at + 8));
            return v >= 1 && v <= 8 ? v : 1;
        }
    }
    return 1;
}

int ExifOrientation(Bytes app1) {
    if (!HasBytes(app1, 0, 14) || app1.substr(0, 6) != Bytes("Exif\0\0", 6)) return 1;
    return TiffOrientation(app1.substr(6));
}

int ExifChunkOrientation(Bytes chunk) {
    return chunk.substr(0, 6) == Bytes("Exif\0\0", 6) ? ExifOrientation(chunk)
                                                      : TiffOrientation(chunk);
}

}  // namespace marevisk
