// PNG files as libpng reads them: every pixel, the sRGB tag, bands of rows reused from a cache
// giving the same file byte for byte, and the failures a caller must see.
#include "codecs/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace marevisk {
namespace {

// Grain and smooth shapes, like a photograph, so that every filtered byte varies.
Image Picture(int w, int h, unsigned seed) {
    Image image(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.row(y)[x] =
                Argb((random() & 0xff0f0f0fu) | std::uint32_t((x * 7 + y * 3) & 0xf0) << 16 |
                     std::uint32_t(y & 0xf0) << 8);
    return image;
}

std::string Write(const Image& image, PngBandCache* cache = nullptr, int threads = 2) {
    std::FILE* f = std::tmpfile();
    EXPECT_FALSE(WritePng(f, image, nullptr, cache, threads).failed());
    std::string bytes(std::size_t(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

struct Read {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra;
    bool srgb = false;
};

// libpng's own reading, with its CRC and zlib checksum checks.
Read ReadWithLibpng(const std::string& bytes) {
    Read r;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return r;
    r.srgb = (image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) == 0;
    image.format = PNG_FORMAT_BGRA;
    r.width = int(image.width), r.height = int(image.height);
    r.bgra.resize(PNG_IMAGE_SIZE(image));
    r.ok = png_image_finish_read(&image, nullptr, r.bgra.data(), 0, nullptr) != 0;
    return r;
}

void ExpectPixels(const Read& read, const Image& image) {
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.width, image.width);
    ASSERT_EQ(read.height, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t want = image.at(x, y).value | 0xff000000u;
            const std::uint8_t* p = &read.bgra[(std::size_t(y) * image.width + x) * 4];
            const std::uint32_t got = std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
            ASSERT_EQ(got, want) << "at " << x << "," << y;
        }
}

struct Size {
    const char* name;
    int width, height;
};
class PngSizes : public testing::TestWithParam<Size> {};

TEST_P(PngSizes, LibpngReadsEveryPixelBack) {
    const Image image = Picture(GetParam().width, GetParam().height, 7);
    const std::string file = Write(image);
    const Read read = ReadWithLibpng(file);
    EXPECT_TRUE(read.srgb);
    ExpectPixels(read, image);
    EXPECT_TRUE(file == Write(image, nullptr, 1)) << "one thread writes the same file";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngSizes,
                         testing::Values(Size{"OnePixel", 1, 1}, Size{"OneColumn", 1, 40},
                                         Size{"OneBand", 5, 16}, Size{"BandAndARow", 9, 17},
                                         Size{"OddWide", 1133, 37},
                                         Size{"FullPlacard", 1132, 1640}),
                         [](const auto& info) { return std::string(info.param.name); });

// With room for no picture, for one version of each band, and for several.
class PngBandCacheRoom : public testing::TestWithParam<std::size_t> {};

TEST_P(PngBandCacheRoom, ReusedBandsGiveTheSameFileByteForByte) {
    PngBandCache cache(GetParam());
    const Image first = Picture(301, 200, 1);
    Image second = first;  // the same but for a line of text in a few bands
    for (int y = 40; y < 60; ++y)
        for (int x = 10; x < 200; ++x) second.row(y)[x] = 0xff102030u;
    const Image third = Picture(301, 200, 2);
    const Image other_size = Picture(300, 200, 1);

    for (const Image* image : std::vector<const Image*>{&first, &second, &second, &third, &first,
                                                        &second, &other_size, &first, &third}) {
        const std::string cached = Write(*image, &cache);
        EXPECT_EQ(cached, Write(*image));
        ExpectPixels(ReadWithLibpng(cached), *image);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, PngBandCacheRoom,
                         testing::Values(std::size_t(1000), std::size_t(301 * 200 * 4),
                                         std::size_t(128) << 20));

TEST(PngBandCache, ThreadsSharingOneCacheWriteWhatEachWouldAlone) {
    PngBandCache cache;
    std::vector<Image> images;
    for (unsigned k = 0; k < 6; ++k) {
        images.push_back(Picture(257, 130, 3));
        for (int x = 0; x < 50; ++x) images.back().row(int(k) * 20)[x] = 0xffffffffu;
    }
    std::vector<std::string> files(images.size());
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < images.size(); ++i)
            threads.emplace_back([&, i] { files[i] = Write(images[i], &cache); });
        for (std::thread& t : threads) t.join();
    }
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(files[i], Write(images[i])) << i;
}

TEST(PngWriter, RefusesWhatItCannotWrite) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    const Failure failure = WritePng(full, Picture(64, 64, 2));
    std::fclose(full);
    EXPECT_EQ(failure.code, ErrorCode::kSystem);
    EXPECT_EQ(failure.system_error, ENOSPC);

    std::FILE* f = std::tmpfile();
    EXPECT_EQ(WritePng(f, Image()).code, ErrorCode::kEmpty);
    struct StopAtOnce : WorkProgress {
        bool cancelled() const override { return true; }
        void report(long long, long long) override {}
    } stop;
    EXPECT_EQ(WritePng(f, Picture(8, 40, 2), &stop).code, ErrorCode::kCancelled);
    // Stopped halfway through a picture whose bands a second thread shares.
    struct StopHalfway : WorkProgress {
        mutable int asked = 0;
        bool cancelled() const override { return ++asked > 40; }
        void report(long long, long long) override {}
    } halfway;
    EXPECT_EQ(WritePng(f, Picture(300, 16 * 100, 2), &halfway).code, ErrorCode::kCancelled);
    std::fclose(f);
}

}  // namespace
}  // namespace marevisk
