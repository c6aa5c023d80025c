// Decoders that hold a whole picture (or its coefficients) ask the memory budget before they do; a
// picture it cannot hold is refused with what it needed and what was allowed, and its size can
// still be read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "codecs/picture_decoder.h"
#include "core/memory/memory_budget.h"
#include "render/picture_at_size.h"

namespace marevisk {
namespace {

std::string Modern(const std::string& name) {
    std::ifstream in(std::string(MAREVISK_FIXTURES_MODERN) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DecodeBudgetTest : public ::testing::TestWithParam<const char*> {
  protected:
    ~DecodeBudgetTest() override { SetMemoryBudget(0); }
};

TEST_P(DecodeBudgetTest, APictureTheBudgetCannotHoldIsRefusedWithItsNeed) {
    const std::string bytes = Modern(GetParam());
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(DecodeFitted(bytes, 300, 300, Argb{}).ok()) << "decodes within the default";
    SetMemoryBudget(1000);  // far below any of these pictures whole
    const FittedPicture refused = DecodeFitted(bytes, 300, 300, Argb{});
    EXPECT_EQ(refused.error, ErrorCode::kTooMuchMemory);
    EXPECT_GT(refused.needed, 1000u);
    EXPECT_EQ(refused.allowed, 1000u);
    EXPECT_EQ(refused.failure().needed, refused.needed);
    // Its size can still be read, for the export's size and the reason's words.
    int w = 0, h = 0;
    EXPECT_FALSE(PictureSize(bytes, w, h).failed());
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

INSTANTIATE_TEST_SUITE_P(WholePictureDecoders, DecodeBudgetTest,
                         ::testing::Values("webp_lossy_steps.webp", "webp_lossless_steps.webp",
                                           "png_interlaced.png", "jpeg_progressive_steps.jpg",
                                           "heic_quadrants.heic", "avif_quadrants.avif"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace marevisk
