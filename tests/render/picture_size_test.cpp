// A picture's size is read from its header; when it cannot be, the reason is the decoder's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "render/picture_at_size.h"

namespace marevisk {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(MAREVISK_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The GIF fixture with its screen and frame claiming `width` pixels across.
std::string WideGif(int width) {
    std::string gif = Fixture("classic/flat_300x225.gif");
    gif[6] = char(width & 0xff), gif[7] = char(width >> 8);
    return gif;
}

struct SizeCase {
    const char* name;
    std::string bytes;
    int width, height;
    ErrorCode why;
};

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, GivesTheUprightSizeOrSaysWhyNot) {
    const SizeCase& c = GetParam();
    int w = -1, h = -1;
    const Failure failure = PictureSize(c.bytes, w, h);
    EXPECT_EQ(failure.code, c.why);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureSizeTest,
    ::testing::Values(
        SizeCase{"jpeg", Fixture("classic/flat_800x600.jpg"), 800, 600, ErrorCode::kNone},
        SizeCase{"jpeg_turned_by_exif", Fixture("classic/camera_800x600_exif6.jpg"), 600, 800,
                 ErrorCode::kNone},
        SizeCase{"gif", Fixture("classic/flat_300x225.gif"), 300, 225, ErrorCode::kNone},
        // Its header chunk is whole, but the file ends before the chunks that lead to the rows.
        SizeCase{"png_cut_after_its_header", Fixture("modern/png_rgb.png").substr(0, 40), 0, 0,
                 ErrorCode::kCutOff},
        SizeCase{"nothing", "", 0, 0, ErrorCode::kEmpty},
        SizeCase{"text", "just a few words, no picture", 0, 0, ErrorCode::kNotAPicture},
        SizeCase{"too_wide", WideGif(20000), 0, 0, ErrorCode::kTooLarge},
        SizeCase{"cut_in_its_header", Fixture("classic/flat_800x600.jpg").substr(0, 12), 0, 0,
                 ErrorCode::kCutOff}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marevisk
