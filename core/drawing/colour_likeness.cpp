/*
 * Decides whether two colours are alike for the chip-font tracer: ColourLikeness works in floating
 * point, and LikenessRule turns the same test into whole-number limits. Both use the helpers
 * below, so the rule's channel limit comes from the same arithmetic and tolerance that
 * ColourLikeness applies.
 */
#include "core/drawing/colour_likeness.h"

#include <cmath>

namespace marevisk {
namespace {

constexpr double kTolerance = 1e-7;

double Channel(Colour c, int byte) {
    return double((c.value >> (8 * byte)) & 0xffu);
}
double Brightness(Colour c) {
    return (Channel(c, 0) + Channel(c, 1) + Channel(c, 2)) / 3.0;
}
bool FactorIsOne(double f) {
    return std::fabs(f - 1.0) <= kTolerance;
}
double ChannelLimit(double f) {
    // With LikenessFactor 0.5 this is 112.5.
    return (1.0 - f) * 225.0;
}
bool ChannelsAlike(double difference, double limit) {
    // Passes only when the difference is below the limit by more than the tolerance: with a limit
    // of 112.5, a difference of 112 passes and 113 fails.
    return std::fabs(difference) - limit < -kTolerance;
}

}  // namespace

int ColourLikeness(Colour a, Colour b, float factor) {
    const double f = double(factor);
    if (FactorIsOne(f)) return -1;
    if (!(std::fabs(Brightness(a) - Brightness(b)) - 60.0 < -kTolerance)) return 0;
    const double limit = ChannelLimit(f);
    for (int byte = 0; byte < 3; ++byte)
        if (!ChannelsAlike(Channel(a, byte) - Channel(b, byte), limit)) return 0;
    return 1;
}

LikenessRule::LikenessRule(float factor) : limit_(-1) {
    const double f = double(factor);
    if (FactorIsOne(f)) return;
    // The test is monotone in the difference, so the accepted differences are 0 .. limit_.
    const double limit = ChannelLimit(f);
    while (limit_ < 255 && ChannelsAlike(double(limit_ + 1), limit)) ++limit_;
}

}  // namespace marevisk
