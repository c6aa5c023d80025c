/*
 * Two colours count as alike (1) when their average brightness differs by under 60 and each
 * channel differs by under (1 − factor) × 225; a factor within 1e-7 of 1 gives -1.
 */
#include "drawing/colour_likeness.h"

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

}  // namespace

int ColourLikeness(Colour a, Colour b, float factor) {
    const double f = double(factor);
    if (std::fabs(f - 1.0) <= kTolerance) return -1;
    if (!(std::fabs(Brightness(a) - Brightness(b)) - 60.0 < -kTolerance)) return 0;
    // A factor of 0.8 gives a limit of 45: a channel gap of 44 passes, but a gap of 45 returns 0.
    const double limit = (1.0 - f) * 225.0;
    for (int byte = 0; byte < 3; ++byte)
        if (!(std::fabs(Channel(a, byte) - Channel(b, byte)) - limit < -kTolerance)) return 0;
    return 1;
}

}  // namespace marevisk
