// Files made to hurt: every one must either show a picture that fits the preview or be refused
// with a reason, quickly, whatever it claims.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "codecs/picture_decoder.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/budget_scope.h"
#include "tests/fixtures/picture_maker.h"

namespace marevisk {
namespace {

using namespace fixtures;

constexpr Argb kFace = 0xfff0f0f0u;

struct Hostile {
    std::string name;
    std::string bytes;
    bool may_show;  // a picture may come out of it; otherwise it must be refused
    ErrorCode reason = ErrorCode::kNone;  // the reason it must be refused with, when it matters
};

// Decodes as the preview does and checks the outcome is sound.
void Check(const Hostile& h) {
    const auto start = std::chrono::steady_clock::now();
    const FittedPicture p = DecodeFitted(h.bytes, 288, 416, kFace);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A guard against a decoder that hangs, not a measure of speed (the benchmarks time the
    // refusals): generous enough that a busy machine never trips it.
    EXPECT_LT(ms, 60000) << h.name;
    if (p.ok()) {
        EXPECT_TRUE(h.may_show) << h.name << " should have been refused";
        EXPECT_GE(p.place.x, 0) << h.name;
        EXPECT_GE(p.place.y, 0) << h.name;
        EXPECT_LE(p.place.right(), 288) << h.name;
        EXPECT_LE(p.place.bottom(), 416) << h.name;
        EXPECT_EQ(p.image.width, p.place.width) << h.name;
    } else {
        EXPECT_TRUE(p.image.empty()) << h.name;
        EXPECT_NE(p.error, ErrorCode::kNone) << h.name;
        if (h.reason != ErrorCode::kNone) {
            EXPECT_EQ(p.error, h.reason) << h.name;
        }
    }
    // The place read from the header alone is never off the canvas (a damaged file's header may
    // claim another size than its pictures have).
    const Rect place = FittedPlace(h.bytes, 288, 416);
    if (!place.empty()) {
        EXPECT_GE(place.x, 0) << h.name;
        EXPECT_GE(place.y, 0) << h.name;
        EXPECT_LE(place.right(), 288) << h.name;
        EXPECT_LE(place.bottom(), 416) << h.name;
    }
}

std::string PatchJpegSize(std::string jpeg, std::uint32_t w, std::uint32_t h) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (std::uint8_t(jpeg[i]) == 0xff && (std::uint8_t(jpeg[i + 1]) & 0xf0) == 0xc0 &&
            std::uint8_t(jpeg[i + 1]) != 0xc4 && std::uint8_t(jpeg[i + 1]) != 0xcc) {
            jpeg[i + 5] = char(h >> 8), jpeg[i + 6] = char(h & 0xff);
            jpeg[i + 7] = char(w >> 8), jpeg[i + 8] = char(w & 0xff);
            break;
        }
    return jpeg;
}

std::string PatchBmp(std::string bmp, std::uint32_t w, std::uint32_t h) {
    PutLE(bmp, 18, w, 4), PutLE(bmp, 22, h, 4);
    return bmp;
}

// Files written by other programs' encoders (tests/fixtures/files/make_modern.sh).
std::string Modern(const char* name) {
    std::ifstream in(std::string(MAREVISK_FIXTURES_MODERN) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PutBE(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char(v >> (24 - 8 * i));
}

// A PNG with another size and interlace method in IHDR, its checksum made good again.
std::string PatchPng(std::string png, std::uint32_t w, std::uint32_t h, int interlace = -1) {
    PutBE(png, 16, w), PutBE(png, 20, h);
    if (interlace >= 0) png[28] = char(interlace);
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
    PutBE(png, 29, std::uint32_t(crc32(0, chunk, 17)));
    return png;
}

// A lossless WebP claiming another size (14 bits each, less one, after the 0x2f signature).
std::string PatchWebpLossless(std::string webp, std::uint32_t w, std::uint32_t h) {
    const std::uint32_t bits = U32LE(webp, 21);
    const std::uint32_t patched =
        (bits & 0xf0000000u) | ((w - 1) & 0x3fff) | ((h - 1) & 0x3fff) << 14;
    PutLE(webp, 21, patched, 4);
    return webp;
}

// A lossy WebP claiming another size (16-bit fields after the 9d 01 2a start code).
std::string PatchWebpLossy(std::string webp, std::uint32_t w, std::uint32_t h) {
    const std::size_t start = webp.find("\x9d\x01\x2a");
    PutLE(webp, start + 3, w, 2), PutLE(webp, start + 5, h, 2);
    return webp;
}

// A HEIF whose primary image's spatial extent (ispe, the last one: heif-enc writes the grid
// after its tile) claims another size.
std::string PatchHeifSize(std::string heif, std::uint32_t w, std::uint32_t h) {
    const std::size_t ispe = heif.rfind("ispe");
    PutBE(heif, ispe + 8, w), PutBE(heif, ispe + 12, h);
    return heif;
}

Image Sample() {
    Image img(24, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) img.row(y)[x] = MakeArgb(x * 10, y * 12, (x * y) & 255);
    return img;
}

std::vector<std::string> ValidFiles() {
    const Image img = Sample();
    std::vector<std::uint32_t> colours, indices;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        colours.push_back(ColourFromArgb(img.pixels[i]).value);
        indices.push_back(std::uint32_t(i % 4)), bytes.push_back(std::uint8_t(i % 4));
    }
    const std::vector<Colour> pal = {Colour(0), Colour(0xffffff), Colour(0x0000ff),
                                     Colour(0x00ff00)};
    return {
        MakeBmp({24, 20, 24}, colours),
        MakeBmp({24, 20, 8, false, false, false, BmpSpec::Rle8, pal}, indices),
        MakeBmp({24, 20, 4, false, false, false, BmpSpec::Rle4, pal}, indices),
        MakeJpeg(img),
        MakeJpeg(img, {true}),
        MakeGif({24, 20, 0, 0, 24, 20, true, 1, pal}, bytes),
        MakePcx8(img, pal, bytes),
        MakePcx1(24, 20, bytes),
        MakeIcon({{MakeIconDib(img, std::vector<bool>(img.pixels.size())), 24, 20, 24}}),
        MakeIcon({{MakePng(img), 24, 20, 32}}, true),
        Modern("png_rgba.png"),
        Modern("png_palette_trns.png"),
        Modern("png_interlaced.png"),
        Modern("png_noise.png"),
        Modern("webp_lossy_alpha.webp"),
        Modern("webp_lossless.webp"),
        Modern("heic_rotated.heic"),
        Modern("avif_alpha.avif"),
    };
}

TEST(HostileFilesTest, ForgedSizesInEveryFormatAreRefused) {
    const Image img = Sample();
    const std::string bmp = MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    const std::string jpeg = MakeJpeg(img), progressive = MakeJpeg(img, {true});
    std::string gif_screen = MakeGif({2, 2, 0, 0, 2, 2, false, -1, {Colour(0)}}, {0, 0, 0, 0});
    PutLE(gif_screen, 6, 65500, 2), PutLE(gif_screen, 8, 65500, 2);
    std::string gif_frame = MakeGif({2, 2, 0, 0, 2, 2, false, -1, {Colour(0)}}, {0, 0, 0, 0});
    const std::size_t desc = gif_frame.find(',');  // the image descriptor
    PutLE(gif_frame, desc + 5, 60000, 2), PutLE(gif_frame, desc + 7, 60000, 2);
    std::string pcx = MakePcx1(8, 8, std::vector<std::uint8_t>(64, 0));
    PutLE(pcx, 8, 65000, 2), PutLE(pcx, 10, 65000, 2);
    std::string icon_dib =
        MakeIcon({{MakeIconDib(img, std::vector<bool>(img.pixels.size())), 24, 20, 24}});
    PutLE(icon_dib, 22 + 4, 60000, 4), PutLE(icon_dib, 22 + 8, 120000, 4);
    std::string icon_png = MakeIcon({{MakePng(img), 24, 20, 32}});
    icon_png[22 + 16] = char(0x7f);  // width in IHDR: 2 billion
    const Hostile cases[] = {
        {"BMP 65500 x 65500", PatchBmp(bmp, 65500, 65500), false},
        {"BMP height INT_MIN", PatchBmp(bmp, 2, 0x80000000u), false},
        {"BMP negative width", PatchBmp(bmp, 0xfffffff0u, 2), false},
        {"BMP zero height", PatchBmp(bmp, 2, 0), false},
        {"JPEG 65500 x 65500", PatchJpegSize(jpeg, 65500, 65500), false},
        {"JPEG zero width", PatchJpegSize(jpeg, 0, 20), false},
        {"progressive JPEG 16000 x 16000", PatchJpegSize(progressive, 16000, 16000), false},
        {"GIF screen 65500 x 65500", gif_screen, false},
        {"GIF frame 60000 x 60000", gif_frame, false},
        {"PCX 65000 x 65000", pcx, false},
        {"icon DIB 60000 x 60000", icon_dib, false},
        {"icon PNG 2 billion wide", icon_png, false},
    };
    for (const Hostile& h : cases) Check(h);
}

TEST(HostileFilesTest, ForgedSizesInTheNewerKindsAreRefusedWithTheirReason) {
    const fixtures::BudgetScope budget(fixtures::kSmallMachineBudget);
    const std::string png = Modern("png_rgb.png"), lossy = Modern("webp_lossy.webp"),
                      lossless = Modern("webp_lossless.webp"), heic = Modern("heic_quadrants.heic"),
                      avif = Modern("avif_quadrants.avif");
    const ErrorCode large = ErrorCode::kTooLarge, memory = ErrorCode::kTooMuchMemory;
    const Hostile cases[] = {
        {"PNG 65500 x 65500", PatchPng(png, 65500, 65500), false, large},
        {"PNG 2 billion wide", PatchPng(png, 0x7fffffff, 20), false, large},
        {"PNG 4 billion wide", PatchPng(png, 0xffffffffu, 20), false, large},
        {"PNG zero height", PatchPng(png, 20, 0), false, ErrorCode::kDamaged},
        // Within the side limit: its passes gather at the shown size, in little memory, and its
        // data ends inside the first pass's first row.
        {"interlaced PNG 16384 x 16384", PatchPng(png, 16384, 16384, 1), false,
         ErrorCode::kDamaged},
        // Row by row it needs little memory; its image data ends inside the first row.
        {"PNG 16384 x 16384 with 20 x 15 data", PatchPng(png, 16384, 16384), false,
         ErrorCode::kDamaged},
        {"PNG unknown interlace method", PatchPng(png, 20, 15, 7), false, ErrorCode::kDamaged},
        {"lossless WebP 16384 x 16384", PatchWebpLossless(lossless, 16384, 16384), false, memory},
        // Decoded at the shown size in little memory; its data is a 20 x 15 picture's.
        {"lossy WebP 16383 x 16383", PatchWebpLossy(lossy, 16383, 16383), false,
         ErrorCode::kDamaged},
        {"HEIC 60000 x 60000", PatchHeifSize(heic, 60000, 60000), false, large},
        {"HEIC 16000 x 16000", PatchHeifSize(heic, 16000, 16000), false, memory},
        {"AVIF 60000 x 60000", PatchHeifSize(avif, 60000, 60000), false, large},
        {"AVIF zero width", PatchHeifSize(avif, 0, 24), false},
    };
    for (const Hostile& h : cases) Check(h);
}

TEST(HostileFilesTest, GarbageAfterTheSignatureIsRefusedAsDamaged) {
    std::string noise;
    unsigned seed = 99;
    for (int i = 0; i < 300; ++i) noise += char((seed = seed * 1103515245u + 12345u) >> 16);
    const std::string ftyp(
        "\0\0\0\x18"
        "ftypheic\0\0\0\0mif1heic",
        24);
    const Hostile cases[] = {
        {"PNG signature, then noise", std::string("\x89PNG\r\n\x1a\n", 8) + noise, false},
        {"PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), false},
        {"RIFF WEBP, then noise", "RIFF\x2c\x01\0\0WEBP" + noise, false},
        {"RIFF WEBP VP8L, then noise", "RIFF\x2c\x01\0\0WEBPVP8L\x20\x01\0\0" + noise, false},
        {"ftyp heic, then noise", ftyp + noise, false},
        {"ftyp heic alone", ftyp, false},
        {"ftyp avif with a meta box of noise",
         std::string("\0\0\0\x14"
                     "ftypavif\0\0\0\0avif\0\0\x01\x2c"
                     "meta",
                     28) +
             noise,
         false},
    };
    for (const Hostile& h : cases) Check(h);
}

TEST(HostileFilesTest, IndicesRunsAndFramesOutOfBoundsStayInBounds) {
    const std::vector<Colour> two = {Colour(0x0000ff), Colour(0x00ff00)};
    // RLE8 data: a run of 255 into a 3-pixel row, an absolute run of 200 pixels, a delta far away.
    std::string rle8 = MakeBmp({3, 3, 8, false, false, false, BmpSpec::Rle8, two},
                               std::vector<std::uint32_t>(9, 9));
    rle8.replace(rle8.size() - 14, std::string::npos,
                 std::string("\xff\x01\x00\x00\x00\xc8", 6) + std::string(200, '\x07') +
                     std::string("\x00\x02\xff\xff\x00\x01", 6));
    std::string rle4 = MakeBmp({3, 3, 4, false, false, false, BmpSpec::Rle4, two},
                               std::vector<std::uint32_t>(9, 1));
    rle4.replace(rle4.size() - 14, std::string::npos,
                 std::string("\xff\x17\x00\x00\x00\xfe", 6) + std::string(127, '\x99'));
    std::string colours_used =
        MakeBmp({2, 1, 8, false, false, false, BmpSpec::None, two}, {200, 1});
    PutLE(colours_used, 14 + 32, 0x7fffffff, 4);  // a colour table "that long"
    const Hostile cases[] = {
        {"palette index past the table",
         MakeBmp({2, 1, 8, false, false, false, BmpSpec::None, two}, {255, 1}), true},
        {"colour count of two billion", colours_used, true},
        {"RLE8 runs past the row", rle8, true},
        {"RLE4 runs past the row", rle4, true},
        {"GIF frame beside the screen",
         MakeGif({10, 10, 2000, 2000, 4, 4, false, -1, two}, std::vector<std::uint8_t>(16, 1)),
         false},
        {"GIF frame half outside",
         MakeGif({10, 10, 8, 8, 4, 4, false, -1, two}, std::vector<std::uint8_t>(16, 1)), true},
        {"GIF index past its colours",
         MakeGif({4, 1, 0, 0, 4, 1, false, -1, two}, {0, 1, 200, 255}), true},
        {"JPEG with 190 scans", MakeJpeg(Sample(), {true, false, false, 0, 90, true}), false},
    };
    for (const Hostile& h : cases) Check(h);
}

TEST(HostileFilesTest, TruncationAtEveryOffsetShowsWhatDecodedOrIsRefused) {
    for (const std::string& file : ValidFiles())
        for (std::size_t cut = 0; cut < file.size(); cut += 1 + file.size() / 400)
            Check({"format " + std::to_string(int(std::uint8_t(file[0]))) + " cut at " +
                       std::to_string(cut),
                   file.substr(0, cut), true});
}

TEST(HostileFilesTest, FlippedBytesNeverBreakTheDecoders) {
    unsigned seed = 12345;
    for (const std::string& file : ValidFiles())
        for (int round = 0; round < 150; ++round) {
            std::string bad = file;
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1103515245u + 12345u;
                bad[(seed >> 8) % bad.size()] ^= char(1u << ((seed >> 4) & 7));
            }
            Check({"flipped bytes, round " + std::to_string(round), bad, true});
        }
}

}  // namespace
}  // namespace marevisk
