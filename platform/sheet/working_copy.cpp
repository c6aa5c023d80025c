/*
 * Shrinks a picture by a whole-number factor so that its longer side is at most max_side. Each
 * output pixel is the rounded mean of the block of input pixels under it, and its alpha is set
 * opaque.
 */
#include "platform/sheet/working_copy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace marevisk {

WorkingCopy ReduceForSearch(const Image& picture, int max_side) {
    WorkingCopy out;
    if (picture.empty() || max_side < 1) return out;
    const int w = picture.width, h = picture.height;
    // Ceiling division: a 1000x600 picture with max_side 256 gets cell 4 (1255/256), and so a
    // 250x150 copy.
    const int cell = (std::max(w, h) + max_side - 1) / max_side;
    out.cell = cell;
    const int ow = (w + cell - 1) / cell, oh = (h + cell - 1) / cell;
    out.image = Image(ow, oh);
    // A cell of 1 keeps the size, so indices match one to one and only the alpha is set.
    if (cell == 1) {
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            out.image.pixels[i] = picture.pixels[i] | 0xff000000u;
        return out;
    }
    // Along a row, one block's red and blue (and green) are summed two to a 32-bit word: with
    // cell <= 32 (sides up to 16384) a 16-bit lane holds at most 32 * 255 and cannot overflow.
    std::vector<std::uint32_t> sums(std::size_t(ow) * 3);
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = oy * cell, y1 = std::min(h, y0 + cell);
        for (int y = y0; y < y1; ++y) {
            const Argb* src = picture.row(y);
            for (int ox = 0; ox < ow; ++ox) {
                const int x0 = ox * cell, x1 = std::min(w, x0 + cell);
                std::uint32_t rb = 0, g = 0;
                for (int x = x0; x < x1; ++x) {
                    rb += src[x] & 0x00ff00ffu;
                    g += (src[x] >> 8) & 0xffu;
                }
                sums[3 * ox] += rb >> 16;
                sums[3 * ox + 1] += g;
                sums[3 * ox + 2] += rb & 0xffffu;
            }
        }
        Argb* dst = out.image.row(oy);
        const int rows = y1 - y0;
        for (int ox = 0; ox < ow; ++ox) {
            // Right and bottom blocks may be partial, and n counts only the pixels they hold: 1000
            // wide with cell 3 leaves a last block 1 wide.
            const std::uint32_t n =
                std::uint32_t(rows * (std::min(w, ox * cell + cell) - ox * cell));
            // Adding n/2 before dividing rounds to nearest: a sum of 10 over 3 pixels gives 3.
            const auto mean = [&](int c) { return int((sums[3 * ox + c] + n / 2) / n); };
            dst[ox] = MakeArgb(mean(0), mean(1), mean(2));
        }
    }
    return out;
}

}  // namespace marevisk
