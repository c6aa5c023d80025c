// Every decoder gives one of three verdicts, in the same way: whole, rows missing (with why), or
// refused. Files cut short, cut inside their headers, lacking only their end marker, or with a bad
// checksum, made from the independent encoders' fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "codecs/image_sink.h"
#include "codecs/picture_decoder.h"

namespace marevisk {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
// The three folders come from build-time macros: classic fixtures, modern ones, and hand-made
// damaged files.
std::string Classic(const std::string& name) {
    return Read(std::string(MAREVISK_FIXTURES) + "/classic/" + name);
}
std::string Modern(const std::string& name) {
    return Read(std::string(MAREVISK_FIXTURES_MODERN) + "/" + name);
}
std::string Upright(const std::string& name) {
    return Read(std::string(MAREVISK_FIXTURES_UPRIGHT) + "/" + name);
}

// The first `percent` of the file.
std::string Cut(const std::string& bytes, int percent) {
    // The size is multiplied before dividing: a 1000-byte file cut at 49% keeps 490 bytes.
    return bytes.substr(0, bytes.size() * std::size_t(percent) / 100);
}
// Without its last `n` bytes.
std::string Drop(const std::string& bytes, std::size_t n) {
    // Used with a format's closing bytes: 12 for a PNG end chunk with no data, 2 for a JPEG end
    // marker, 1 for a GIF trailer.
    return bytes.substr(0, bytes.size() - n);
}

// With the bytes from `percent` of the way on overwritten by `with`, repeated for `length`.
std::string Spoil(std::string bytes, int percent, const std::string& with, std::size_t length) {
    // `with` repeats cyclically; writing stops at the end of the file, so a spoil near the end is
    // shorter than `length`.
    const std::size_t at = bytes.size() * std::size_t(percent) / 100;
    for (std::size_t i = 0; i < length && at + i < bytes.size(); ++i)
        bytes[at + i] = with[i % with.size()];
    return bytes;
}

enum class Verdict { kWhole, kRowsMissing, kRefused };

const char* Name(Verdict v) {
    return v == Verdict::kWhole ? "whole" : v == Verdict::kRowsMissing ? "rows missing" : "refused";
}

// One input with the verdict every decoding path must give it.
struct Case {
    const char* name;
    std::string bytes;
    Verdict verdict;
    // The ErrorCode expected alongside the verdict; it stays kNone only for whole.
    ErrorCode why = ErrorCode::kNone;  // with rows missing or refused
};

TEST(DamageVerdictTest, EveryDecoderSaysWholeRowsMissingOrRefusedTheSameWay) {
    const std::string png = Modern("png_noise.png"),
                      interlaced = Modern("png_noise_interlaced.png"),
                      lossy = Modern("webp_lossy_steps.webp"),
                      lossless = Modern("webp_lossless_steps.webp"),
                      progressive = Modern("jpeg_progressive_steps.jpg"),
                      jpeg = Classic("flat_800x600.jpg"), gif = Classic("flat_300x225.gif"),
                      bmp = Classic("os2_core_24bit.bmp"), pcx = Classic("version5.pcx"),
                      heic = Modern("heic_quadrants.heic");
    // kCutOff means the data ran out; kDamaged means the data was there but wrong.
    const ErrorCode cut = ErrorCode::kCutOff, damaged = ErrorCode::kDamaged;
    const Verdict whole = Verdict::kWhole, missing = Verdict::kRowsMissing,
                  refused = Verdict::kRefused;
    // Each format is tried whole, cut at points before and after its first rows, cut inside its
    // header and without its closing bytes; missing closing bytes alone still count as whole.
    const Case cases[] = {
        {"PNG", png, whole},
        {"PNG cut at 10%", Cut(png, 10), missing, cut},
        {"PNG cut at 49%", Cut(png, 49), missing, cut},
        {"PNG cut inside its header", png.substr(0, 30), refused, cut},
        {"PNG without its end chunk", Drop(png, 12), whole},
        {"PNG with nothing after its last row", Upright("no_iend.png"), whole},
        {"PNG with a bad checksum in a text chunk", Upright("bad_text_crc.png"), whole},
        {"PNG with a bad checksum on its pixel data", Upright("bad_idat_crc.png"), missing,
         damaged},
        {"interlaced PNG cut at 49%", Cut(interlaced, 49), missing, cut},
        {"interlaced PNG cut at 10%", Cut(interlaced, 10), missing, cut},
        {"JPEG", jpeg, whole},
        {"JPEG cut at 10%", Cut(jpeg, 10), missing, cut},
        {"JPEG cut at 49%", Cut(jpeg, 49), missing, cut},
        {"JPEG without its end marker", Drop(jpeg, 2), whole},
        {"JPEG with an end marker inside its data", Spoil(jpeg, 60, "\xff\xd9", 2), missing,
         damaged},
        {"JPEG cut inside its header", jpeg.substr(0, 100), refused, cut},
        {"progressive JPEG cut at 49%", Cut(progressive, 49), missing, cut},
        {"progressive JPEG without its end marker", Drop(progressive, 2), whole},
        {"lossy WebP cut before its first row", Cut(lossy, 10), refused, cut},
        {"lossy WebP cut at 75%", Cut(lossy, 75), missing, cut},
        {"lossy WebP cut at 49%", Cut(lossy, 49), missing, cut},
        {"lossless WebP cut at 49%", Cut(lossless, 49), missing, cut},
        // libwebp decodes noise in the coded data as pixels without a word: whole, as far as
        // anything can tell.
        {"lossless WebP with noise from 60%", Spoil(lossless, 60, "\x5a\x13\xc4\x07", 64), whole},
        {"lossy WebP cut inside its header", lossy.substr(0, 20), refused, cut},
        {"GIF", gif, whole},
        {"GIF cut at 90%", Cut(gif, 90), missing, cut},
        {"GIF without its trailer", Drop(gif, 1), whole},
        {"BMP", bmp, whole},
        {"BMP cut at 49%", Cut(bmp, 49), missing, cut},
        {"PCX cut at 49%", Cut(pcx, 49), missing, cut},
        {"HEIC cut at 49%", Cut(heic, 49), refused, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        ImageSink sink;
        ErrorCode error = ErrorCode::kNone;
        const bool shown = DecodePicture(c.bytes, sink, error);
        // Refused when nothing is shown; otherwise any ErrorCode other than kNone means some rows
        // are missing.
        const Verdict got = !shown                      ? Verdict::kRefused
                            : error == ErrorCode::kNone ? Verdict::kWhole
                                                        : Verdict::kRowsMissing;
        EXPECT_STREQ(Name(got), Name(c.verdict));
        // Compared as int so that a mismatch prints the code's number.
        EXPECT_EQ(int(error), int(c.why));
        // The preview's path gives the same verdict.
        const FittedPicture fitted = DecodeFitted(c.bytes, 300, 300, MakeArgb(240, 240, 240));
        EXPECT_EQ(fitted.ok(), c.verdict != Verdict::kRefused);
        // A fitted picture keeps its reason in damage when shown and in error when refused; either
        // way it must match the direct decode's.
        EXPECT_EQ(int(fitted.ok() ? fitted.damage : fitted.error), int(c.why));
        EXPECT_EQ(fitted.image.empty(), c.verdict == Verdict::kRefused);
    }
}

}  // namespace
}  // namespace marevisk
