/*
 * Tests BitmapObject's contract. While empty, it reports a width, height and depth of -1, reads
 * Colour() at any pixel outside the picture, and ignores writes there. It becomes empty again
 * whenever loadFromBmp or createBlank gets input it refuses. Most pictures are built in memory
 * from a BmpSpec; one file is read from the fixtures folder.
 */
#include "platform/pixels/bitmap_object.h"

#include <gtest/gtest.h>

#include "platform/io/whole_file.h"
#include "tests/fixtures/bmp_maker.h"

namespace marevisk {
namespace {

using fixtures::BmpSpec;

TEST(BitmapObjectTest, EmptyUntilLoadedAndReadsZeroOutside) {
    BitmapObject b;
    EXPECT_EQ(b.width(), -1);
    EXPECT_EQ(b.height(), -1);
    EXPECT_EQ(b.depth(), -1);
    EXPECT_EQ(b.pixel(0, 0), Colour());
    b.setPixel(0, 0, Colour(0xffffff));  // ignored
    EXPECT_EQ(b.width(), -1);
}

TEST(BitmapObjectTest, LoadsUncompressedPicturesOfEveryDepth) {
    const std::vector<Colour> palette = {Colour(0x112233), Colour(0x0000ff)};
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        BmpSpec spec{3, 2, bpp};
        if (bpp <= 8) spec.palette = palette;
        // Pixels are listed row by row at index y * 3 + x, so (1, 0) is entry 1 and (0, 1) is
        // entry 3. Both hold palette index 1 or the direct value 0x0000ff, which is what the
        // checks below expect.
        std::vector<std::uint32_t> px =
            bpp <= 8 ? std::vector<std::uint32_t>{0, 1, 0, 1, 1, 0}
                     : std::vector<std::uint32_t>{0, 0x0000ff, 0, 0x0000ff, 0x0000ff, 0};
        BitmapObject b;
        b.loadFromBmp(fixtures::MakeBmp(spec, px));
        ASSERT_EQ(b.width(), 3) << bpp;
        ASSERT_EQ(b.height(), 2) << bpp;
        EXPECT_EQ(b.depth(), bpp);
        EXPECT_EQ(b.pixel(1, 0), Colour(0x0000ff)) << bpp;
        EXPECT_EQ(b.pixel(0, 1), Colour(0x0000ff)) << bpp;
        EXPECT_EQ(b.pixel(3, 0), Colour()) << bpp << ": outside";
        EXPECT_EQ(b.pixel(-1, 0), Colour()) << bpp;
    }
}

TEST(BitmapObjectTest, AnythingElseLeavesItEmpty) {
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
        // The blank 4 x 4 picture is made again before each input, so every case starts non-empty.
        // The check then shows that a refused load empties the object rather than keeping the old
        // picture.
        b.createBlank(4, 4, 24, Colour(0xffffff));
        b.loadFromBmp(bad);
        EXPECT_EQ(b.width(), -1);
        EXPECT_EQ(b.depth(), -1);
    }
}

TEST(BitmapObjectTest, CreateBlankFillsAndChecksItsArguments) {
    BitmapObject b;
    b.createBlank(3, 2, 24, Colour(0xabcdef));
    EXPECT_EQ(b.pixel(2, 1), Colour(0xabcdef));
    b.setPixel(2, 1, Colour(0x0000ff));
    EXPECT_EQ(b.pixel(2, 1), Colour(0x0000ff));
    b.setPixel(3, 1, Colour(0x123456));  // outside: nothing
    // The first bad call follows a valid 3 x 2 picture, so it also shows that a refused
    // createBlank drops what was there.
    for (auto [w, h, depth] :
         {std::array{3, 2, 7}, {0, 2, 24}, {3, -1, 24}, {3, 2, -1}, {100000, 1, 24}}) {
        b.createBlank(w, h, depth, Colour());
        EXPECT_EQ(b.width(), -1) << w << "x" << h << "x" << depth;
    }
}

}  // namespace
}  // namespace marevisk
