#include "core/sheet/working_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace marevisk {

namespace {

// Adds one row's channels, two to a word, to the column sums; the three arrays never overlap.
// Four columns at a time in a vector type GCC and Clang both know, since the -O2 build does not
// vectorise this loop by itself and it touches every pixel of the picture.
void AddRow(const Argb* src, std::uint32_t* rb, std::uint32_t* ag, std::size_t w) {
    using Four = std::uint32_t __attribute__((vector_size(16)));
    std::size_t x = 0;
    for (; x + 4 <= w; x += 4) {
        Four p, a, b;
        std::memcpy(&p, src + x, sizeof p);
        std::memcpy(&a, rb + x, sizeof a);
        std::memcpy(&b, ag + x, sizeof b);
        a += p & 0x00ff00ffu;
        b += (p >> 8) & 0x00ff00ffu;
        std::memcpy(rb + x, &a, sizeof a);
        std::memcpy(ag + x, &b, sizeof b);
    }
    for (; x < w; ++x) {
        rb[x] += src[x].value & 0x00ff00ffu;
        ag[x] += (src[x].value >> 8) & 0x00ff00ffu;
    }
}

}  // namespace

WorkingCopy ReduceForSearch(const Image& picture, int max_side) {
    WorkingCopy out;
    if (picture.empty() || max_side < 1) return out;
    const int w = picture.width, h = picture.height;
    const int cell = (std::max(w, h) + max_side - 1) / max_side;
    out.cell = cell;
    const int ow = (w + cell - 1) / cell, oh = (h + cell - 1) / cell;
    out.image = Image(ow, oh);
    if (cell == 1) {
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            out.image.pixels[i] = picture.pixels[i] | 0xff000000u;
        return out;
    }
    // Down the rows of one band of blocks, each column's red and blue (and alpha and green)
    // are summed two to a 32-bit word: with cell <= 32 (sides up to 16384) a 16-bit lane holds
    // at most 32 * 255 and cannot overflow. This loop touches every pixel and vectorises; the
    // sums across each block's columns then cost one step per block and column.
    std::vector<std::uint32_t> rb(static_cast<std::size_t>(w)), ag(static_cast<std::size_t>(w));
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(rb.begin(), rb.end(), 0u);
        std::fill(ag.begin(), ag.end(), 0u);
        const int y0 = oy * cell, y1 = std::min(h, y0 + cell);
        for (int y = y0; y < y1; ++y) AddRow(picture.row(y), rb.data(), ag.data(), std::size_t(w));
        Argb* dst = out.image.row(oy);
        const std::uint32_t rows = std::uint32_t(y1 - y0);
        for (int ox = 0; ox < ow; ++ox) {
            const int x0 = ox * cell, x1 = std::min(w, x0 + cell);
            std::uint32_t r = 0, g = 0, b = 0;
            for (int x = x0; x < x1; ++x) {
                r += rb[std::size_t(x)] >> 16, b += rb[std::size_t(x)] & 0xffffu;
                g += ag[std::size_t(x)] & 0xffffu;
            }
            const std::uint32_t n = rows * std::uint32_t(x1 - x0);
            dst[ox] = MakeArgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
        }
    }
    return out;
}

}  // namespace marevisk
