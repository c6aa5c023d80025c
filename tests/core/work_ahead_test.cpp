#include "core/work_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace marevisk {
namespace {

// Taken at once, late, or while the helper is at it: the work runs exactly once and its result
// comes back every time.
TEST(WorkAheadTest, TheWorkRunsOnceWhoeverComesFirst) {
    for (int wait_us : {0, 0, 0, 50, 200, 2000}) {
        for (int n = 0; n < 50; ++n) {
            std::atomic<int> runs{0};
            std::string got;
            {
                WorkAhead<std::string> ahead([&] {
                    ++runs;
                    return std::string(1000, 'x') + std::to_string(n);
                });
                std::this_thread::sleep_for(std::chrono::microseconds(wait_us));
                got = ahead.take();
            }
            EXPECT_EQ(runs.load(), 1);
            EXPECT_EQ(got, std::string(1000, 'x') + std::to_string(n));
        }
    }
}

TEST(WorkAheadTest, ATakerWaitsForWorkTheHelperHasBegun) {
    std::atomic<bool> begun{false};
    WorkAhead<int> ahead([&] {
        begun = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 7;
    });
    while (!begun) std::this_thread::yield();
    EXPECT_EQ(ahead.take(), 7);
}

TEST(WorkAheadTest, AFailureReachesTheTaker) {
    WorkAhead<int> ahead([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(ahead.take(), std::runtime_error);
}

// Never taken: the helper still finishes, and the object goes without trouble.
TEST(WorkAheadTest, WorkNeverTakenEndsWithTheObject) {
    std::atomic<int> runs{0};
    {
        WorkAhead<int> ahead([&] { return ++runs; });
    }
    EXPECT_EQ(runs.load(), 1);
}

}  // namespace
}  // namespace marevisk
