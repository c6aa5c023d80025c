/*
 * Checks that LoadBitmapFromBmp fills a BitmapObject from BMP bytes, made by fixtures::MakeBmp or
 * read from a fixture file, with their size, depth and pixels. It also checks that any input the
 * loader refuses leaves the object empty, with width and depth of -1, even when it held a blank
 * picture before.
 */
#include "codecs/bitmap_from_bmp.h"

#include <gtest/gtest.h>

#include "core/io/whole_file.h"
#include "tests/fixtures/bmp_maker.h"

namespace marevisk {
namespace {

using fixtures::BmpSpec;

TEST(BitmapFromBmpTest, LoadsUncompressedPicturesOfEveryDepth) {
    const std::vector<Colour> palette = {Colour(0x112233), Colour(0x0000ff)};
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        BmpSpec spec{3, 2, bpp};
        // Depths up to 8 store palette indices, so index 1 and the colour 0x0000ff in the other
        // list both mean the second palette entry.
        if (bpp <= 8) spec.palette = palette;
        std::vector<std::uint32_t> px =
            bpp <= 8 ? std::vector<std::uint32_t>{0, 1, 0, 1, 1, 0}
                     : std::vector<std::uint32_t>{0, 0x0000ff, 0, 0x0000ff, 0x0000ff, 0};
        BitmapObject b;
        LoadBitmapFromBmp(b, fixtures::MakeBmp(spec, px));
        ASSERT_EQ(b.width(), 3) << bpp;
        ASSERT_EQ(b.height(), 2) << bpp;
        EXPECT_EQ(b.depth(), bpp);
        EXPECT_EQ(b.pixel(1, 0), Colour(0x0000ff)) << bpp;
        EXPECT_EQ(b.pixel(0, 1), Colour(0x0000ff)) << bpp;
        // A pixel asked for outside the 3 x 2 picture, on either side, gives the default Colour
        // rather than reading past a row.
        EXPECT_EQ(b.pixel(3, 0), Colour()) << bpp << ": outside";
        EXPECT_EQ(b.pixel(-1, 0), Colour()) << bpp;
    }
}

TEST(BitmapFromBmpTest, AnythingElseLeavesItEmpty) {
    BitmapObject b;
    b.createBlank(4, 4, 24, Colour(0xffffff));
    const std::string good = fixtures::MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    const std::string rle =
        fixtures::MakeBmp({2, 2, 8, false, false, false, BmpSpec::Rle8, {Colour(0)}}, {0, 0, 0, 0});
    const std::string two_bit =
        ReadWholeFile(std::string(MAREVISK_FIXTURES) + "/classic/two_bit.bmp");
    ASSERT_FALSE(two_bit.empty());
    for (const std::string& bad :
         {std::string(), std::string("BM"), std::string("not a bitmap at all"), rle,
          good.substr(0, good.size() - 1), two_bit}) {
        // Refilled before each case so that an emptiness left by the previous refusal cannot make
        // this case pass.
        b.createBlank(4, 4, 24, Colour(0xffffff));
        LoadBitmapFromBmp(b, bad);
        EXPECT_EQ(b.width(), -1);
        EXPECT_EQ(b.depth(), -1);
    }
}

}  // namespace
}  // namespace marevisk
