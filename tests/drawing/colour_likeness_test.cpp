/*
 * Checks ColourLikeness against a table of colour pairs and factors. A factor within 1e-7 of 1
 * yields −1 whatever the colours, and a factor above 1 yields 0 even for equal colours. At factor
 * 0.5 the pairs sit just either side of limits on grey level, on a single channel and on the
 * summed channel differences. The top byte of a Colour plays no part.
 */
#include "drawing/colour_likeness.h"

#include <gtest/gtest.h>

namespace marevisk {
namespace {

// The case names read the low byte of a Colour as red and the third byte as blue.
struct LikenessCase {
    const char* name;
    Colour a, b;
    float factor;
    int expected;
};

TEST(ColourLikenessTest, FollowsTheBrightnessAndChannelLimits) {
    const LikenessCase cases[] = {
        {"factor 1", Colour(0x000000), Colour(0xffffff), 1.0f, -1},
        {"factor 1 for alike colours", Colour(0x123456), Colour(0x123456), 1.0f, -1},
        {"factor within 1e-7 of 1", Colour(0x000000), Colour(0x000000), 1.00000005f, -1},
        {"black and grey 59", Colour(0x000000), Colour(0x3b3b3b), 0.5f, 1},
        {"black and grey 60", Colour(0x000000), Colour(0x3c3c3c), 0.5f, 0},
        {"black and red 112", Colour(0x000000), Colour(0x000070), 0.5f, 1},
        {"black and red 113", Colour(0x000000), Colour(0x000071), 0.5f, 0},
        {"channel sums 179 apart", Colour(0x000000), Colour(0x3b3c3c), 0.5f, 1},  // 60+60+59
        {"channel sums 180 apart", Colour(0x000000), Colour(0x3c3c3c), 0.5f, 0},
        {"high byte ignored", Colour(0x00102030), Colour(0xff102030), 0.5f, 1},
        {"factor above 1", Colour(0x000000), Colour(0x000000), 1.5f, 0},
        {"blue channel alone", Colour(0x000000), Colour(0x710000), 0.5f, 0},
        {"same colour", Colour(0x808080), Colour(0x808080), 0.5f, 1},
        {"factor 0: limit 225", Colour(0x000000), Colour(0x00009f), 0.0f, 1},
    };
    for (const LikenessCase& c : cases)
        EXPECT_EQ(ColourLikeness(c.a, c.b, c.factor), c.expected) << c.name;
}

}  // namespace
}  // namespace marevisk
