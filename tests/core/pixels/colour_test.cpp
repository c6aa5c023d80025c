/*
 * Colour keeps red in its low byte and ignores its high byte, while Argb holds alpha, red, green
 * and blue from the high byte down. The conversions between the two, the channel readers and
 * stream output are each checked against both layouts.
 */
#include "core/pixels/colour.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marevisk {
namespace {

TEST(ColourTest, RedIsTheLowByteOfAColourAndTheThirdByteOfAPixel) {
    const Colour red(0x0000ff), orange(0x00a5ff);
    EXPECT_EQ(ArgbFromColour(red), MakeArgb(255, 0, 0));
    EXPECT_EQ(ArgbFromColour(orange), Argb(0xffffa500u));
    // Red 0x12, green 0x34 and blue 0x56, put in Colour's order, give 0x563412.
    EXPECT_EQ(ColourFromArgb(MakeArgb(0x12, 0x34, 0x56, 0x78)), Colour(0x563412))
        << "alpha dropped";
    EXPECT_EQ(ColourFromArgb(ArgbFromColour(Colour(0x00abcdef))), Colour(0xabcdef));
    EXPECT_EQ(ArgbFromColour(Colour(0xff000000)), Argb(0xff000000u)) << "the high byte is ignored";
    EXPECT_EQ(Colour(0xff123456).rgb(), Colour(0x123456));
}

TEST(ColourTest, ChannelsOfBothLayouts) {
    const Argb p = MakeArgb(1, 2, 3, 4);
    EXPECT_EQ(RedOf(p), 1);
    EXPECT_EQ(GreenOf(p), 2);
    EXPECT_EQ(BlueOf(p), 3);
    EXPECT_EQ(AlphaOf(p), 4);
    const Colour c(0x030201);
    EXPECT_EQ(c.red(), 1);
    EXPECT_EQ(c.green(), 2);
    EXPECT_EQ(c.blue(), 3);
}

TEST(ColourTest, PrintsInTheirOwnLayout) {
    std::ostringstream s;
    s << MakeArgb(255, 0, 0) << " " << Colour(0x0000ff);
    EXPECT_EQ(s.str(), "0xffff0000 0x0000ff");
}

}  // namespace
}  // namespace marevisk
