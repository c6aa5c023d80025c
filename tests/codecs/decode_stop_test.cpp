// A decode whose work was cancelled stops at the next row instead of decoding the rest for
// nothing: the decoders ask their sink after each row.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "codecs/picture_decoder.h"
#include "codecs/picture_sink.h"
#include "core/io/whole_file.h"

namespace marevisk {
namespace {

// Takes rows until `stop_after` have come, then says stop.
class StoppingSink : public PictureSink {
  public:
    explicit StoppingSink(int stop_after) : stop_after_(stop_after) {}
    bool declare(int w, int h, Orientation) override { return w > 0 && h > 0; }
    void wantedSize(int&, int&) const override {}  // every row, at the stored size
    void begin(int, int h) override { height = h; }
    void row(int, const Argb*) override { ++rows; }
    bool stopped() const override { return rows >= stop_after_; }
    int rows = 0, height = 0;

  private:
    int stop_after_;
};

struct StopCase {
    const char* file;  // under the fixtures folder, made by independent encoders
    int stop_after;
};

class DecodeStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(DecodeStopTest, StopsAtTheRowItIsAskedToAndSaysItWasCancelled) {
    const StopCase& c = GetParam();
    const std::string bytes = ReadWholeFile(std::string(MAREVISK_FIXTURES) + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    // Whole, it has more rows than the sink takes.
    StoppingSink whole(1 << 30);
    ErrorCode error = ErrorCode::kNone;
    ASSERT_TRUE(DecodePicture(bytes, whole, error)) << c.file;
    ASSERT_GT(whole.rows, c.stop_after + 1) << c.file;
    // Asked to stop: no more rows, and the decode fails as cancelled.
    StoppingSink sink(c.stop_after);
    error = ErrorCode::kNone;
    EXPECT_FALSE(DecodePicture(bytes, sink, error)) << c.file;
    EXPECT_EQ(error, ErrorCode::kCancelled) << c.file;
    EXPECT_LE(sink.rows, c.stop_after) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecodeStopTest,
                         ::testing::Values(StopCase{"classic/flat_800x600.jpg", 8},
                                           StopCase{"classic/camera_480x640_exif8.jpg", 8},
                                           StopCase{"classic/flat_300x225.gif", 5},
                                           StopCase{"classic/os2_core_8bit.bmp", 3},
                                           StopCase{"classic/version5.pcx", 3},
                                           StopCase{"modern/png_noise.png", 5},
                                           StopCase{"modern/png_noise_interlaced.png", 0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace marevisk
