// A sink that holds a decoder to the sink contract: declare first (again only before begin) with a
// positive size within the side limit, begin no larger than declared, rows inside it, each pixel of
// a row readable. It offers its own memory for every other row, as sinks that take rows in place
// do.
#pragma once
#include <cstdint>
#include <vector>

#include "codecs/picture_sink.h"

namespace marevisk::fuzz {

class CheckedSink : public PictureSink {
  public:
    bool declare(int w, int h, Orientation) override {
        if (begun_ || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
            __builtin_trap();
        declared_ = true, w_ = w, h_ = h;
        return true;
    }
    void wantedSize(int& w, int& h) const override {
        if (!declared_) __builtin_trap();
        w = w_ < 64 ? w_ : 64, h = h_ < 64 ? h_ : 64;
    }
    void begin(int w, int h) override {
        if (!declared_ || begun_ || w <= 0 || h <= 0 || w > w_ || h > h_) __builtin_trap();
        begun_ = true, bw_ = w, bh_ = h;
        target_.assign(std::size_t(w), Argb(0));
    }
    Argb* rowTarget(int y) override {
        if (!begun_ || y < 0 || y >= bh_) __builtin_trap();
        return y % 2 ? target_.data() : nullptr;
    }
    void row(int y, const Argb* px) override {
        if (!begun_ || y < 0 || y >= bh_) __builtin_trap();
        for (int x = 0; x < bw_; ++x) sum_ += px[x].value;  // every pixel must be readable
    }
    std::uint32_t sum() const { return sum_; }

  private:
    bool declared_ = false, begun_ = false;
    int w_ = 0, h_ = 0, bw_ = 0, bh_ = 0;
    std::uint32_t sum_ = 0;
    std::vector<Argb> target_;  // the memory offered for rows
};

}  // namespace marevisk::fuzz
