// Area-averaging (halftone) reduction fed one source row at a time, in any row order.
// Decoders hand their rows straight to it, so a big photo never exists at full size in memory.
// All arithmetic is in whole numbers: which targets a source line covers, and by how much, is
// exact, so a flat picture comes out exactly flat at every pair of sizes.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixels/image.h"
#include "core/pixels/orientation.h"

namespace marevisk {

// How `src` positions along one axis fall on `dst` target positions (1 <= dst <= src). Measured
// in units of 1/src of a target position, every length is whole: source position i spans
// [i * dst, (i + 1) * dst) and target j spans [j * src, (j + 1) * src). A source position is never
// longer than a target one, so it falls on one target or on two neighbours; its weights add up
// to dst, and every target's weights add up to src.
struct AreaAxis {
    int src = 0, dst = 0;
    std::vector<int> first;  // per source position: the first target it falls on
    std::vector<int> share;  // its overlap with that target, 1..dst; dst - share falls on first + 1

    // The table for src >= 1 (none for less); dst is clamped to 1..src.
    static AreaAxis Make(int src, int dst);
};

class AreaScaler {
  public:
    // Sides above this are cut to it: 32-bit sums and 16-bit weights stay exact up to here,
    // far beyond the largest picture decoders accept.
    static constexpr int kMaxSide = 32767;

    // Rows of a src_w x src_h picture stored with `orientation`, reduced to dst_w x dst_h of the
    // upright picture. A side of the target larger than that side of the upright source is
    // taken pixel by pixel (the target is clamped to the source's size, and never below 1).
    AreaScaler(int src_w, int src_h, Orientation orientation, int dst_w, int dst_h);

    // `argb` holds src_w pixels of stored row y (0 <= y < src_h; others are ignored), each row
    // at most once. Alpha is honoured.
    void addRow(int y, const Argb* argb);
    int rowsAdded() const { return rows_added_; }

    // The reduced picture laid over `background`; parts that no row reached show the background.
    Image finish(Argb background) const;

    // The source positions of one target along a row: whole ones in [begin, end), and the
    // weights of the partly covered neighbours begin - 1 and end (0 when there is none).
    struct Span {
        int begin = 0, end = 0;
        std::uint32_t before = 0, after = 0;
    };

  private:
    // `flat`, in the stored orientation, turned upright.
    Image Upright(Image flat) const;

    int src_w_, src_h_, dst_w_, dst_h_;
    Orientation orientation_;
    AreaAxis along_, across_;          // along a stored row; across stored rows
    std::vector<Span> spans_;          // per target position along a stored row
    std::vector<std::int32_t> steps_;  // per source position, for mild reductions (see .cpp)
    // One row reduced along itself, per target position: blue, green, red premultiplied
    // (colour x alpha x weight) and alpha x 255 x weight.
    std::vector<std::uint32_t> line_;
    // line_ over its weights (rounded to whole numbers: exact for a flat row), times each row's
    // weight across rows, summed over the rows: along_.dst per target row, across_.dst rows, in
    // the stored orientation. Turned upright by finish().
    std::vector<std::uint32_t> sums_;
    std::uint32_t half_ = 0, magic_ = 0;  // line_ / along_.src = (line_ + half_) x magic_ >> shift_
    // At the source's own size, instead of all the above: the rows as they came, transparent
    // where none came.
    Image same_;
    int shift_ = 0;
    int rows_added_ = 0;
};

// Reduces a whole image by area averaging (used for the saved capture). A target larger than
// the source on either side takes, for every target pixel, the source pixel under its centre.
// Width or height <= 0, or an empty source, give an empty image.
Image ScaleArea(const Image& src, int dst_w, int dst_h);

}  // namespace marevisk
