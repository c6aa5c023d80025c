// The bitmap object the chip-font tracer works on: a picture given as pixels (loaded from BMP
// bytes by codecs/bitmap_from_bmp.h) or made blank, read and written one pixel at a time in
// 0x00BBGGRR colours.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixels/colour.h"

namespace marevisk {

class BitmapObject {
  public:
    // Replaces the content with `pixels` (width * height colours, row by row from the top) at
    // `depth`. A depth other than 1, 4, 8, 16, 24, 32, a side that is not positive or over the
    // picture limits, or a pixel count that does not match leaves the bitmap empty.
    void assign(int width, int height, int depth, std::vector<Colour> pixels);
    // Replaces the content with a width x height picture of `fill`. The depth must be one of
    // 1, 4, 8, 16, 24, 32 and both sides positive and within the picture limits, else empty.
    void createBlank(int width, int height, int depth, Colour fill);
    void clear();

    bool empty() const { return width_ <= 0; }
    int width() const { return empty() ? -1 : width_; }
    int height() const { return empty() ? -1 : height_; }
    std::int16_t depth() const { return empty() ? std::int16_t(-1) : std::int16_t(depth_); }

    // 0 outside the bitmap or when it is empty.
    Colour pixel(int x, int y) const {
        return inside(x, y) ? pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]
                            : Colour();
    }
    // Ignored outside the bitmap or when it is empty.
    void setPixel(int x, int y, Colour c) {
        if (inside(x, y)) pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = c.rgb();
    }

  private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0, height_ = 0, depth_ = 0;
    std::vector<Colour> pixels_;
};

}  // namespace marevisk
