/*
 * Tests the BMP codec: EncodeBmp24 writes a 24-bit file with the classic 54-byte header, and
 * DecodeBmp reads that file and files made by fixtures::MakeBmp into an ImageSink. The files cover
 * the depths, header kinds, row orders and compressions the reader takes. Further cases cover
 * truncated files, which show their complete rows or are refused with kCutOff, and compressions
 * that are refused as unsupported. Others check that forged sizes are refused before any memory is
 * taken, and that out-of-range palette indices and RLE runs stay in bounds. DecodeBmp returns
 * whether anything is shown and reports why through its ErrorCode out-parameter.
 */
#include <gtest/gtest.h>

#include "codecs/bmp_reader.h"
#include "codecs/bmp_writer.h"
#include "codecs/byte_reader.h"
#include "codecs/image_sink.h"
#include "tests/fixtures/bmp_maker.h"

namespace marevisk {
namespace {

using fixtures::BmpSpec;
using fixtures::MakeBmp;
using fixtures::PutLE;

TEST(BmpWriterTest, WritesTheClassicHeaderAndBottomRowFirst) {
    Image img(3, 2, MakeArgb(1, 2, 3));
    // Row 1 is the bottom row of a two-row picture, so a bottom-up file stores it first, at offset
    // 54.
    img.row(1)[0] = MakeArgb(200, 100, 50);  // bottom-left
    const std::string bmp = EncodeBmp24(img);
    const Bytes b = bmp;
    const std::size_t stride = 12;  // 9 bytes brought up to a multiple of 4
    // 54 header bytes plus two stored rows of 12 gives 78 bytes.
    EXPECT_EQ(bmp.size(), 54 + 2 * stride);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Pairs of byte offset and expected 32-bit value: file size 78, pixel data at 54, a 40-byte
    // info header, width 3, positive height 2 (bottom-up), image size 24 = 2 x 12, and zeroes for
    // resolution and colours used.
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {2, 54 + 24}, {10, 54}, {14, 40}, {18, 3}, {22, 2}, {34, 24}, {38, 0}, {46, 0}};
    for (auto [at, value] : fields) EXPECT_EQ(U32LE(b, at), value) << "offset " << at;
    // Planes must be 1, bits per pixel 24 and compression 0 (uncompressed).
    EXPECT_EQ(U16LE(b, 26), 1u);
    EXPECT_EQ(U16LE(b, 28), 24u);
    EXPECT_EQ(U32LE(b, 30), 0u);
    // First stored pixel: the bottom-left one, as blue, green, red.
    EXPECT_EQ(U8(b, 54), 50u);
    EXPECT_EQ(U8(b, 55), 100u);
    EXPECT_EQ(U8(b, 56), 200u);
}

// One named layout for the round trip: the spec is handed to MakeBmp with the same 15 pixels each
// time.
struct RoundTrip {
    const char* name;
    BmpSpec spec;
};

// A 5 x 3 picture in four colours, stored every way the reader takes.
TEST(BmpReaderTest, ReadsEveryDepthAndLayout) {
    const std::vector<Colour> palette = {Colour(0x000000), Colour(0xffffff), Colour(0x0000ff),
                                         Colour(0x00ff00)};
    // Palette indices in row order, top row first, five per row.
    const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 0, 3, 3, 3, 1, 1, 2, 0, 1, 0, 2};
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i : indices) colours.push_back(palette[i].value);
    const RoundTrip cases[] = {
        {"1 bit",
         {5, 3, 1, false, false, false, BmpSpec::None, {Colour(0x000000), Colour(0xffffff)}}},
        {"2 bit", {5, 3, 2, false, false, false, BmpSpec::None, palette}},
        {"4 bit", {5, 3, 4, false, false, false, BmpSpec::None, palette}},
        {"8 bit", {5, 3, 8, false, false, false, BmpSpec::None, palette}},
        {"8 bit core", {5, 3, 8, false, true, false, BmpSpec::None, palette}},
        {"16 bit 555", {5, 3, 16}},
        {"16 bit 565 masks", {5, 3, 16, false, false, true}},
        {"24 bit", {5, 3, 24}},
        {"24 bit top-down", {5, 3, 24, true}},
        {"24 bit core", {5, 3, 24, false, true}},
        {"32 bit", {5, 3, 32}},
        {"RLE8", {5, 3, 8, false, false, false, BmpSpec::Rle8, palette}},
        {"RLE4", {5, 3, 4, false, false, false, BmpSpec::Rle4, palette}},
    };
    for (const RoundTrip& c : cases) {
        // A 1-bit file has only two palette entries, so it is given each index's low bit: indices
        // 0 and 2 become black, 1 and 3 white.
        const bool mono = c.spec.bpp == 1;
        std::vector<std::uint32_t> in;
        for (std::uint32_t i : indices)
            in.push_back(c.spec.bpp <= 8 ? (mono ? i & 1 : i) : palette[i].value);
        ImageSink sink;
        ErrorCode reason = ErrorCode::kNone;
        int depth = 0;
        // The empty braces leave the reading options at their defaults, and depth receives the
        // depth the file stored.
        ASSERT_TRUE(DecodeBmp(MakeBmp(c.spec, in), sink, reason, {}, &depth))
            << c.name << ": " << int(reason);
        EXPECT_EQ(depth, c.spec.bpp) << c.name;
        ASSERT_EQ(sink.image.width, 5) << c.name;
        ASSERT_EQ(sink.image.height, 3) << c.name;
        for (int i = 0; i < 15; ++i) {
            const Colour want(mono ? (indices[std::size_t(i)] & 1 ? 0xffffff : 0)
                                   : colours[std::size_t(i)]);
            EXPECT_EQ(ColourFromArgb(sink.image.pixels[std::size_t(i)]), want)
                << c.name << " pixel " << i;
        }
    }
}

// 24-bit rows are read several pixels at a time: every width up to a few steps of that, with
// every pixel different, comes out exact and opaque, the last pixel of each row included.
TEST(BmpReaderTest, TwentyFourBitRowsOfEveryWidthKeepEveryPixel) {
    // Each width from 1 to 40 gets two rows, so the last pixel of a row is checked next to the
    // start of the following row.
    for (int w = 1; w <= 40; ++w) {
        std::vector<std::uint32_t> colours;
        for (int i = 0; i < 2 * w; ++i)
            colours.push_back(std::uint32_t(i * 37 + 1) | std::uint32_t(255 - i) << 8 |
                              std::uint32_t(i * 11 + 128) % 256 << 16);
        ImageSink sink;
        ErrorCode reason = ErrorCode::kNone;
        ASSERT_TRUE(DecodeBmp(MakeBmp({w, 2, 24}, colours), sink, reason)) << w;
        ASSERT_EQ(sink.image.pixels.size(), colours.size()) << w;
        for (std::size_t i = 0; i < colours.size(); ++i)
            ASSERT_EQ(sink.image.pixels[i], ArgbFromColour(Colour(colours[i] & 0xffffff)))
                << "width " << w << " pixel " << i;
    }
}

TEST(BmpReaderTest, RoundTripsTheWriter) {
    Image img(7, 4);
    // Channel values stay in range for all 28 pixels (at most 27 x 9 = 243), so the decoded pixels
    // must equal the written ones exactly.
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = MakeArgb(int(i * 9), int(255 - i), 77);
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    ASSERT_TRUE(DecodeBmp(EncodeBmp24(img), sink, reason));
    EXPECT_EQ(sink.image.pixels, img.pixels);
}

TEST(BmpReaderTest, ATruncatedPictureShowsItsCompleteRowsOrIsRefused) {
    std::vector<std::uint32_t> px(4 * 4, 0x0000ff);
    const std::string whole = MakeBmp({4, 4, 24}, px);
    // 4 pixels x 3 bytes = 12 bytes per row, already a multiple of 4, so no padding.
    const std::size_t header = 54, stride = 12;
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    // Two stored rows survive: the bottom two rows of the picture.
    ASSERT_TRUE(DecodeBmp(whole.substr(0, header + 2 * stride + 5), sink, reason));
    EXPECT_EQ(sink.image.at(0, 3), ArgbFromColour(Colour(0x0000ff)));
    EXPECT_EQ(sink.image.at(0, 2), ArgbFromColour(Colour(0x0000ff)));
    // Rows 0 and 1 were stored after the cut, so they stay at 0, fully transparent.
    EXPECT_EQ(sink.image.at(0, 0), 0u) << "never arrived: transparent";
    // Only 5 bytes of the first stored row arrive, so no row is complete and the file is refused
    // as cut off.
    EXPECT_FALSE(DecodeBmp(whole.substr(0, header + 5), sink, reason));
    EXPECT_EQ(reason, ErrorCode::kCutOff);
    EXPECT_FALSE(DecodeBmp(whole.substr(0, 30), sink, reason)) << "cut inside the header";
    EXPECT_EQ(reason, ErrorCode::kCutOff);
    // The strict reading refuses anything short.
    EXPECT_FALSE(DecodeBmp(whole.substr(0, whole.size() - 1), sink, reason, {true, true}));
    EXPECT_EQ(reason, ErrorCode::kCutOff);
}

// One compression field value tried at one depth, with the ErrorCode the reader must give.
struct Compression {
    const char* name;
    int bpp;
    std::uint32_t compression;
    ErrorCode refusal;  // kNone: shown
};

// Compression 3 means bit fields at 16 and 32 bits; at one bit it is OS/2 Huffman coding, which
// would show as noise if read as plain rows.
TEST(BmpReaderTest, BitFieldsOnlyAt16And32BitsOtherCompressionsAreUnsupported) {
    const Compression cases[] = {
        {"1 bit, OS/2 Huffman", 1, 3, ErrorCode::kUnsupported},
        {"4 bit, compression 3", 4, 3, ErrorCode::kUnsupported},
        {"8 bit, compression 3", 8, 3, ErrorCode::kUnsupported},
        {"24 bit, compression 3", 24, 3, ErrorCode::kUnsupported},
        {"24 bit, OS/2 RLE24", 24, 4, ErrorCode::kUnsupported},
        {"24 bit, PNG inside", 24, 5, ErrorCode::kUnsupported},
        {"16 bit bit fields", 16, 3, ErrorCode::kNone},
        {"32 bit bit fields", 32, 3, ErrorCode::kNone},
    };
    for (const Compression& c : cases) {
        const bool indexed = c.bpp <= 8;
        // An 8 x 2 picture; the sixth field asks for 16-bit masks only at depth 16, and the
        // two-colour palette serves the indexed depths.
        const BmpSpec spec{8,     2,           c.bpp,         false,
                           false, c.bpp == 16, BmpSpec::None, {Colour(0x000000), Colour(0xffffff)}};
        // 16 pixels, all white: index 1 for indexed depths, the colour itself otherwise.
        std::string bmp = MakeBmp(spec, std::vector<std::uint32_t>(16, indexed ? 1 : 0xffffff));
        if (c.bpp == 32) {  // masks after the header, where the colour table would be
            bmp.insert(54, std::string("\0\0\xff\0\0\xff\0\0\xff\0\0\0", 12));
            // Pixel data now starts 12 bytes later, so the offset field at byte 10 is moved to
            // match the inserted masks.
            PutLE(bmp, 10, 54 + 12, 4);
        }
        // The compression field at byte 30 is overwritten after the file is made, so the pixel
        // bytes stay those of the plain layout.
        PutLE(bmp, 30, c.compression, 4);
        ImageSink sink;
        ErrorCode reason = ErrorCode::kNone;
        const bool shown = DecodeBmp(bmp, sink, reason);
        if (c.refusal == ErrorCode::kNone) {
            ASSERT_TRUE(shown) << c.name << ": " << int(reason);
            // The bottom-right pixel of the top row must decode as opaque white.
            EXPECT_EQ(sink.image.at(7, 1), 0xffffffffu) << c.name;
        } else {
            EXPECT_FALSE(shown) << c.name;
            EXPECT_EQ(reason, c.refusal) << c.name;
            // A refused compression must deliver nothing to the sink.
            EXPECT_TRUE(sink.image.empty()) << c.name;
        }
    }
}

// One RLE stream that ends early, with the bottom row it must show.
struct RleEnding {
    const char* name;
    BmpSpec::Rle rle;
    int height;
    std::string data;            // the encoded rows
    std::vector<Colour> bottom;  // the bottom row as shown; empty: refused as cut off
};

// Data that ends before its first end of line: a one-row picture ended by end-of-picture, or by
// nothing. What decoded shows, as for any picture cut short; pixels never reached stay clear.
TEST(BmpReaderTest, RleEndingBeforeItsFirstEndOfLineShowsWhatDecoded) {
    // none is the default Colour; where it is expected, the pixel must be 0, never written.
    const Colour r(0x0000ff), g(0x00ff00), none;
    const RleEnding cases[] = {
        {"RLE8, end of picture",
         BmpSpec::Rle8,
         1,
         std::string("\x02\x00\x01\x01\x00\x01", 6),
         {r, r, g}},
        {"RLE8, nothing", BmpSpec::Rle8, 1, std::string("\x02\x00\x01\x01", 4), {r, r, g}},
        {"RLE8, part of the row", BmpSpec::Rle8, 1, std::string("\x01\x01", 2), {g, none, none}},
        {"RLE8, two rows, one arrived", BmpSpec::Rle8, 2, std::string("\x03\x01", 2), {g, g, g}},
        {"RLE4, end of picture", BmpSpec::Rle4, 1, std::string("\x03\x01\x00\x01", 4), {r, g, r}},
        {"RLE4, absolute run then nothing",
         BmpSpec::Rle4,
         1,
         std::string("\x00\x03\x10\x10", 4),
         {g, r, g}},
        {"RLE8, no data", BmpSpec::Rle8, 1, "", {}},
        {"RLE8, end of picture only", BmpSpec::Rle8, 1, std::string("\x00\x01", 2), {}},
    };
    for (const RleEnding& c : cases) {
        std::string bmp = MakeBmp({3,
                                   c.height,
                                   c.rle == BmpSpec::Rle8 ? 8 : 4,
                                   false,
                                   false,
                                   false,
                                   c.rle,
                                   {Colour(0x0000ff), Colour(0x00ff00)}},
                                  std::vector<std::uint32_t>(std::size_t(3 * c.height), 0));
        // Everything from the pixel data offset (read from byte 10) to the end is replaced by the
        // case's own encoded rows.
        bmp.replace(U32LE(bmp, 10), std::string::npos, c.data);
        ImageSink sink;
        ErrorCode reason = ErrorCode::kNone;
        const bool shown = DecodeBmp(bmp, sink, reason);
        if (c.bottom.empty()) {
            EXPECT_FALSE(shown) << c.name;
            EXPECT_EQ(reason, ErrorCode::kCutOff) << c.name;
            continue;
        }
        ASSERT_TRUE(shown) << c.name << ": " << int(reason);
        // RLE rows are stored bottom first, so the first decoded row is the picture's last.
        const int y = c.height - 1;
        for (int x = 0; x < 3; ++x) {
            const Colour want = c.bottom[std::size_t(x)];
            EXPECT_EQ(sink.image.at(x, y), want != none ? ArgbFromColour(want) : Argb(0u))
                << c.name << " at " << x;
        }
        if (c.height > 1) {
            // In the two-row case only the bottom row arrived, so the top row stays transparent.
            EXPECT_EQ(sink.image.at(0, 0), 0u) << c.name << ": never arrived";
        }
    }
}

TEST(BmpReaderTest, RefusesForgedSizesBeforeTakingMemory) {
    std::string bmp = MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    struct Forgery {
        const char* name;
        std::uint32_t width, height;
    };
    // Each forgery overwrites both size fields of the same file, so no earlier case carries over.
    for (const Forgery f : {Forgery{"huge", 65500, 65500},
                            {"zero width", 0, 2},
                            {"INT_MIN height", 2, 0x80000000u},
                            {"negative width", 0xfffffffeu, 2},
                            {"just over the side limit", 16385, 1}}) {
        // Width is at byte 18 and height at byte 22, as checked in the writer test.
        fixtures::PutLE(bmp, 18, f.width, 4);
        fixtures::PutLE(bmp, 22, f.height, 4);
        ImageSink sink;
        ErrorCode reason = ErrorCode::kNone;
        EXPECT_FALSE(DecodeBmp(bmp, sink, reason)) << f.name;
        // The sink stays empty, which shows the refusal came before any pixels were allocated.
        EXPECT_TRUE(sink.image.empty()) << f.name;
    }
}

TEST(BmpReaderTest, PaletteIndicesAndRunsPastTheirLimitsStayInBounds) {
    // Two colours in the table, index 9 used: shows black.
    const std::string bmp =
        MakeBmp({2, 1, 8, false, false, false, BmpSpec::None, {Colour(0xffffff), Colour(0x0000ff)}},
                {9, 1});
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    ASSERT_TRUE(DecodeBmp(bmp, sink, reason));
    // Index 9 is past the two-entry table and shows as opaque black instead of reading beyond it.
    EXPECT_EQ(sink.image.at(0, 0), 0xff000000u);
    EXPECT_EQ(sink.image.at(1, 0), ArgbFromColour(Colour(0x0000ff)));
    // An RLE8 run of 255 pixels in a 3-pixel row, then a delta far beyond the picture.
    std::string rle = MakeBmp({3, 2, 8, false, false, false, BmpSpec::Rle8, {Colour(0x00ff00)}},
                              {0, 0, 0, 0, 0, 0});
    const std::size_t pixels = rle.size() - 10;  // the encoded rows start here
    rle.replace(pixels, std::string::npos, std::string("\xff\x00\x00\x02\xff\xff\x00\x01", 8));
    ASSERT_TRUE(DecodeBmp(rle, sink, reason));
    // The run of 255 fills the bottom row and stops at its end; the delta beyond the picture is
    // ignored, and the decode still succeeds.
    EXPECT_EQ(sink.image.at(2, 1), ArgbFromColour(Colour(0x00ff00)));
}

}  // namespace
}  // namespace marevisk
