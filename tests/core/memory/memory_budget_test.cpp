/*
 * These tests cover how the default memory budget is derived, how memory sizes are parsed, and the
 * refusal that FitsMemoryBudget records and WithRefusedMemory reads back. The BudgetFor cases show
 * the budget is half the smallest nonzero limit, 1 GiB when no limit is known, and never below
 * kLeastMemoryBudget. The refusal is kept per thread and cleared once it is read. MemoryBudgetTest
 * resets the budget to 0 in its destructor, which restores the machine-derived default, so a
 * budget set in one test does not leak into the next.
 */
#include "core/memory/memory_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace marevisk {
namespace {

// These are binary units: sizes below are multiples of 1024.
constexpr std::uint64_t kMiB = 1ull << 20, kGiB = 1ull << 30;

struct BudgetCase {
    const char* name;
    MemoryLimits limits;
    std::uint64_t budget;
};

class BudgetForTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetForTest, IsHalfTheSmallestLimit) {
    EXPECT_EQ(BudgetFor(GetParam().limits), GetParam().budget);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, BudgetForTest,
    ::testing::Values(BudgetCase{"physical", {24 * kGiB, 0, 0}, 12 * kGiB},
                      BudgetCase{"container", {24 * kGiB, 2 * kGiB, 0}, 1 * kGiB},
                      BudgetCase{"container_over_physical", {4 * kGiB, 64 * kGiB, 0}, 2 * kGiB},
                      BudgetCase{"address_limit", {24 * kGiB, 2 * kGiB, 300 * kMiB}, 150 * kMiB},
                      BudgetCase{"nothing_known", {0, 0, 0}, 1 * kGiB},
                      BudgetCase{"never_below_the_least", {0, 0, 1}, kLeastMemoryBudget}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* text;
    std::optional<std::uint64_t> bytes;
};

class ParseMemorySizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ParseMemorySizeTest, ReadsWhatPeopleWrite) {
    EXPECT_EQ(ParseMemorySize(GetParam().text), GetParam().bytes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ParseMemorySizeTest,
    ::testing::Values(
        SizeCase{"1048576", kMiB}, SizeCase{"512M", 512 * kMiB}, SizeCase{"512MB", 512 * kMiB},
        SizeCase{"512mib", 512 * kMiB}, SizeCase{"2G", 2 * kGiB}, SizeCase{"64k", 64 * 1024},
        SizeCase{"1T", 1024 * kGiB}, SizeCase{"100b", 100}, SizeCase{"0", std::nullopt},
        SizeCase{"0M", std::nullopt}, SizeCase{"", std::nullopt}, SizeCase{"M", std::nullopt},
        SizeCase{"-5M", std::nullopt}, SizeCase{"1.5G", std::nullopt},
        SizeCase{"12 M", std::nullopt}, SizeCase{"3X", std::nullopt},
        SizeCase{"1048577T", std::nullopt}, SizeCase{"99999999999999999999999", std::nullopt}));

class MemoryBudgetTest : public ::testing::Test {
  protected:
    ~MemoryBudgetTest() override { SetMemoryBudget(0); }
};

TEST_F(MemoryBudgetTest, ARefusedBlockIsNamedWithTheLimitThatRefusedIt) {
    SetMemoryBudget(64 * kMiB);
    // A request exactly equal to the budget fits.
    EXPECT_TRUE(FitsMemoryBudget(64 * kMiB));
    EXPECT_EQ(WithRefusedMemory(ErrorCode::kTooMuchMemory), Failure(ErrorCode::kTooMuchMemory))
        << "nothing was refused yet";

    EXPECT_FALSE(FitsMemoryBudget(64 * kMiB + 1));
    const Failure over = WithRefusedMemory(ErrorCode::kTooMuchMemory);
    EXPECT_EQ(over.needed, 64 * kMiB + 1);
    EXPECT_EQ(over.allowed, 64 * kMiB);
    // Reading the refusal clears it, so a second read carries no sizes.
    EXPECT_EQ(WithRefusedMemory(ErrorCode::kTooMuchMemory).needed, 0u) << "taken once";

    // A decoder's own ceiling below the budget is the limit named.
    EXPECT_FALSE(FitsMemoryBudget(40 * kMiB, 32 * kMiB));
    EXPECT_EQ(WithRefusedMemory(ErrorCode::kDamaged), Failure(ErrorCode::kDamaged))
        << "another failure carries no sizes";
    // The refusal survived the kDamaged read, so only a kTooMuchMemory read consumes it. The
    // allowed value is the decoder's 32 MiB ceiling, not the 64 MiB budget.
    EXPECT_EQ(WithRefusedMemory(ErrorCode::kTooMuchMemory).allowed, 32 * kMiB);
}

TEST_F(MemoryBudgetTest, EachThreadKeepsItsOwnRefusal) {
    SetMemoryBudget(16 * kMiB);
    ASSERT_FALSE(FitsMemoryBudget(20 * kMiB));
    std::thread other([] {
        EXPECT_FALSE(FitsMemoryBudget(30 * kMiB));
        EXPECT_EQ(WithRefusedMemory(ErrorCode::kTooMuchMemory).needed, 30 * kMiB);
    });
    other.join();
    // The other thread's 30 MiB refusal did not overwrite this thread's 20 MiB one.
    EXPECT_EQ(WithRefusedMemory(ErrorCode::kTooMuchMemory).needed, 20 * kMiB);
}

TEST_F(MemoryBudgetTest, TheDefaultComesFromThisMachine) {
    SetMemoryBudget(0);
    const MemoryLimits here = ReadMemoryLimits();
    EXPECT_GT(here.physical, 0u);
    // The machine-derived default is at most half the physical memory and at least the floor.
    EXPECT_LE(MemoryBudget(), here.physical / 2);
    EXPECT_GE(MemoryBudget(), kLeastMemoryBudget);
    SetMemoryBudget(100 * kMiB);
    EXPECT_EQ(MemoryBudget(), 100 * kMiB);
}

}  // namespace
}  // namespace marevisk
