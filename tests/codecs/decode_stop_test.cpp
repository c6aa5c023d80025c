// A decode whose work was cancelled stops at the next row instead of decoding the rest for
// nothing: the decoders ask their sink after each row. Those that make rows only once much of
// the data is in (WebP, progressive JPEG) ask while they take it in too, so a stop asked before
// the first row delivers none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "codecs/picture_decoder.h"
#include "codecs/picture_sink.h"
#include "core/io/whole_file.h"
#include "tests/fixtures/modern_expected.h"

namespace marevisk {
namespace {

// Takes rows until `stop_after` have come, then says stop; keeps what came.
class StoppingSink : public PictureSink {
  public:
    explicit StoppingSink(int stop_after) : stop_after_(stop_after) {}
    bool declare(int w, int h, Orientation) override { return w > 0 && h > 0; }
    void wantedSize(int&, int&) const override {}  // every row, at the stored size
    void begin(int w, int h) override {
        width = w, height = h;
        pixels.assign(std::size_t(w) * std::size_t(h), 0);
        times.assign(std::size_t(h), 0);
    }
    void row(int y, const Argb* p) override {
        ++rows;
        if (y < 0 || y >= height) return void(++strays);
        ++times[std::size_t(y)];
        std::copy(p, p + width, pixels.begin() + std::ptrdiff_t(y) * width);
    }
    bool stopped() const override { return rows >= stop_after_; }
    int rows = 0, width = 0, height = 0, strays = 0;
    std::vector<Argb> pixels;
    std::vector<int> times;  // how often each row came

  private:
    int stop_after_;
};

using Expected = fixtures::ExpectedPixels;

// The independent decoder's pixels of a fixture named as "modern/NAME"; null for other files.
const Expected* ExpectedOf(const std::string& file) {
    const std::string folder = "modern/";
    if (file.rfind(folder, 0) != 0) return nullptr;
    const auto found = fixtures::ModernExpected().find(file.substr(folder.size()));
    return found == fixtures::ModernExpected().end() ? nullptr : &found->second;
}

// Rows [from, to) of `got` against the independent decoder's, within its tolerance (transparent
// pixels compare by alpha only); the first few that differ are reported.
void ExpectRowsAsExpected(const StoppingSink& got, const Expected& want, int from, int to,
                          const std::string& what) {
    int off = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < want.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(want.width) + std::size_t(x);
            const Argb g = got.pixels[i], w = want.pixels[i];
            const auto near = [&](int a, int b) { return std::abs(a - b) <= want.tolerance; };
            const bool same = near(AlphaOf(g), AlphaOf(w)) &&
                              ((AlphaOf(w) == 0 && AlphaOf(g) == 0) ||
                               (near(RedOf(g), RedOf(w)) && near(GreenOf(g), GreenOf(w)) &&
                                near(BlueOf(g), BlueOf(w))));
            if (!same && off++ < 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex
                              << g.value << ", not " << w.value;
        }
    EXPECT_EQ(off, 0) << what;
}

struct StopCase {
    const char* file;  // under the fixtures folder, made by independent encoders
    int stop_after;
    const char* label = "";  // tells apart rows of the same file
};

// Failure messages name the file and the row.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.file << ", stop after " << c.stop_after;
}

class DecodeStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(DecodeStopTest, StopsAtTheRowItIsAskedToAndSaysItWasCancelled) {
    const StopCase& c = GetParam();
    const std::string bytes = ReadWholeFile(std::string(MAREVISK_FIXTURES) + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    // Whole, it has more rows than the sink takes, each once, and where an independent decoder's
    // pixels are known, those (within expected.txt's tolerance, 0 for every file here).
    StoppingSink whole(1 << 30);
    ErrorCode error = ErrorCode::kNone;
    ASSERT_TRUE(DecodePicture(bytes, whole, error)) << c.file;
    ASSERT_GT(whole.rows, c.stop_after + 1) << c.file;
    EXPECT_EQ(whole.strays, 0) << c.file;
    EXPECT_EQ(whole.rows, whole.height) << c.file;
    for (int y = 0; y < whole.height; ++y) EXPECT_EQ(whole.times[std::size_t(y)], 1) << y;
    if (const Expected* expected = ExpectedOf(c.file)) {
        ASSERT_EQ(whole.width, expected->width) << c.file;
        ASSERT_EQ(whole.height, expected->height) << c.file;
        ExpectRowsAsExpected(whole, *expected, 0, whole.height, c.file);
    }
    // Asked to stop: no row after the one it was asked after (none at all when asked before the
    // first), the rows that came are the whole decode's, and the decode fails as cancelled.
    StoppingSink sink(c.stop_after);
    error = ErrorCode::kNone;
    EXPECT_FALSE(DecodePicture(bytes, sink, error)) << c.file;
    EXPECT_EQ(error, ErrorCode::kCancelled) << c.file;
    EXPECT_LE(sink.rows, c.stop_after) << c.file;
    EXPECT_EQ(sink.strays, 0) << c.file;
    for (int y = 0; y < sink.height; ++y) {
        if (sink.times[std::size_t(y)] > 0) {
            EXPECT_TRUE(std::equal(sink.pixels.begin() + std::ptrdiff_t(y) * sink.width,
                                   sink.pixels.begin() + std::ptrdiff_t(y + 1) * sink.width,
                                   whole.pixels.begin() + std::ptrdiff_t(y) * whole.width))
                << c.file << ", row " << y;
        }
    }
}

// The stepped files: WebP comes a piece of data at a time with rows between pieces, progressive
// JPEG makes its rows only after all its scans. Stopped before the first row, stopped in a later
// piece (row 40 of 64).
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodeStopTest,
    ::testing::Values(StopCase{"classic/flat_800x600.jpg", 8},
                      StopCase{"classic/camera_480x640_exif8.jpg", 8},
                      StopCase{"classic/flat_300x225.gif", 5},
                      StopCase{"classic/os2_core_8bit.bmp", 3}, StopCase{"classic/version5.pcx", 3},
                      StopCase{"modern/png_noise.png", 5},
                      StopCase{"modern/png_noise_interlaced.png", 0},
                      StopCase{"modern/webp_lossy_steps.webp", 0, "BeforeAnyRow"},
                      StopCase{"modern/webp_lossy_steps.webp", 40, "InALaterPiece"},
                      StopCase{"modern/webp_lossless_steps.webp", 0, "BeforeAnyRow"},
                      StopCase{"modern/webp_lossless_steps.webp", 40, "InALaterPiece"},
                      StopCase{"modern/jpeg_progressive_steps.jpg", 0, "WhileReadingScans"},
                      StopCase{"modern/jpeg_progressive_steps.jpg", 40, "AmongRows"},
                      StopCase{"modern/heic_quadrants.heic", 0, "WhileDecoding"},
                      StopCase{"modern/heic_quadrants.heic", 10, "AmongRows"},
                      StopCase{"modern/avif_quadrants.avif", 0, "WhileDecoding"},
                      StopCase{"modern/avif_quadrants.avif", 10, "AmongRows"}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        if (*info.param.label) name += std::string("_") + info.param.label;
        return name;
    });

// Data cut short in a WebP that comes in several pieces: as when it came in one, the rows that
// decoded are shown, top first, as the whole file has them, and more of them the longer the
// data; with none, it is refused as cut off or damaged.
TEST(DecodeStopCutTest, ACutSteppedWebpShowsTheRowsThatDecodedInOrder) {
    for (const char* file : {"modern/webp_lossy_steps.webp", "modern/webp_lossless_steps.webp"}) {
        const std::string bytes = ReadWholeFile(std::string(MAREVISK_FIXTURES) + "/" + file);
        ASSERT_FALSE(bytes.empty()) << file;
        ASSERT_NE(ExpectedOf(file), nullptr) << file;
        const Expected& want = *ExpectedOf(file);
        int before = 0;
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 25) {
            const std::string what = std::string(file) + " cut at " + std::to_string(cut);
            StoppingSink sink(1 << 30);
            ErrorCode error = ErrorCode::kNone;
            if (!DecodePicture(bytes.substr(0, cut), sink, error)) {
                EXPECT_TRUE(error == ErrorCode::kCutOff || error == ErrorCode::kDamaged ||
                            error == ErrorCode::kNotAPicture || error == ErrorCode::kEmpty)
                    << what << ": " << int(error);
                EXPECT_EQ(before, 0) << what;
                continue;
            }
            ASSERT_EQ(sink.width, want.width) << what;
            EXPECT_GE(sink.rows, before) << what;
            before = sink.rows;
            EXPECT_EQ(sink.strays, 0) << what;
            for (int y = 0; y < sink.height; ++y)
                EXPECT_EQ(sink.times[std::size_t(y)], y < sink.rows ? 1 : 0) << what << ", " << y;
            ExpectRowsAsExpected(sink, want, 0, sink.rows, what);
        }
        EXPECT_GT(before, 0) << file << ": some cut shows rows";
    }
}

}  // namespace
}  // namespace marevisk
