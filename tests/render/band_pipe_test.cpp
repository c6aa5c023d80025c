// Two stages over bands on two threads: every band reaches the second stage in order and a failure
// on either side stops both.
#include "render/band_pipe.h"

#include <gtest/gtest.h>

#include <vector>

namespace marevisk {
namespace {

// Hands `count` bands of 3 rows, each filled with its number, and notes what the taker said.
struct Producer {
    explicit Producer(int n) : count(n) {}
    int count;
    int given = 0;
    Failure stopped_by;
    Failure operator()(const BandTaker& take) {
        Image band;
        for (int i = 0; i < count; ++i) {
            band = Image(4, 3, Argb(std::uint32_t(i)));
            ++given;
            if (const Failure f = take(band, i * 3); f.failed()) return stopped_by = f;
        }
        return {};
    }
};

TEST(BandPipeTest, EveryBandArrivesInOrder) {
    for (const std::size_t most_waiting : {std::size_t(0), std::size_t(48), std::size_t(500)}) {
        Producer producer(40);
        std::vector<int> tops;
        bool right_pixels = true;
        const Failure f = PipeBands(
            std::ref(producer),
            [&](Image& band, int top) {
                tops.push_back(top);
                right_pixels = right_pixels && band.at(3, 2) == Argb(std::uint32_t(top / 3));
                return Failure();
            },
            most_waiting);
        EXPECT_FALSE(f.failed());
        ASSERT_EQ(tops.size(), 40u) << most_waiting;
        for (int i = 0; i < 40; ++i) EXPECT_EQ(tops[std::size_t(i)], i * 3);
        EXPECT_TRUE(right_pixels);
    }
}

TEST(BandPipeTest, AFailureOnEitherSideStopsBothAndIsReturned) {
    // The consumer refuses the fifth band: the producer, kept at most two bands ahead, hears of
    // it and stops early.
    Producer producer(1000);
    int consumed = 0;
    Failure f = PipeBands(
        std::ref(producer),
        [&](Image&, int top) {
            ++consumed;
            return top == 12 ? Failure(ErrorCode::kSystem, 28) : Failure();
        },
        0);
    EXPECT_EQ(f, Failure(ErrorCode::kSystem, 28));
    EXPECT_EQ(consumed, 5);
    EXPECT_EQ(producer.stopped_by, Failure(ErrorCode::kSystem, 28));
    EXPECT_LT(producer.given, 1000);
    // The producer fails: its failure is returned and the consumer gets nothing after it.
    consumed = 0;
    f = PipeBands(
        [](const BandTaker& take) {
            Image band(2, 2);
            // The band is taken; then the work says it was cancelled whatever taking said.
            static_cast<void>(take(band, 0));
            return Failure(ErrorCode::kCancelled);
        },
        [&](Image&, int) {
            ++consumed;
            return Failure();
        });
    EXPECT_EQ(f, Failure(ErrorCode::kCancelled));
    EXPECT_LE(consumed, 1);
}

}  // namespace
}  // namespace marevisk
