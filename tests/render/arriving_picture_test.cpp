// A picture decoded on one thread while others draw from it: a reader waits for the rows it
// needs and then finds them final, and a decode that fails is every reader's failure.
#include "render/arriving_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace marevisk {
namespace {

TEST(ArrivingPictureTest, ReadersFindTheRowsTheyWaitedForFinal) {
    constexpr int kWidth = 64, kHeight = 300;
    ArrivingPicture arriving;
    auto image = std::make_shared<Image>(kWidth, kHeight, 0u);
    std::vector<int> wrong(3, 0);
    std::vector<std::thread> readers;
    for (std::size_t r = 0; r < wrong.size(); ++r)
        readers.emplace_back([&, r] {
            Failure failure;
            const std::shared_ptr<const Image> seen = arriving.image(failure);
            if (!seen || failure.failed()) return void(wrong[r] = -1);
            // Each reader asks for the rows in its own steps, as bands of other heights would.
            const int step = 1 + int(r) * 7;
            for (int end = step; end < kHeight + step; end += step) {
                const int rows = std::min(end, kHeight);
                if (arriving.await(rows).failed()) return void(wrong[r] = -1);
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        wrong[r] += seen->row(y)[x] != Argb(0xff000000u | unsigned(y * 1000 + x));
            }
        });
    arriving.begin(image);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image->row(y)[x] = Argb(0xff000000u | unsigned(y * 1000 + x));
        arriving.arrived(y + 1);
    }
    arriving.end({});
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(wrong, std::vector<int>(3, 0));
    EXPECT_FALSE(arriving.failed());
}

TEST(ArrivingPictureTest, AFailedDecodeIsTheFailureOfEveryReader) {
    struct Case {
        const char* what;
        bool begun;
        int rows_arrived;
    };
    for (const Case c : {Case{"before the image", false, 0}, Case{"half-way", true, 150}}) {
        SCOPED_TRACE(c.what);
        ArrivingPicture arriving;
        Failure waited, asked;
        std::shared_ptr<const Image> got;
        // One reader waits beyond what arrives, one asks for the image.
        std::thread beyond([&] { waited = arriving.await(200); });
        std::thread image([&] { got = arriving.image(asked); });
        if (c.begun) {
            arriving.begin(std::make_shared<Image>(4, 300));
            arriving.arrived(c.rows_arrived);
        }
        EXPECT_FALSE(arriving.failed());
        arriving.end(ErrorCode::kTooMuchMemory);
        beyond.join();
        image.join();
        EXPECT_EQ(waited, Failure(ErrorCode::kTooMuchMemory));
        EXPECT_TRUE(arriving.failed());
        EXPECT_EQ(arriving.await(1), Failure(ErrorCode::kTooMuchMemory)) << "no row may be read";
        if (c.begun) {
            // The image may have been handed out before the failure: its reader then learns of
            // it at its next wait.
            EXPECT_EQ(got == nullptr, asked.failed());
        } else {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(asked, Failure(ErrorCode::kTooMuchMemory));
        }
    }
}

}  // namespace
}  // namespace marevisk
