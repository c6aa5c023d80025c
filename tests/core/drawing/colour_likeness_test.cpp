#include "core/drawing/colour_likeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace marevisk {
namespace {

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

// A colour with the given channel sum (0..765).
Colour WithSum(int sum) {
    const int r = std::min(sum, 255), g = std::min(sum - r, 255), b = sum - r - g;
    return Colour(std::uint32_t(r | g << 8 | b << 16));
}

TEST(ColourLikenessTest, BrightnessPassesExactlyForChannelSumsAtMost179Apart) {
    // A factor of -1 makes the channel limit 450, so only the brightness decides.
    for (int a = 0; a <= 765; ++a)
        for (int b = 0; b <= 765; ++b)
            ASSERT_EQ(ColourLikeness(WithSum(a), WithSum(b), -1.0f),
                      std::abs(a - b) <= kLikeSumDifference ? 1 : 0)
                << a << " " << b;
}

TEST(ColourLikenessTest, WithTheTraceFactorEveryChannelMayDifferBy112) {
    for (int byte = 0; byte < 3; ++byte)
        for (int a = 0; a <= 255; ++a)
            for (int b = 0; b <= 255; ++b) {
                // Differences above 179 fail on brightness as well; the channel decides below.
                const int want = std::abs(a - b) <= kLikeChannelDifference ? 1 : 0;
                ASSERT_EQ(ColourLikeness(Colour(std::uint32_t(a) << (8 * byte)),
                                         Colour(std::uint32_t(b) << (8 * byte)), LikenessFactor),
                          want)
                    << byte << " " << a << " " << b;
            }
    EXPECT_EQ(LikenessRule(LikenessFactor).channelLimit(), kLikeChannelDifference);
}

TEST(ColourLikenessTest, TheWholeNumberRuleDecidesAsColourLikenessForAnyFactor) {
    // Factors across the whole useful range, the ones near 1 and the ones the limit meets a
    // whole number at; for each, every channel difference, then random pairs of colours.
    std::vector<float> factors = {LikenessFactor, 0.0f, 1.0f,  1.00000005f,
                                  0.99999994f,    1.5f, -1.0f, -3.0f};
    for (int i = -4096; i <= 8192; ++i) factors.push_back(float(i) / 4096.0f);
    for (int d = 0; d <= 255; ++d) factors.push_back(1.0f - float(d) / 225.0f);
    std::mt19937 rng(11);
    for (const float f : factors) {
        const LikenessRule rule(f);
        for (int d = 0; d <= 255; ++d) {
            // Green d apart, red and blue making the sums equal: only the channel test decides.
            const Colour a{std::uint32_t(d) << 8}, b{std::uint32_t(d)};
            ASSERT_EQ(rule.alike(a, b), ColourLikeness(a, b, f) == 1) << f << " " << d;
        }
        for (int k = 0; k < 2000; ++k) {
            const Colour a(rng() & 0xffffffu), b(rng() & 0xffffffu);
            ASSERT_EQ(rule.alike(a, b), ColourLikeness(a, b, f) == 1) << f;
        }
    }
    // Pairs around the trace factor's limits, channel by channel.
    const LikenessRule rule(LikenessFactor);
    for (int k = 0; k < 1000000; ++k) {
        const std::uint32_t a = rng() & 0xffffffu;
        std::uint32_t b = a;
        for (int byte = 0; byte < 3; ++byte) {
            const int c = int((a >> (8 * byte)) & 0xffu) + int(rng() % 231) - 115;
            b = (b & ~(0xffu << (8 * byte))) | std::uint32_t(std::clamp(c, 0, 255)) << (8 * byte);
        }
        ASSERT_EQ(rule.alike(Colour(a), Colour(b)),
                  ColourLikeness(Colour(a), Colour(b), LikenessFactor) == 1)
            << std::hex << a << " " << b;
    }
}

}  // namespace
}  // namespace marevisk
