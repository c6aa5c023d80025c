// Limits on pictures, checked from a picture's header or a file's size before any memory is taken.
#pragma once

namespace marevisk {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPictureFileBytes = 256LL * 1024 * 1024;

// Bits per pixel a BMP may be written with, and a bitmap object may have (the reader also
// takes 2).
[[nodiscard]] constexpr bool IsBmpDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

}  // namespace marevisk
