// Pictures shown upright, whole and within the memory budget: Exif orientation in PNG and WebP,
// an animation's first frame, HEIF whose rotation comes before its size, pictures bigger than the
// budget read at the size they are shown at, and chunks that declare more than the file holds
// (tests/fixtures/files/make_upright.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "codecs/picture_decoder.h"
#include "core/memory/memory_budget.h"
#include "tests/fixtures/budget_scope.h"
#include "tests/fixtures/modern_expected.h"

namespace marevisk {
namespace {

const std::string kDir = MAREVISK_FIXTURES_UPRIGHT;

std::string ReadFixture(const std::string& name) {
    std::ifstream in(kDir + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::map<std::string, fixtures::ExpectedPixels>& Expected() {
    static const auto all = fixtures::ReadExpected(kDir);
    return all;
}

const Argb kFace = MakeArgb(240, 240, 240);

// Shown in a canvas it fits as it is: centred, every pixel as the independent decoder has it
// after turning it upright, over the canvas colour. Whole: no row missing.
void ExpectShownAsExpected(const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Expected().count(name), 1u);
    const fixtures::ExpectedPixels& want = Expected().at(name);
    const FittedPicture shown = DecodeFitted(ReadFixture(name), 100, 80, kFace);
    ASSERT_TRUE(shown.ok()) << int(shown.error);
    EXPECT_TRUE(shown.whole()) << int(shown.damage);
    ASSERT_EQ(shown.place,
              (Rect{(100 - want.width) / 2, (80 - want.height) / 2, want.width, want.height}));
    // The header alone places it alike, but where its boxes list the rotation before the size.
    if (name != "avif_irot_first.avif")
        EXPECT_EQ(FittedPlace(ReadFixture(name), 100, 80), shown.place) << "from the header alone";
    int off = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const Argb got = shown.image.row(y)[x];
            const Argb expected =
                fixtures::Over(want.pixels[std::size_t(y * want.width + x)], kFace);
            if (!fixtures::Near(got, expected, want.tolerance + 1, false) && off++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got.value
                              << " not " << expected.value;
        }
}

// All eight orientations, the mirrored ones too, as phones and messengers write them into PNG's
// eXIf chunk and WebP's EXIF chunk.
TEST(UprightPicturesTest, PngAndWebpAreTurnedByTheirExifOrientation) {
    for (int o = 1; o <= 8; ++o)
        for (const char* kind : {"png", "webp"})
            ExpectShownAsExpected("orient" + std::to_string(o) + "." + kind);
}

TEST(UprightPicturesTest, AnAnimatedWebpShowsItsFirstFrame) {
    ExpectShownAsExpected("animated.webp");
}

// The rotation is listed before the size: the decoded picture is the turned size, which is what
// is shown, not refused as damaged.
TEST(UprightPicturesTest, AnAvifWhoseRotationComesBeforeItsSizeIsShownTurned) {
    ExpectShownAsExpected("avif_irot_first.avif");
}

// A picture whose size box is smaller than what it decodes to (as a layered picture's first
// layer): shown at the decoded size, as the independent decoder reads the untouched file.
TEST(UprightPicturesTest, AnAvifDecodedLargerThanItsSizeBoxIsShownWhole) {
    std::ifstream in(std::string(MAREVISK_FIXTURES_MODERN) + "/avif_quadrants.avif",
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t ispe = bytes.rfind("ispe");
    ASSERT_NE(ispe, std::string::npos);
    for (const int at : {8, 12})  // 16 x 12 for a 32 x 24 picture
        bytes.replace(ispe + std::size_t(at), 4,
                      std::string("\0\0\0", 3) + char(at == 8 ? 16 : 12));
    const fixtures::ExpectedPixels& want = fixtures::ModernExpected().at("avif_quadrants.avif");
    const FittedPicture shown = DecodeFitted(bytes, 100, 80, kFace);
    ASSERT_TRUE(shown.whole()) << int(shown.error) << " " << int(shown.damage);
    ASSERT_EQ(shown.place,
              (Rect{(100 - want.width) / 2, (80 - want.height) / 2, want.width, want.height}));
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            ASSERT_TRUE(fixtures::Near(shown.image.row(y)[x],
                                       want.pixels[std::size_t(y * want.width + x)],
                                       want.tolerance + 1, false))
                << x << "," << y;
}

// An AVIF sequence shows its first frame: the still image beside its track, or the track's first
// frame when it has no still image.
TEST(UprightPicturesTest, AnAvifSequenceShowsItsFirstFrame) {
    ExpectShownAsExpected("avif_sequence.avif");
    ExpectShownAsExpected("avif_track_only.avif");
}

// Whole pictures: a text chunk that inflates to 100 MB, a text chunk with a wrong checksum, and
// no end chunk after all the rows.
TEST(UprightPicturesTest, ChunksThatHoldNoPixelsNeverMakeAPictureIncomplete) {
    for (const char* name : {"big_text.png", "bad_text_crc.png", "no_iend.png"})
        ExpectShownAsExpected(name);
}

// 57-byte files whose chunk after the header declares 2^31 - 1 bytes: refused as cut off at once,
// without taking memory for what the chunk declares (bench/picture_memory_bench measures it).
TEST(UprightPicturesTest, AChunkDeclaringTwoGigabytesIsRefusedAsCutOff) {
    for (const char* kind :
         {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "eXIf", "unKn"}) {
        const std::string name = std::string("huge_") + kind + ".png";
        const std::string bytes = ReadFixture(name);
        ASSERT_EQ(bytes.size(), 57u) << name;
        const FittedPicture shown = DecodeFitted(bytes, 100, 80, kFace);
        EXPECT_EQ(shown.error, ErrorCode::kCutOff) << name;
        EXPECT_TRUE(shown.image.empty()) << name;
    }
}

// Pictures bigger than the budget whole, read at the size they are shown at; a picture that truly
// does not fit is refused with what it needs.
TEST(UprightPicturesTest, PicturesBiggerThanTheBudgetAreReadAtTheirShownSize) {
    std::map<std::string, std::pair<int, std::array<Argb, 4>>> quadrants;  // side, colours
    {
        std::ifstream in(kDir + "/quadrants.txt");
        std::string name, hex;
        int w = 0, h = 0;
        while (in >> name >> w >> h) {
            auto& q = quadrants[name];
            q.first = w;
            for (Argb& c : q.second) {
                in >> hex;
                c = Argb(0xff000000u | std::uint32_t(std::stoul(hex, nullptr, 16)));
            }
        }
    }
    constexpr std::uint64_t kMiB = 1 << 20;
    struct Case {
        const char* file;
        std::uint64_t budget;
        int canvas;             // a square canvas
        std::uint64_t refused;  // the need the refusal names; 0 when it is shown
    };
    const Case cases[] = {
        // 25 MiB whole, its passes summed at 256 x 256.
        {"interlaced_2560.png", 16 * kMiB, 256, 0},
        // Shown at its own size, it needs the whole picture.
        {"interlaced_2560.png", 16 * kMiB, 2560, 2560ull * 2560 * 4},
        // 64 MiB whole; libwebp reduces while decoding, keeping a few rows.
        {"lossy_4096.webp", 16 * kMiB, 256, 0},
        // The lossless decoder keeps its own copy of the whole picture (25 MiB).
        {"lossless_2560.webp", 16 * kMiB, 256, 2560ull * 2560 * 4 + 256 * 256 * 4 + 2560 * 64},
        {"lossless_2560.webp", 64 * kMiB, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + std::to_string(c.canvas));
        const fixtures::BudgetScope budget(c.budget);
        const FittedPicture shown = DecodeFitted(ReadFixture(c.file), c.canvas, c.canvas, kFace);
        if (c.refused) {
            EXPECT_EQ(shown.error, ErrorCode::kTooMuchMemory);
            EXPECT_EQ(shown.needed, c.refused);
            EXPECT_EQ(shown.allowed, c.budget);
            continue;
        }
        ASSERT_TRUE(shown.whole()) << int(shown.error) << " " << int(shown.damage);
        ASSERT_EQ(shown.place, (Rect{0, 0, c.canvas, c.canvas}));
        const auto& [side, colours] = quadrants.at(c.file);
        ASSERT_EQ(side, 2560 + (std::string(c.file) == "lossy_4096.webp" ? 1536 : 0));
        const int at[4][2] = {{1, 1}, {3, 1}, {1, 3}, {3, 3}};  // quarters of the canvas
        for (int i = 0; i < 4; ++i) {
            const Argb got = shown.image.row(at[i][1] * c.canvas / 4)[at[i][0] * c.canvas / 4];
            EXPECT_TRUE(fixtures::Near(got, colours[std::size_t(i)], 4))
                << "quadrant " << i << ": " << std::hex << got.value << " not "
                << colours[std::size_t(i)].value;
        }
    }
}

}  // namespace
}  // namespace marevisk
