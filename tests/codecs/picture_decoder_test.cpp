/*
 * Tests for recognising pictures and decoding them, run on small files built in memory by the
 * fixtures. RecognisePicture picks a format from the leading bytes, and each per-format decoder
 * fills an ImageSink or sets an ErrorCode. DecodeFitted does the whole job in one call. It
 * decodes, shows transparent pixels and the area outside a GIF frame in the canvas colour, turns
 * photos upright, shrinks large pictures and centres the result in a 288 by 416 area. It returns
 * the image, its place rectangle and an error. The tests check exact pixels where the format is
 * lossless and a per-channel tolerance for JPEG.
 */
#include "codecs/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "codecs/gif_decoder.h"
#include "codecs/icon_decoder.h"
#include "codecs/image_sink.h"
#include "codecs/jpeg_decoder.h"
#include "codecs/pcx_decoder.h"
#include "codecs/picture_format.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/budget_scope.h"
#include "tests/fixtures/picture_maker.h"

namespace marevisk {
namespace {

using namespace fixtures;

// Canvas colour given to every DecodeFitted call here. Transparent pixels and any area outside a
// GIF frame must come back as exactly this value.
const Argb kFace = MakeArgb(240, 240, 240);

// A 16 x 12 picture: red left half, blue right half, a green band of four rows at the bottom.
Image Sample(int w = 16, int h = 12) {
    // Fills red, overwrites the right half with blue, then overwrites the bottom four rows with
    // green across the full width. For the default 16 x 12 that gives blue at x 8 to 15 and green
    // at y 8 to 11.
    Image img(w, h, MakeArgb(255, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) img.row(y)[x] = MakeArgb(0, 0, 255);
    for (int y = h - 4; y < h; ++y)
        for (int x = 0; x < w; ++x) img.row(y)[x] = MakeArgb(0, 255, 0);
    return img;
}

// Compares red, green and blue only, each within `tolerance`, and ignores alpha.
bool Near(Argb a, Argb b, int tolerance) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
           std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// Each case pairs a byte string with the format expected for it. The near misses must give None,
// not the nearest format.
TEST(PictureFormatTest, RecognisesByTheFirstSixBytesOnly) {
    const std::pair<std::string, PictureFormat> cases[] = {
        {std::string("BM\0\0\0\0", 6), PictureFormat::Bmp},
        {std::string("\xff\xd8\xff\xe0\0\0", 6), PictureFormat::Jpeg},
        {std::string("\0\0\1\0\1\0", 6), PictureFormat::Icon},
        {std::string("\0\0\2\0\3\0", 6), PictureFormat::Cursor},
        {std::string("\0\0\1\0\0\0", 6), PictureFormat::None},  // an icon with no entries
        {"GIF89a", PictureFormat::Gif},
        {"GIF87a", PictureFormat::Gif},
        {"GIF88a", PictureFormat::None},
        {std::string("\x0a\x05\x01\x08\0\0", 6), PictureFormat::Pcx8},
        {std::string("\x0a\x06\x01\x08\0\0", 6), PictureFormat::None},
        {std::string("\x0a\x03\x01\x01\0\0", 6), PictureFormat::Pcx1},
        {"BM", PictureFormat::None},  // shorter than six bytes
        {"hello, world", PictureFormat::None},
    };
    // Streaming `bytes` into the failure message shows which case failed.
    for (const auto& [bytes, format] : cases) EXPECT_EQ(RecognisePicture(bytes), format) << bytes;
}

struct FormatCase {
    const char* name;
    std::string bytes;
    int tolerance;  // JPEG is lossy
};

// Every decoder must return the 16 x 12 Sample at its original size with the right colours at
// points away from the colour edges.
TEST(PictureDecoderTest, DecodesEveryFormatFromSmallFixtures) {
    const Image sample = Sample();
    std::vector<std::uint8_t> indices;
    for (Argb p : sample.pixels)
        indices.push_back(p == MakeArgb(255, 0, 0) ? 0 : p == MakeArgb(0, 0, 255) ? 1 : 2);
    // Entry 0 must decode as red, entry 1 as blue and entry 2 as green, since the checks at zero
    // tolerance compare against Sample's colours.
    const std::vector<Colour> palette = {Colour(0x0000ff), Colour(0xff0000), Colour(0x00ff00)};
    // Logical screen 16 x 12, a frame at offset 0,0 of the same size, not interlaced, and -1 for
    // no transparent index (the transparency test uses 1 in this place).
    GifSpec gif{16, 12, 0, 0, 16, 12, false, -1, palette};
    GifSpec interlaced = gif;
    interlaced.interlaced = true;
    const FormatCase cases[] = {
        {"GIF", MakeGif(gif, indices), 0},
        {"interlaced GIF", MakeGif(interlaced, indices), 0},
        {"PCX 8-bit palette", MakePcx8(sample, palette, indices), 0},
        {"PCX 24-bit planes", MakePcx8(sample, {}, {}), 0},
        {"baseline JPEG", MakeJpeg(sample), 40},
        {"progressive JPEG", MakeJpeg(sample, {true}), 40},
        {"CMYK JPEG", MakeJpeg(sample, {false, false, true}), 40},
        {"icon with PNG", MakeIcon({{MakePng(sample), 16, 12, 32}}), 0},
        {"cursor with DIB",
         MakeIcon({{MakeIconDib(sample, std::vector<bool>(192, false)), 16, 12, 24}}, true), 0},
    };
    for (const FormatCase& c : cases) {
        ImageSink sink;
        ErrorCode reason = ErrorCode::kNone;
        const PictureFormat f = RecognisePicture(c.bytes);
        // Dispatches on the recognised format. Anything that is not GIF, JPEG or Pcx8 goes to
        // DecodeIcon, which must handle both the icon and the cursor cases.
        const bool ok = f == PictureFormat::Gif    ? DecodeGif(c.bytes, sink, reason)
                        : f == PictureFormat::Jpeg ? DecodeJpeg(c.bytes, sink, reason)
                        : f == PictureFormat::Pcx8 ? DecodePcx(c.bytes, sink, reason)
                                                   : DecodeIcon(c.bytes, sink, reason);
        ASSERT_TRUE(ok) << c.name << ": " << int(reason);
        ASSERT_EQ(sink.image.width, 16) << c.name;
        ASSERT_EQ(sink.image.height, 12) << c.name;
        // Away from the edges between colours, where JPEG's colour subsampling blurs.
        for (auto [x, y] : {std::pair{1, 1}, {14, 2}, {3, 10}, {12, 10}, {5, 4}, {10, 4}})
            EXPECT_TRUE(Near(sink.image.at(x, y), sample.at(x, y), c.tolerance))
                << c.name << " at " << x << "," << y << ": " << std::hex << sink.image.at(x, y);
    }
}

TEST(PictureDecoderTest, GreyJpegAndOneBitPcx) {
    // A single opaque white picture, so any decoded pixel can be checked against white within a
    // small tolerance.
    Image white(8, 8, 0xffffffffu);
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    ASSERT_TRUE(DecodeJpeg(MakeJpeg(white, {false, true}), sink, reason));
    EXPECT_TRUE(Near(sink.image.at(4, 4), 0xffffffffu, 2));
    std::vector<std::uint8_t> bits(10 * 3, 0);
    // Bits are row-major at 10 per row, so index 1 is pixel (1,0) and index 29 is pixel (9,2). Set
    // bits decode to opaque white and clear bits to opaque black.
    bits[1] = bits[29] = 1;
    ASSERT_TRUE(DecodePcx(MakePcx1(10, 3, bits), sink, reason));
    EXPECT_EQ(sink.image.at(1, 0), 0xffffffffu);
    EXPECT_EQ(sink.image.at(0, 0), 0xff000000u);
    EXPECT_EQ(sink.image.at(9, 2), 0xffffffffu);
}

// Three ways a picture leaves pixels without colour, each of which must show kFace after
// DecodeFitted.
TEST(PictureDecoderTest, TransparencyShowsTheCanvasColour) {
    // A GIF whose index 1 is transparent, a GIF frame smaller than its screen, an icon mask.
    const std::vector<Colour> palette = {Colour(0x0000ff), Colour(0x00ff00)};
    // Index 1 is transparent, so pixel 0 (index 0) is red and pixel 1 shows the canvas colour.
    const FittedPicture gif =
        DecodeFitted(MakeGif({2, 1, 0, 0, 2, 1, false, 1, palette}, {0, 1}), 288, 416, kFace);
    ASSERT_TRUE(gif.ok()) << int(gif.error);
    EXPECT_EQ(gif.image.at(0, 0), MakeArgb(255, 0, 0));
    EXPECT_EQ(gif.image.at(1, 0), kFace);
    const FittedPicture framed =
        DecodeFitted(MakeGif({4, 2, 2, 1, 2, 1, false, -1, palette}, {0, 0}), 288, 416, kFace);
    ASSERT_TRUE(framed.ok());
    EXPECT_EQ(framed.image.at(0, 0), kFace);
    EXPECT_EQ(framed.image.at(2, 1), MakeArgb(255, 0, 0));
    const Image sample(4, 4, MakeArgb(255, 0, 0));
    std::vector<bool> clear(16, false);
    // A set mask bit clears its pixel, so (0,0) must show kFace while its neighbour stays red.
    clear[0] = true;  // top-left
    const FittedPicture icon =
        DecodeFitted(MakeIcon({{MakeIconDib(sample, clear), 4, 4, 24}}), 288, 416, kFace);
    ASSERT_TRUE(icon.ok()) << int(icon.error);
    EXPECT_EQ(icon.image.at(0, 0), kFace);
    EXPECT_EQ(icon.image.at(1, 0), MakeArgb(255, 0, 0));
}

// An icon entry made from a BMP: without its file header, its height doubled, its AND mask
// after the pixels (set where `clear`, rows bottom-up).
std::string IconDibFromBmp(const std::string& bmp, int w, int h, const std::vector<bool>& clear) {
    // Drops the 14-byte BMP file header, keeping the info header, palette and pixels.
    std::string dib = bmp.substr(14);
    // Offset 8 of the info header is the height. Icon entries state twice the real height because
    // the colour rows and the mask rows are counted together.
    PutLE(dib, 8, std::uint32_t(2 * h), 4);
    // Each mask row is padded to whole 32-bit words. For w = 6: (6 + 31) / 32 = 1 word, so 4 bytes
    // per row.
    const std::size_t stride = std::size_t(w + 31) / 32 * 4;
    std::string mask(stride * std::size_t(h), '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (clear[std::size_t(y * w + x)])
                mask[std::size_t(h - 1 - y) * stride + std::size_t(x / 8)] |= char(0x80 >> (x % 8));
    return dib + mask;
}

struct ShortTable {
    int bpp;
    std::vector<Colour> palette;  // written whole, with biClrUsed = its size
};

// Many tools write only the colours used and say so in biClrUsed: the pixels and the mask
// follow that shorter table.
TEST(PictureDecoderTest, IconsWithShortColourTablesShowTheirColoursAndMasks) {
    // Palettes of 1, 3 and 5 colours, each shorter than the 2, 16 or 256 entries that 1, 4 and 8
    // bits could address.
    const ShortTable cases[] = {
        {1, {Colour(0xff0000)}},
        {4, {Colour(0x0000ff), Colour(0x00ff00), Colour(0xff0000)}},
        {8,
         {Colour(0x0000ff), Colour(0x00ff00), Colour(0xff0000), Colour(0xffffff),
          Colour(0x808080)}},
    };
    const int w = 6, h = 4;
    for (const ShortTable& c : cases) {
        std::vector<std::uint32_t> indices;
        std::vector<bool> clear;
        for (int i = 0; i < w * h; ++i) {
            // Indices cycle through the palette, so every entry is used. With 3 colours the pixels
            // go 0, 1, 2, 0, and so on.
            indices.push_back(std::uint32_t(i) % std::uint32_t(c.palette.size()));
            clear.push_back(i == 0 || i == w * h - 1);  // top-left and bottom-right
        }
        const std::string bmp =
            MakeBmp({w, h, c.bpp, false, false, false, BmpSpec::None, c.palette}, indices);
        // The same entry is wrapped once as an icon and once as a cursor. Both must decode alike.
        for (bool cursor : {false, true}) {
            const std::string icon =
                MakeIcon({{IconDibFromBmp(bmp, w, h, clear), w, h, c.bpp}}, cursor);
            ImageSink sink;
            ErrorCode reason = ErrorCode::kNone;
            ASSERT_TRUE(DecodeIcon(icon, sink, reason)) << c.bpp << " bits: " << int(reason);
            for (int i = 0; i < w * h; ++i) {
                // Masked pixels must be fully zero (transparent); every other pixel is its palette
                // colour made opaque.
                const Argb want =
                    clear[std::size_t(i)] ? 0u : ArgbFromColour(c.palette[indices[std::size_t(i)]]);
                EXPECT_EQ(sink.image.pixels[std::size_t(i)], want)
                    << c.bpp << " bits, " << (cursor ? "cursor" : "icon") << ", pixel " << i;
            }
        }
    }
}

TEST(PictureDecoderTest, AnIconCutShortShowsTheRowsThatArrivedAndNothingElse) {
    // A 4 x 4 red entry whose file ends after two of its four colour rows (stored bottom-up) and
    // before its mask; the directory still claims every byte.
    const std::string whole = MakeIcon(
        {{MakeIconDib(Image(4, 4, MakeArgb(255, 0, 0)), std::vector<bool>(16, false)), 4, 4, 24}});
    // 6 bytes of icon header, one 16-byte directory entry and the 40-byte info header come before
    // the colour rows. Each 24-bit row of 4 pixels takes 12 bytes, which already fills whole
    // 32-bit words.
    const std::size_t rows_at = 6 + 16 + 40, stride = 12;
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    // The two rows that arrive are the bottom ones, image rows 3 and 2, because the rows are
    // stored bottom-up.
    ASSERT_TRUE(DecodeIcon(whole.substr(0, rows_at + 2 * stride), sink, reason)) << int(reason);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(sink.image.at(x, 0), 0u) << "never arrived: transparent, not black";
        EXPECT_EQ(sink.image.at(x, 1), 0u);
        EXPECT_EQ(sink.image.at(x, 2), MakeArgb(255, 0, 0)) << "arrived, mask missing: opaque";
        EXPECT_EQ(sink.image.at(x, 3), MakeArgb(255, 0, 0));
    }
    const FittedPicture shown =
        DecodeFitted(whole.substr(0, rows_at + 2 * stride), 288, 416, kFace);
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown.image.at(1, 0), kFace);
    EXPECT_EQ(shown.image.at(1, 3), MakeArgb(255, 0, 0));
}

TEST(PictureDecoderTest, TheBestIconEntryIsChosen) {
    const Image small(4, 4, MakeArgb(255, 0, 0)), big(8, 8, MakeArgb(0, 0, 255));
    // A 4 x 4 24-bit DIB and an 8 x 8 32-bit PNG; the 8 x 8 entry must be the one decoded.
    const std::string icon = MakeIcon(
        {{MakeIconDib(small, std::vector<bool>(16, false)), 4, 4, 24}, {MakePng(big), 8, 8, 32}});
    const FittedPicture fitted = DecodeFitted(icon, 288, 416, kFace);
    ASSERT_TRUE(fitted.ok());
    EXPECT_EQ(fitted.image.width, 8);
    EXPECT_EQ(fitted.image.at(3, 3), MakeArgb(0, 0, 255));
}

TEST(PictureDecoderTest, PhotosAreTurnedUprightByTheirOrientationTag) {
    // Stored 16 x 12 with red on the left; tag 6 (turned right) shows 12 x 16 with red on top.
    const FittedPicture p =
        DecodeFitted(MakeJpeg(Sample(), {false, false, false, 6}), 288, 416, kFace);
    ASSERT_TRUE(p.ok()) << int(p.error);
    // Width and height swap: the stored height of 12 becomes the width.
    EXPECT_EQ(p.image.width, 12);
    EXPECT_EQ(p.image.height, 16);
    // The picture is not enlarged and is centred in the area: x = (288 - 12) / 2 = 138 and y =
    // (416 - 16) / 2 = 200.
    EXPECT_EQ(p.place, (Rect{138, 200, 12, 16}));
    // Turning right maps shown (x, y) to stored (y, 11 - x). So (6,2) comes from stored (2,5),
    // which is red, and (6,13) comes from stored (13,5), which is blue.
    EXPECT_TRUE(Near(p.image.at(6, 2), MakeArgb(255, 0, 0), 40));
    EXPECT_TRUE(Near(p.image.at(6, 13), MakeArgb(0, 0, 255), 40));
}

TEST(PictureDecoderTest, BigPicturesAreShrunkToFitWhileDecoding) {
    const Image big(640, 480, MakeArgb(10, 200, 30));
    for (const std::string& bytes :
         {MakeJpeg(big),
          MakeBmp({640, 480, 24}, std::vector<std::uint32_t>(640 * 480, 0x1ec80a))}) {
        const FittedPicture p = DecodeFitted(bytes, 288, 416, kFace);
        ASSERT_TRUE(p.ok());
        // 640 x 480 is scaled to the full 288 width; the height becomes 480 * 288 / 640 = 216 and
        // is centred at y = (416 - 216) / 2 = 100.
        EXPECT_EQ(p.place, (Rect{0, 100, 288, 216}));
        EXPECT_TRUE(Near(p.image.at(100, 100), MakeArgb(10, 200, 30), 6));
    }
}

struct BadInput {
    const char* name;
    std::string bytes;
    ErrorCode reason;
};

TEST(PictureDecoderTest, BadInputsAreRefusedWithAReason) {
    // Holds the small-machine budget until the end of the test, so the size and memory refusals
    // below are measured against it.
    const fixtures::BudgetScope budget(fixtures::kSmallMachineBudget);
    const std::string jpeg = MakeJpeg(Sample(64, 64));
    std::string huge_jpeg = jpeg;
    // Finds the baseline frame header. After the two marker bytes come two length bytes and one
    // precision byte, so the height sits at +5 and +6 and the width at +7 and +8. The loop bound
    // keeps every one of those writes inside the string.
    for (std::size_t i = 0; i + 8 < huge_jpeg.size(); ++i)
        if (std::uint8_t(huge_jpeg[i]) == 0xff && std::uint8_t(huge_jpeg[i + 1]) == 0xc0) {
            huge_jpeg[i + 5] = char(0xff), huge_jpeg[i + 6] = char(0xdc);  // height 65500
            huge_jpeg[i + 7] = char(0xff), huge_jpeg[i + 8] = char(0xdc);  // width 65500
            break;
        }
    std::string huge_bmp = MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    // Offsets 18 and 22 hold the BMP width and height; only the header is changed, not the four
    // pixels behind it.
    PutLE(huge_bmp, 18, 65500, 4), PutLE(huge_bmp, 22, 65500, 4);
    std::string huge_gif = MakeGif({2, 2, 0, 0, 2, 2, false, -1, {Colour(0)}}, {0, 0, 0, 0});
    // Offsets 6 and 8 hold the GIF logical screen width and height.
    PutLE(huge_gif, 6, 65500, 2), PutLE(huge_gif, 8, 65500, 2);
    const std::size_t sos = jpeg.find("\xff\xda");
    ASSERT_NE(sos, std::string::npos);
    // The segment length counts its own two bytes, so this is the first byte after the scan
    // header, where the compressed data begins.
    const std::size_t scan_data = sos + 2 + U16BE(jpeg, sos + 2);
    // A progressive picture claiming 16,000 x 16,000: its coefficients would pass the cap.
    std::string greedy_jpeg = MakeJpeg(Sample(64, 64), {true});
    const std::size_t sof2 = greedy_jpeg.find("\xff\xc2");
    ASSERT_NE(sof2, std::string::npos);
    // Both height and width bytes of the progressive frame header are set to 16000, high byte
    // first.
    greedy_jpeg[sof2 + 5] = greedy_jpeg[sof2 + 7] = char(16000 >> 8);
    greedy_jpeg[sof2 + 6] = greedy_jpeg[sof2 + 8] = char(16000 & 0xff);
    std::string bmp_in_jpeg = MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    PutLE(bmp_in_jpeg, 30, 4, 4);  // compression 4: JPEG inside a BMP
    const std::string pcx = MakePcx1(8, 8, std::vector<std::uint8_t>(64, 0));
    std::string pcx_two_planes = pcx;
    // In the PCX header, offset 65 is the plane count.
    pcx_two_planes[65] = 2;  // one bit in two planes: four colours, a kind we do not decode
    const std::string gif = MakeGif({20, 20, 0, 0, 20, 20, false, -1, {Colour(0x0000ff)}},
                                    std::vector<std::uint8_t>(400, 0));
    const BadInput cases[] = {
        {"empty", "", ErrorCode::kEmpty},
        {"shorter than six bytes", "BM\x10", ErrorCode::kNotAPicture},
        {"wrong magic", "PK\x03\x04 not a picture", ErrorCode::kNotAPicture},
        {"text named .jpg", "This is just a text file.\nNothing to see.\n",
         ErrorCode::kNotAPicture},
        {"JPEG header only", jpeg.substr(0, 20), ErrorCode::kCutOff},
        {"JPEG cut before any row", jpeg.substr(0, jpeg.size() / 8), ErrorCode::kCutOff},
        {"JPEG cut right after its scan header", jpeg.substr(0, scan_data), ErrorCode::kCutOff},
        {"forged huge JPEG", huge_jpeg, ErrorCode::kTooLarge},
        {"progressive JPEG over the memory cap", greedy_jpeg, ErrorCode::kTooMuchMemory},
        {"forged huge BMP", huge_bmp, ErrorCode::kTooLarge},
        {"BMP cut inside its header", huge_bmp.substr(0, 40), ErrorCode::kCutOff},
        {"JPEG inside a BMP", bmp_in_jpeg, ErrorCode::kUnsupported},
        {"forged huge GIF", huge_gif, ErrorCode::kTooLarge},
        {"GIF with no frame", std::string("GIF89a\x02\0\x02\0\0\0\0;", 14), ErrorCode::kDamaged},
        {"GIF cut before its first row", gif.substr(0, gif.size() - 12), ErrorCode::kCutOff},
        {"icon pointing past its end",
         std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x28\0\0\0\xff\xff\0\0", 22),
         ErrorCode::kCutOff},
        {"PCX header only", pcx.substr(0, 100), ErrorCode::kCutOff},
        {"PCX with no rows", pcx.substr(0, 128), ErrorCode::kCutOff},
        {"PCX of one bit in two planes", pcx_two_planes, ErrorCode::kUnsupported},
    };
    // Every refusal must carry its own reason and leave no image behind.
    for (const BadInput& c : cases) {
        const FittedPicture p = DecodeFitted(c.bytes, 288, 416, kFace);
        EXPECT_EQ(int(p.error), int(c.reason)) << c.name;
        EXPECT_TRUE(p.image.empty()) << c.name;
    }
}

TEST(PictureDecoderTest, ATruncatedPictureShowsWhatDecoded) {
    const std::string jpeg = MakeJpeg(Sample(64, 64));
    // A JPEG missing its last quarter still counts as decoded.
    EXPECT_TRUE(DecodeFitted(jpeg.substr(0, jpeg.size() * 3 / 4), 288, 416, kFace).ok());
    // Cut inside the compressed rows (they come after 781 bytes of header and colour table, in
    // blocks of 255 bytes).
    std::vector<std::uint8_t> noise(200 * 200);
    // Values 0 to 12 in a pattern that compresses poorly, so the data is long enough that cutting
    // 300 bytes off lands inside the compressed rows.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t((i * 7919) % 13);
    const std::string gif =
        MakeGif({200, 200, 0, 0, 200, 200, false, -1, {Colour(0x0000ff)}}, noise);
    EXPECT_TRUE(DecodeFitted(gif.substr(0, gif.size() - 300), 288, 416, kFace).ok());
}

}  // namespace
}  // namespace marevisk
