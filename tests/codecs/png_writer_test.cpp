// PNG files as libpng reads them: every pixel, the sRGB tag, bands of rows reused from a cache
// giving the same file byte for byte, and the failures a caller must see.
#include "codecs/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace marevisk {
namespace {

// Grain and smooth shapes, like a photograph, so that every filtered byte varies.
Image Picture(int w, int h, unsigned seed) {
    // Alpha and the low nibbles of each channel are random, the high nibble of the byte at bits 16
    // to 23 follows x and y, and the high nibble of the byte at bits 8 to 15 follows y.
    Image image(w, h);
    // A fixed seed makes each picture the same on every call, so two writes can be compared byte
    // for byte.
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.row(y)[x] =
                Argb((random() & 0xff0f0f0fu) | std::uint32_t((x * 7 + y * 3) & 0xf0) << 16 |
                     std::uint32_t(y & 0xf0) << 8);
    return image;
}

// Everything written to `f`, which is closed.
std::string Contents(std::FILE* f) {
    // Flushes first so that ftell at the end covers every byte written through the stream.
    std::fflush(f);
    std::fseek(f, 0, SEEK_END);
    std::string bytes(std::size_t(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    // The stream is closed here, so the caller must not use `f` afterwards.
    std::fclose(f);
    return bytes;
}

std::string Write(const Image& image, PngBandCache* cache = nullptr, int threads = 2) {
    std::FILE* f = std::tmpfile();
    // No progress watcher. With the default arguments the picture is written uncached by two
    // threads, and this output is the reference the other tests compare against.
    EXPECT_FALSE(WritePng(f, image, nullptr, cache, threads).failed());
    return Contents(f);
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
    // Read from the header before finishing. The flag is set only when the file declares a colour
    // space other than sRGB.
    r.srgb = (image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) == 0;
    // With this byte order p[0] is blue and p[3] is alpha, as ExpectPixels assumes.
    image.format = PNG_FORMAT_BGRA;
    r.width = int(image.width), r.height = int(image.height);
    r.bgra.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means the rows are packed one after another. Any checksum or decompression
    // error makes this return zero.
    r.ok = png_image_finish_read(&image, nullptr, r.bgra.data(), 0, nullptr) != 0;
    return r;
}

void ExpectPixels(const Read& read, const Image& image) {
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.width, image.width);
    ASSERT_EQ(read.height, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The source alpha is random, but the written file is expected to be fully opaque, so
            // only the colour must survive.
            const std::uint32_t want = image.at(x, y).value | 0xff000000u;
            const std::uint8_t* p = &read.bgra[(std::size_t(y) * image.width + x) * 4];
            // Reassembles the pixel as alpha, red, green, blue from high byte to low so it can be
            // compared with an Argb value.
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
    // The output must not depend on the thread count.
    EXPECT_TRUE(file == Write(image, nullptr, 1)) << "one thread writes the same file";
}

// Sizes around the 16-row band: exactly one band, one band and one row, single pixels and columns,
// an odd width, and a full placard.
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
    // Rows 40 to 59 fall in the bands of rows 32 to 47 and 48 to 63, so only those two bands
    // differ from `first`.
    Image second = first;  // the same but for a line of text in a few bands
    for (int y = 40; y < 60; ++y)
        for (int x = 10; x < 200; ++x) second.row(y)[x] = 0xff102030u;
    const Image third = Picture(301, 200, 2);
    const Image other_size = Picture(300, 200, 1);

    // Repeats, a different picture and a width one pixel smaller are mixed so that stale or
    // wrongly matched bands would change the bytes.
    for (const Image* image : std::vector<const Image*>{&first, &second, &second, &third, &first,
                                                        &second, &other_size, &first, &third}) {
        const std::string cached = Write(*image, &cache);
        // Each cached write must equal an uncached write of the same picture, however much room
        // the cache has.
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
        // Every picture starts from the same seed. They differ only in a 50-pixel white run on row
        // k * 20, so most bands are shared between threads using the cache at the same time.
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
    // Writes to /dev/full fail with ENOSPC.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Unbuffered, so the first write fails inside WritePng rather than being held back until
    // fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    const Failure failure = WritePng(full, Picture(64, 64, 2));
    std::fclose(full);
    EXPECT_EQ(failure.code, ErrorCode::kSystem);
    EXPECT_EQ(failure.system_error, ENOSPC);

    std::FILE* f = std::tmpfile();
    // A default Image has nothing to write and is refused with kEmpty. The same file is then
    // reused for the cancelled writes, and its contents are never read.
    EXPECT_EQ(WritePng(f, Image()).code, ErrorCode::kEmpty);
    struct StopAtOnce : WorkProgress {
        bool cancelled() const override { return true; }
        void report(long long, long long) override {}
    } stop;
    EXPECT_EQ(WritePng(f, Picture(8, 40, 2), &stop).code, ErrorCode::kCancelled);
    // Stopped halfway through a picture whose bands a second thread shares.
    struct StopHalfway : WorkProgress {
        mutable int asked = 0;
        // The 41st question is answered yes. That comes partway through the 100 bands of a 300 x
        // 1600 picture.
        bool cancelled() const override { return ++asked > 40; }
        void report(long long, long long) override {}
    } halfway;
    EXPECT_EQ(WritePng(f, Picture(300, 16 * 100, 2), &halfway).code, ErrorCode::kCancelled);
    std::fclose(f);
}

// Rows handed over the way a renderer drawing in bands hands them: `sizes` rows at a time (the
// list repeating; 0 for all that are left), each lot in a buffer of its own that is scribbled over
// and freed as soon as the writer has it, so the writer cannot keep pointing at rows it was given.
std::string WriteInLots(const Image& image, const std::vector<int>& sizes, int threads,
                        PngBandCache* cache = nullptr) {
    std::FILE* f = std::tmpfile();
    PngRowWriter writer;
    EXPECT_FALSE(writer.start(f, image.width, image.height, cache, threads).failed());
    Image buffer;
    for (int y = 0, k = 0; y < image.height; ++k) {
        const int want = sizes[std::size_t(k) % sizes.size()];
        // For sizes {7} and height 50 the lots are seven of 7 rows and then one of 1. A 0 takes
        // every row that is left.
        const int n = want == 0 ? image.height - y : std::min(want, image.height - y);
        buffer = Image(image.width, n);
        // A single copy_n works because the lot's rows are contiguous in `pixels`.
        std::copy_n(image.row(y), std::size_t(image.width) * std::size_t(n), buffer.row(0));
        EXPECT_FALSE(writer.write(buffer).failed()) << "rows from " << y;
        // Overwrites the lot once it has been handed over. Any row the writer still pointed at
        // would show up as wrong bytes.
        std::fill(buffer.pixels.begin(), buffer.pixels.end(), Argb(0xff00ff00u));
        y += n;
    }
    EXPECT_FALSE(writer.finish().failed());
    return Contents(f);
}

struct Feed {
    const char* name;
    int width, height;
    std::vector<int> sizes;  // rows per write, repeating; 0: all that are left
    int threads;
    bool cached;
};
class PngRowFeeds : public testing::TestWithParam<Feed> {};

// Each picture twice through the writer, the second time with a line of text drawn over a few
// bands, so that with a cache some bands come from it and some do not.
TEST_P(PngRowFeeds, WriteTheFileWritePngWrites) {
    const Feed& feed = GetParam();
    const Image first = Picture(feed.width, feed.height, 11);
    Image second = first;
    // The band of overwritten rows is clipped to the picture, so short pictures still work.
    for (int y = feed.height / 3; y < std::min(feed.height, feed.height / 3 + 20); ++y)
        for (int x = 0; x < std::min(feed.width, 90); ++x) second.row(y)[x] = 0xff203040u;
    PngBandCache cache;
    // The second pass differs in a few bands, and the third repeats the first, so a cache serves
    // some bands and must rebuild others.
    for (const Image* image : std::vector<const Image*>{&first, &second, &first}) {
        const std::string file =
            WriteInLots(*image, feed.sizes, feed.threads, feed.cached ? &cache : nullptr);
        EXPECT_TRUE(file == Write(*image)) << "the same bytes as WritePng";
        const Read read = ReadWithLibpng(file);
        EXPECT_TRUE(read.srgb);
        ExpectPixels(read, *image);
    }
}

// Pictures under 8 bands take one thread whatever is asked; from 8 bands the second thread
// shares them, with the last band its own (an even count of bands) or not.
INSTANTIATE_TEST_SUITE_P(
    PngRowWriter, PngRowFeeds,
    testing::Values(Feed{"OnePixel", 1, 1, {1}, 2, false},
                    Feed{"OneColumnRowByRow", 1, 40, {1}, 1, true},
                    Feed{"SmallInSevens", 37, 50, {7}, 2, false},
                    Feed{"RowByRowTwoThreads", 301, 200, {1}, 2, false},
                    Feed{"RowByRowCached", 301, 200, {1}, 2, true},
                    Feed{"SevensTwoThreads", 301, 200, {7}, 2, false},
                    Feed{"SevensOneThreadCached", 301, 200, {7}, 1, true},
                    Feed{"ThirtyTwosLastBandOneRow", 1133, 129, {32}, 2, false},
                    Feed{"HundredsLastBandHelpers", 90, 160, {100}, 2, true},
                    Feed{"MixedLots", 120, 300, {3, 29, 1, 64, 16}, 2, false},
                    Feed{"MixedLotsOneThread", 120, 300, {3, 29, 1, 64, 16}, 1, false},
                    Feed{"BandsOfSixteen", 64, 250, {16}, 2, true},
                    Feed{"WholePicture", 513, 177, {0}, 2, false},
                    Feed{"WholePictureCached", 513, 177, {0}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngRowWriter, RefusesRowsThatDoNotFitAndStillTakesTheRest) {
    const Image image = Picture(50, 140, 4);
    std::FILE* f = std::tmpfile();
    PngRowWriter writer;
    // Writing or finishing before start is refused.
    EXPECT_EQ(writer.write(image, 0, 1).code, ErrorCode::kDamaged) << "before start";
    EXPECT_EQ(writer.finish().code, ErrorCode::kDamaged) << "before start";
    ASSERT_FALSE(writer.start(f, 50, 140).failed());
    EXPECT_EQ(writer.start(f, 50, 140).code, ErrorCode::kDamaged) << "started twice";
    ASSERT_FALSE(writer.write(image, 0, 23).failed());

    const Image wide = Picture(51, 140, 4), narrow = Picture(49, 140, 4);
    struct Bad {
        const char* what;
        const Image& rows;
        int first, count;
    };
    // Each lot is wrong in width, in its row range or in its count. Each must be refused while the
    // writer keeps waiting for row 23.
    for (const Bad& bad :
         {Bad{"wider rows", wide, 23, 5}, Bad{"narrower rows", narrow, 23, 5},
          Bad{"past the height", image, 0, 140}, Bad{"one row too many", image, 23, 118},
          Bad{"rows outside the image", image, 130, 20},
          Bad{"a row before the image", image, -1, 3}, Bad{"a negative count", image, 23, -1}}) {
        // write(rows, first, count) hands over `count` rows of `rows` starting at row `first`.
        EXPECT_EQ(writer.write(bad.rows, bad.first, bad.count).code, ErrorCode::kDamaged)
            << bad.what;
    }
    ASSERT_FALSE(writer.write(image, 23, 100).failed());
    // Only 23 + 100 = 123 of the 140 rows have arrived.
    EXPECT_EQ(writer.finish().code, ErrorCode::kDamaged) << "17 rows missing";
    ASSERT_FALSE(writer.write(image, 123, 17).failed());
    EXPECT_EQ(writer.write(image, 0, 1).code, ErrorCode::kDamaged) << "after the last row";
    ASSERT_FALSE(writer.finish().failed());
    EXPECT_EQ(writer.finish().code, ErrorCode::kDamaged) << "finished twice";
    EXPECT_EQ(writer.write(image, 0, 1).code, ErrorCode::kDamaged) << "after finish";
    // Refused calls leave nothing in the file, so it matches what WritePng writes for the same
    // picture.
    EXPECT_TRUE(Contents(f) == Write(image));

    PngRowWriter empty;
    EXPECT_EQ(empty.start(std::tmpfile(), 0, 10).code, ErrorCode::kEmpty);
    // Once a writer has failed, later calls return that same failure.
    EXPECT_EQ(empty.write(image, 0, 1).code, ErrorCode::kEmpty) << "the failure stays";
}

TEST(PngRowWriter, AFileThatRefusesTheBytesFailsEveryLaterCall) {
    const Image image = Picture(400, 300, 5);
    for (const int threads : {1, 2}) {
        std::FILE* full = std::fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        // The head fits in the file's buffer: the refusal comes while rows are written.
        std::setvbuf(full, nullptr, _IOFBF, 4096);
        PngRowWriter writer;
        ASSERT_FALSE(writer.start(full, 400, 300, nullptr, threads).failed());
        Failure failure;
        // Ten rows at a time until a write fails.
        for (int y = 0; y < 300 && !failure.failed(); y += 10) failure = writer.write(image, y, 10);
        EXPECT_EQ(failure, Failure(ErrorCode::kSystem, ENOSPC)) << threads;
        // The failure sticks: later writes and finish return the same code and the same system
        // error.
        EXPECT_EQ(writer.write(image, 0, 1), failure);
        EXPECT_EQ(writer.finish(), failure);
        std::fclose(full);
    }
}

// Asks to stop once `stop_at` bands are done; keeps what it heard.
struct Watcher : WorkProgress {
    // Answers yes on the call after `stop_at` questions. `asked` is mutable because cancelled() is
    // const.
    explicit Watcher(int stop_at) : stop_at(stop_at) {}
    int stop_at;
    mutable int asked = 0;
    std::vector<std::pair<long long, long long>> heard;
    bool cancelled() const override { return ++asked > stop_at; }
    void report(long long done, long long total) override { heard.emplace_back(done, total); }
};

TEST(PngRowWriter, ReportsRowsDoneAndStopsBetweenBandsWhenAsked) {
    // 330 = 20 * 16 + 10.
    const Image image = Picture(200, 330, 6);  // 21 bands, the last of 10 rows
    {
        Watcher watcher(1000);
        std::FILE* f = std::tmpfile();
        PngRowWriter writer;
        ASSERT_FALSE(writer.start(f, 200, 330, nullptr, 2, &watcher).failed());
        // Lots of 11 rows do not line up with the 16-row bands, so the check counts bands rather
        // than calls.
        for (int y = 0; y < 330; y += 11) ASSERT_FALSE(writer.write(image, y, 11).failed());
        ASSERT_FALSE(writer.finish().failed());
        EXPECT_TRUE(Contents(f) == Write(image));
        EXPECT_EQ(watcher.asked, 21) << "once a band";
        ASSERT_FALSE(watcher.heard.empty());
        EXPECT_TRUE(std::is_sorted(watcher.heard.begin(), watcher.heard.end()));
        // Every report gives the full height as its total, and the counts of rows done never go
        // down.
        for (const auto& [done, total] : watcher.heard) EXPECT_EQ(total, 330);
        EXPECT_EQ(watcher.heard.back().first, 330);
    }
    for (const int threads : {1, 2}) {
        // The 11th question is asked when band 11 (rows 160 to 175) is done, and it returns true.
        Watcher watcher(10);
        std::FILE* f = std::tmpfile();
        PngRowWriter writer;
        ASSERT_FALSE(writer.start(f, 200, 330, nullptr, threads, &watcher).failed());
        Failure failure;
        int y = 0;
        // `y` advances even after the failing write. The lot that starts at 175 fails, so the loop
        // leaves with y = 182.
        for (; y < 330 && !failure.failed(); y += 7) failure = writer.write(image, y, 7);
        EXPECT_EQ(failure.code, ErrorCode::kCancelled) << threads;
        EXPECT_EQ(y, 182) << "stopped in the lot that completes the 11th band (rows 175 to 181)";
        EXPECT_EQ(writer.write(image, y, 7).code, ErrorCode::kCancelled);
        EXPECT_EQ(writer.finish().code, ErrorCode::kCancelled);
        // No more than 11 bands' worth of rows, 176, may be reported as done.
        EXPECT_LE(watcher.heard.back().first, 11 * 16);
        // A cancelled file must not be readable as a PNG.
        EXPECT_FALSE(ReadWithLibpng(Contents(f)).ok);
    }
}

// A writer dropped before finish, at every kind of moment: its thread stops, and the unfinished
// file is nothing a reader takes.
TEST(PngRowWriter, DroppedBeforeFinishStopsCleanly) {
    const Image image = Picture(300, 400, 8);
    // Counts from none to every row, including exact band ends (16, 32, 48) and one past a band
    // (33). Without finish, even all 400 rows do not make a readable file.
    for (const int rows : {0, 5, 16, 32, 33, 48, 200, 399, 400}) {
        std::FILE* f = std::tmpfile();
        {
            PngRowWriter writer;
            ASSERT_FALSE(writer.start(f, 300, 400).failed());
            ASSERT_FALSE(writer.write(image, 0, rows).failed());
        }
        EXPECT_FALSE(ReadWithLibpng(Contents(f)).ok) << rows;
    }
    // And after a failure.
    Watcher watcher(2);
    std::FILE* f = std::tmpfile();
    {
        PngRowWriter writer;
        ASSERT_FALSE(writer.start(f, 300, 400, nullptr, 2, &watcher).failed());
        // With no count given, the whole picture is handed over at once; it is stopped on the
        // third question.
        EXPECT_EQ(writer.write(image).code, ErrorCode::kCancelled);
    }
    // Closed directly because the unfinished file is not read back.
    std::fclose(f);
}

TEST(PngRowWriter, WritersSharingOneCacheWriteWhatEachWouldAlone) {
    PngBandCache cache;
    std::vector<Image> images;
    for (unsigned k = 0; k < 4; ++k) {
        images.push_back(Picture(257, 150, 3));
        for (int x = 0; x < 50; ++x) images.back().row(int(k) * 30)[x] = 0xffffffffu;
    }
    std::vector<std::string> files(images.size());
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < images.size(); ++i)
            threads.emplace_back([&, i] {
                // Writers alternate between one and two threads and take lots of 5 and 12 rows
                // while sharing the cache.
                files[i] = WriteInLots(images[i], {5, 12}, int(i % 2) + 1, &cache);
            });
        for (std::thread& t : threads) t.join();
    }
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_TRUE(files[i] == Write(images[i])) << i;
}

}  // namespace
}  // namespace marevisk
