/*
 * A BitmapObject reports a width, height and depth of -1 until it holds pixels. Reads outside it
 * give a default Colour, and writes outside it change nothing. assign and createBlank either take
 * a whole well-formed image or leave the object empty again.
 */
#include "core/pixels/bitmap_object.h"

#include <gtest/gtest.h>

#include <array>

namespace marevisk {
namespace {

TEST(BitmapObjectTest, EmptyUntilLoadedAndReadsZeroOutside) {
    BitmapObject b;
    EXPECT_EQ(b.width(), -1);
    EXPECT_EQ(b.height(), -1);
    EXPECT_EQ(b.depth(), -1);
    EXPECT_EQ(b.pixel(0, 0), Colour());
    b.setPixel(0, 0, Colour(0xffffff));  // ignored
    EXPECT_EQ(b.width(), -1);
}

TEST(BitmapObjectTest, AssignTakesPixelsOfAllowedShapesOnly) {
    BitmapObject b;
    b.assign(2, 1, 24, {Colour(0xff112233), Colour(0x0000ff)});
    ASSERT_EQ(b.width(), 2);
    EXPECT_EQ(b.depth(), 24);
    EXPECT_EQ(b.pixel(0, 0), Colour(0x112233)) << "the high byte is dropped";
    EXPECT_EQ(b.pixel(1, 0), Colour(0x0000ff));
    // Each tuple is refused: three colours for a 2x1 image, a depth of 7, and a zero width with no
    // pixels.
    for (auto [w, h, depth, count] : {std::array{2, 1, 24, 3}, {2, 1, 7, 2}, {0, 1, 24, 0}}) {
        b.assign(w, h, depth, std::vector<Colour>(std::size_t(count)));
        EXPECT_EQ(b.width(), -1) << w << "x" << h << "x" << depth << " with " << count;
    }
}

TEST(BitmapObjectTest, CreateBlankFillsAndChecksItsArguments) {
    BitmapObject b;
    b.createBlank(3, 2, 24, Colour(0xabcdef));
    EXPECT_EQ(b.pixel(2, 1), Colour(0xabcdef));
    b.setPixel(2, 1, Colour(0x0000ff));
    EXPECT_EQ(b.pixel(2, 1), Colour(0x0000ff));
    b.setPixel(3, 1, Colour(0x123456));  // outside: nothing
    // Each of these is refused: a depth of 7, a zero or negative side, a negative depth and a
    // width of 100000. Each refusal also empties the image that was filled above.
    for (auto [w, h, depth] :
         {std::array{3, 2, 7}, {0, 2, 24}, {3, -1, 24}, {3, 2, -1}, {100000, 1, 24}}) {
        b.createBlank(w, h, depth, Colour());
        EXPECT_EQ(b.width(), -1) << w << "x" << h << "x" << depth;
    }
}

}  // namespace
}  // namespace marevisk
