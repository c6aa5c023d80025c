// Whether two colours are close enough to belong to one trace of the chip-font tracer.
#pragma once
#include <cstdint>

#include "core/pixels/colour.h"

namespace marevisk {

inline constexpr float LikenessFactor = 0.5f;

// 1 when a and b are alike, 0 when not, -1 when factor is 1 (within 1e-7). Brightness may
// differ by less than 60 and every channel by less than (1 - factor) * 225; the high byte is
// ignored.
int ColourLikeness(Colour a, Colour b, float factor);

// Brightness differs by less than 60 exactly when the channel sums differ by at most 179.
inline constexpr int kLikeSumDifference = 179;
// With LikenessFactor every channel may differ by at most 112 (the limit is 112.5).
inline constexpr int kLikeChannelDifference = 112;

// ColourLikeness(a, b, factor) == 1 in whole numbers, for one factor: the channel sums may
// differ by at most kLikeSumDifference and every channel by at most channelLimit().
class LikenessRule {
  public:
    // The channel limit is the largest difference ColourLikeness accepts for this factor,
    // found with its own arithmetic; -1 when it accepts none (a factor of 1 or above).
    explicit LikenessRule(float factor);
    int channelLimit() const { return limit_; }

    bool alike(Colour a, Colour b) const {
        const int dr = int(a.value & 0xffu) - int(b.value & 0xffu);
        const int dg = int((a.value >> 8) & 0xffu) - int((b.value >> 8) & 0xffu);
        const int db = int((a.value >> 16) & 0xffu) - int((b.value >> 16) & 0xffu);
        const auto within = [](int d, int limit) {
            return unsigned(d + limit) <= unsigned(2 * limit);
        };
        return limit_ >= 0 && within(dr + dg + db, kLikeSumDifference) && within(dr, limit_) &&
               within(dg, limit_) && within(db, limit_);
    }

  private:
    int limit_;
};

}  // namespace marevisk
