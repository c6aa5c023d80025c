// PNG, WebP, HEIC and AVIF files written by other programs' encoders, decoded here and compared
// with what independent decoders read from them (tests/fixtures/files/make_modern.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "codecs/heif_decoder.h"
#include "codecs/image_sink.h"
#include "codecs/picture_decoder.h"
#include "codecs/picture_format.h"
#include "codecs/png_decoder.h"
#include "codecs/webp_decoder.h"
#include "tests/fixtures/modern_expected.h"

namespace marevisk {
namespace {

// No trailing slash here; ReadFixture adds the "/".
const std::string kDir = MAREVISK_FIXTURES_MODERN;

// A file that cannot be opened streams nothing and reads as an empty string, which
// DecodesAsAnIndependentDecoderDoes asserts against.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(kDir + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using Expected = fixtures::ExpectedPixels;

// Keyed by file name, not by the row's name.
const std::map<std::string, Expected>& AllExpected() {
    return fixtures::ModernExpected();
}

using fixtures::Near;
using fixtures::Over;

// Eight hex digits of the packed value; twelve bytes leave room for the terminating NUL.
std::string Hex(Argb p) {
    char text[12];
    std::snprintf(text, sizeof text, "%08x", p.value);
    return text;
}

// The name becomes the gtest parameter name, so it must be unique and hold only letters, digits
// and underscores.
struct Fixture {
    const char* name;  // also the row's name
    const char* file;
    PictureFormat format;
};

const Fixture kFixtures[] = {
    {"PngRgb", "png_rgb.png", PictureFormat::Png},
    {"PngRgbaAlpha", "png_rgba.png", PictureFormat::Png},
    {"PngRgba16Bit", "png_rgba16.png", PictureFormat::Png},
    {"PngGrey", "png_grey.png", PictureFormat::Png},
    {"PngGrey16Bit", "png_grey16.png", PictureFormat::Png},
    {"PngGreyAlpha", "png_grey_alpha.png", PictureFormat::Png},
    {"PngOneBitGrey", "png_mono.png", PictureFormat::Png},
    {"PngPalette2Bit", "png_palette.png", PictureFormat::Png},
    {"PngPaletteWithTrns", "png_palette_trns.png", PictureFormat::Png},
    {"PngInterlaced", "png_interlaced.png", PictureFormat::Png},
    {"PngInterlacedAlpha", "png_interlaced_alpha.png", PictureFormat::Png},
    {"PngNoise", "png_noise.png", PictureFormat::Png},
    {"PngNoiseInterlaced", "png_noise_interlaced.png", PictureFormat::Png},
    {"WebpLossy", "webp_lossy.webp", PictureFormat::Webp},
    {"WebpLossyAlpha", "webp_lossy_alpha.webp", PictureFormat::Webp},
    {"WebpLossless", "webp_lossless.webp", PictureFormat::Webp},
    {"WebpLosslessAlpha", "webp_lossless_alpha.webp", PictureFormat::Webp},
    {"Heic", "heic_quadrants.heic", PictureFormat::Heif},
    {"HeicTurnedByIrotNotAgainByExif", "heic_rotated.heic", PictureFormat::Heif},
    {"Avif", "avif_quadrants.avif", PictureFormat::Heif},
    {"AvifAlpha", "avif_alpha.avif", PictureFormat::Heif},
};

// No SetUp: each test reads its own file, and the cut tests call AllExpected().at directly.
class ModernFixtureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(ModernFixtureTest, DecodesAsAnIndependentDecoderDoes) {
    const Fixture& f = GetParam();
    const std::string bytes = ReadFixture(f.file);
    ASSERT_FALSE(bytes.empty()) << f.file;
    // Counting first makes a missing entry a test failure rather than an exception thrown from
    // at().
    ASSERT_EQ(AllExpected().count(f.file), 1u) << f.file;
    const Expected& want = AllExpected().at(f.file);
    EXPECT_EQ(RecognisePicture(bytes), f.format);

    // At its stored size, straight alpha.
    ImageSink sink;
    ErrorCode error = ErrorCode::kNone;
    // Any format other than Png or Webp goes to DecodeHeif, which covers the HEIC and the AVIF
    // rows alike.
    const bool ok = f.format == PictureFormat::Png    ? DecodePng(bytes, sink, error)
                    : f.format == PictureFormat::Webp ? DecodeWebp(bytes, sink, error)
                                                      : DecodeHeif(bytes, sink, error);
    ASSERT_TRUE(ok) << int(error);
    ASSERT_EQ(sink.image.width, want.width);
    ASSERT_EQ(sink.image.height, want.height);
    // off counts every mismatch, but because off++ runs only after Near fails, only the first five
    // get their own failure message; the EXPECT below reports the total.
    int off = 0;
    // Pixel i lies at column i % width and row i / width; for example, with width 20, i 45 is
    // pixel 5,2.
    for (int i = 0; i < want.width * want.height; ++i)
        if (!Near(sink.image.pixels[std::size_t(i)], want.pixels[std::size_t(i)], want.tolerance) &&
            off++ < 5)
            ADD_FAILURE() << "pixel " << i % want.width << "," << i / want.width << ": "
                          << Hex(sink.image.pixels[std::size_t(i)]) << " not "
                          << Hex(want.pixels[std::size_t(i)]);
    EXPECT_EQ(off, 0);

    // Through the preview's path, on a canvas it fits as it is: centred, over the background.
    const Argb face = MakeArgb(240, 240, 240);
    // The 100 x 80 canvas is assumed to hold each fixture unshrunk.
    const FittedPicture shown = DecodeFitted(bytes, 100, 80, face);
    ASSERT_TRUE(shown.ok());
    // Centring uses integer division: a 20 x 15 picture lands at x (100 - 20) / 2 = 40 and y (80 -
    // 15) / 2 = 32.
    EXPECT_EQ(shown.place,
              (Rect{(100 - want.width) / 2, (80 - want.height) / 2, want.width, want.height}));
    EXPECT_EQ(FittedPlace(bytes, 100, 80), shown.place) << "from the header alone";
    off = 0;
    // Each expected pixel is laid over the face first, and the tolerance grows by one for that
    // compositing step.
    for (int i = 0; i < want.width * want.height; ++i)
        if (!Near(shown.image.pixels[std::size_t(i)], Over(want.pixels[std::size_t(i)], face),
                  want.tolerance + 1, false) &&
            off++ < 5)
            ADD_FAILURE() << "shown pixel " << i % want.width << "," << i / want.width << ": "
                          << Hex(shown.image.pixels[std::size_t(i)]) << " not "
                          << Hex(Over(want.pixels[std::size_t(i)], face));
    EXPECT_EQ(off, 0);
}

// A cut copy shows the rows that decoded in full (their pixels as in the whole file) and nothing
// past them, or is refused as cut off or damaged.
TEST_P(ModernFixtureTest, ACutCopyShowsWholeRowsOrIsRefused) {
    const Fixture& f = GetParam();
    const std::string bytes = ReadFixture(f.file);
    const Expected& want = AllExpected().at(f.file);
    const bool interlaced = std::string(f.file).find("interlaced") != std::string::npos;
    // A step of 1 + size / 40 gives about forty cuts whatever the size, starting with the empty
    // input at cut 0. For example, a 1000-byte file is cut every 26 bytes.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 40) {
        // Opaque black as the background makes an undecoded row recognisable as exactly 0xff000000
        // throughout.
        const FittedPicture shown = DecodeFitted(bytes.substr(0, cut), 100, 80, 0xff000000u);
        if (!shown.ok()) {
            EXPECT_TRUE(shown.error == ErrorCode::kCutOff || shown.error == ErrorCode::kDamaged ||
                        shown.error == ErrorCode::kNotAPicture || shown.error == ErrorCode::kEmpty)
                << "cut at " << cut << ": " << int(shown.error);
            continue;
        }
        // Only the width must survive a cut; the rows below check the height's worth of content.
        ASSERT_EQ(shown.image.width, want.width) << "cut at " << cut;
        if (interlaced) continue;  // earlier passes stand in for the rest: blocky, not exact
        // Rows are whole: each matches the file's row or is the background throughout.
        for (int y = 0; y < want.height; ++y) {
            const Argb* row = shown.image.row(y);
            bool all_background = true, all_match = true;
            for (int x = 0; x < want.width; ++x) {
                // This comparison is exact, unlike the match test beside it, so a row only counts
                // as background if no pixel was written.
                all_background = all_background && row[x] == 0xff000000u;
                all_match =
                    all_match &&
                    Near(row[x], Over(want.pixels[std::size_t(y * want.width + x)], 0xff000000u),
                         want.tolerance + 1, false);
            }
            // A row that is part decoded and part background fails here.
            EXPECT_TRUE(all_match || all_background) << "cut at " << cut << ", row " << y;
        }
    }
}

// Rows are named from Fixture::name rather than from the file name.
INSTANTIATE_TEST_SUITE_P(Files, ModernFixtureTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return std::string(info.param.name);
                         });

TEST(ModernFixtureCutTest, APngCutInsideItsDataShowsItsTopRows) {
    const std::string bytes = ReadFixture("png_noise.png");
    const Expected& want = AllExpected().at("png_noise.png");
    ImageSink sink;
    ErrorCode error = ErrorCode::kNone;
    // A cut at three quarters must still decode, not be refused.
    ASSERT_TRUE(DecodePng(bytes.substr(0, bytes.size() * 3 / 4), sink, error));
    int rows = 0;
    while (rows < want.height && AlphaOf(sink.image.row(rows)[0]) != 0) ++rows;
    // More than 10 but fewer than all rows shows the decoder kept what it finished and stopped
    // where the data ended.
    EXPECT_GT(rows, 10);
    EXPECT_LT(rows, want.height);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < want.width; ++x)
            ASSERT_EQ(sink.image.row(y)[x], want.pixels[std::size_t(y * want.width + x)])
                << x << "," << y;
    // Undecoded rows must be left all zero, not filled with guesses.
    for (int y = rows; y < want.height; ++y) EXPECT_EQ(sink.image.row(y)[0], 0u) << y;
}

// Adam7 sends the even rows complete in its first six passes (half the data); the seventh sends
// the odd rows. Cut inside the seventh, every even row is exact and no row is left empty.
TEST(ModernFixtureCutTest, AnInterlacedPngCutInItsLastPassShowsItsFinishedPasses) {
    const std::string bytes = ReadFixture("png_noise_interlaced.png");
    const Expected& want = AllExpected().at("png_noise_interlaced.png");
    ImageSink sink;
    ErrorCode error = ErrorCode::kNone;
    ASSERT_TRUE(DecodePng(bytes.substr(0, bytes.size() * 3 / 4), sink, error));
    ASSERT_EQ(sink.image.height, want.height);
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const Argb got = sink.image.row(y)[x];
            // Every pixel opaque means the finished passes were spread over the odd rows too.
            EXPECT_EQ(AlphaOf(got), 255) << x << "," << y;
            if (y % 2 == 0) {
                ASSERT_EQ(got, want.pixels[std::size_t(y * want.width + x)]) << x << "," << y;
            }
        }
}

TEST(ModernFormatTest, RecognisesTheNewerKindsByTheirFirstBytes) {
    // Builds a size, "ftyp", the major brand, a four-byte zero minor version and the compatible
    // brands, then an empty mdat box header. For example, ftyp("heic", "mif1heic") is 24 bytes
    // long.
    const auto ftyp = [](const char* major, std::string compatible) {
        std::string box("\0\0\0\0ftyp", 8);
        box += std::string(major, 4) + std::string(4, '\0') + compatible;
        // One byte is enough for the size because these boxes stay under 256 bytes.
        box[3] = char(box.size());
        return box + std::string("\0\0\0\x08mdat", 8);
    };
    // ftyp("mp42", "isom") is exactly 20 bytes, so the appended "heic" in its case lies past the
    // end of the ftyp box.
    const std::pair<std::string, PictureFormat> cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), PictureFormat::Png},
        {std::string("\x89PNG\r\n\x1a", 7), PictureFormat::None},    // shorter than the signature
        {std::string("\x89PNG\n\r\x1a\n", 8), PictureFormat::None},  // line ends turned
        {std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), PictureFormat::Webp},
        {std::string("RIFF\x24\0\0\0WAVEfmt ", 16), PictureFormat::None},
        {std::string("RIFF\x24\0\0\0WEB", 11), PictureFormat::None},
        {ftyp("heic", "mif1heic"), PictureFormat::Heif},
        {ftyp("heix", ""), PictureFormat::Heif},
        {ftyp("hevc", ""), PictureFormat::Heif},
        {ftyp("avif", "mif1miaf"), PictureFormat::Heif},
        {ftyp("avis", ""), PictureFormat::Heif},
        {ftyp("msf1", ""), PictureFormat::Heif},
        {ftyp("isom", "miafmif1"), PictureFormat::Heif},  // a still-picture brand among others
        {ftyp("mp42", "isommp41"), PictureFormat::None},  // a video
        {ftyp("qt  ", ""), PictureFormat::None},
        // A brand past the end of the ftyp box does not count.
        {ftyp("mp42", "isom").substr(0, 20) + "heic", PictureFormat::None},
        // The older kinds keep their first-bytes rules.
        {std::string("BM\0\0\0\0", 6), PictureFormat::Bmp},
        {std::string("\0\0\1\0\1\0", 6), PictureFormat::Icon},
    };
    // PrintToString shows the bytes escaped, so a failing case identifies its input.
    for (const auto& [bytes, format] : cases)
        EXPECT_EQ(RecognisePicture(bytes), format) << ::testing::PrintToString(bytes);
}

}  // namespace
}  // namespace marevisk
