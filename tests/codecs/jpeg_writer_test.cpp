// JPEG written a few rows at a time: the same file as written whole, whatever the rows per call,
// a baseline JFIF file; rows that do not fit are refused.
#include "codecs/jpeg_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace marevisk {
namespace {

Image Pattern(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.row(y)[x] = MakeArgb(x * 7, y * 5, (x * y) & 255);
    return image;
}

// The bytes `write` puts into a file in memory.
template <typename Write>
std::string Bytes(Write write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
    write(file);
    std::fclose(file);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

TEST(JpegRowWriterTest, RowsInAnyGroupsGiveTheFileWrittenWhole) {
    const Image image = Pattern(53, 37);
    const std::string whole =
        Bytes([&](std::FILE* f) { EXPECT_FALSE(WriteJpeg(f, image, 92).failed()); });
    ASSERT_GT(whole.size(), 100u);
    EXPECT_EQ(whole.substr(6, 4), "JFIF");
    EXPECT_NE(whole.find("\xff\xc0", 0, 2), std::string::npos) << "baseline frame";
    EXPECT_EQ(whole.find("\xff\xc2", 0, 2), std::string::npos) << "no progressive frame";
    for (const int group : {1, 5, 16, 37}) {
        const std::string rows = Bytes([&](std::FILE* f) {
            JpegRowWriter writer;
            ASSERT_FALSE(writer.start(f, 53, 37, 92).failed());
            for (int y = 0; y < 37; y += group) {
                // Each group as a band of its own, as the renderer hands them over.
                const int n = std::min(group, 37 - y);
                Image band(53, n);
                for (int i = 0; i < n; ++i) std::copy_n(image.row(y + i), 53, band.row(i));
                ASSERT_FALSE(writer.write(band).failed());
            }
            ASSERT_FALSE(writer.finish().failed());
        });
        EXPECT_TRUE(rows == whole) << group;
    }
}

TEST(JpegRowWriterTest, RowsThatDoNotFitAreRefused) {
    Bytes([](std::FILE* f) {
        JpegRowWriter writer;
        EXPECT_EQ(writer.start(f, 0, 5).code, ErrorCode::kEmpty);
    });
    Bytes([](std::FILE* f) {
        JpegRowWriter writer;
        ASSERT_FALSE(writer.start(f, 8, 4).failed());
        EXPECT_EQ(writer.write(Image(9, 2)).code, ErrorCode::kDamaged) << "another width";
        EXPECT_FALSE(writer.write(Image(8, 3)).failed());
        EXPECT_EQ(writer.write(Image(8, 2)).code, ErrorCode::kDamaged) << "past the last row";
        EXPECT_EQ(writer.finish().code, ErrorCode::kDamaged) << "a row is missing";
        EXPECT_FALSE(writer.write(Image(8, 1)).failed());
        EXPECT_FALSE(writer.finish().failed());
    });
}

}  // namespace
}  // namespace marevisk
