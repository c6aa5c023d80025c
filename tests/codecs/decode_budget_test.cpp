// Decoders that hold a whole picture (or its coefficients) ask the memory budget first; a picture
// it cannot hold is refused with what it needed and what was allowed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "codecs/picture_decoder.h"
#include "core/memory/memory_budget.h"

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
