// Which shard of a batch a run makes: from --shard, MAREVISK_SHARD, a Slurm job array or a
// Kubernetes Indexed Job, and which rows each shard has.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/cli/shard.h"

namespace marevisk::cli {
namespace {

// For counts 1, 2, 3 and 7, every row from 1 to 50 must belong to exactly one shard.
TEST(ShardTest, TheShardsOfACountHaveEveryRowOnce) {
    for (int count : {1, 2, 3, 7}) {
        for (int row = 1; row <= 50; ++row) {
            int owners = 0;
            for (int k = 1; k <= count; ++k) owners += Shard{k, count}.has(row);
            EXPECT_EQ(owners, 1) << row << " of " << count;
        }
    }
    // Shard 2 of 3 has rows 2 and 5 but not row 3. Row r goes to shard ((r - 1) mod 3) + 1, so row
    // 5 gives 4 mod 3 = 1, which is shard 2.
    EXPECT_TRUE((Shard{2, 3}.has(2) && Shard{2, 3}.has(5) && !Shard{2, 3}.has(3)));
}

TEST(ShardTest, ParsesKOfN) {
    // Only "K/N" with 1 ≤ K ≤ N is accepted: no space, sign or trailing text. A count of 1000001
    // is refused.
    const std::pair<const char*, std::optional<Shard>> cases[] = {
        {"1/1", Shard{1, 1}},   {"2/3", Shard{2, 3}},   {"3/3", Shard{3, 3}},
        {"0/3", std::nullopt},  {"4/3", std::nullopt},  {"1/0", std::nullopt},
        {"2", std::nullopt},    {"/3", std::nullopt},   {"1/3x", std::nullopt},
        {" 1/3", std::nullopt}, {"-1/3", std::nullopt}, {"1/1000001", std::nullopt},
    };
    for (const auto& [text, shard] : cases) EXPECT_EQ(ParseShard(text), shard) << text;
}

// `shard` is the expected choice, and `bad` is the variable the choice must name as wrong, or
// empty.
struct Case {
    const char* what;
    std::optional<Shard> option;
    int count;  // --shard-count
    std::map<std::string, std::string> variables;
    std::optional<Shard> shard;
    std::string bad;  // the variable named as wrong
};

TEST(ShardTest, TheOptionThenTheVariablesOfEachScheduler) {
    // For Slurm, the shard is (ID - MIN) / STEP + 1, so ID 18 with MIN 10 and STEP 4 gives 8 / 4 +
    // 1 = 3. A Kubernetes index counts from 0, so index 4 of 5 is shard 5. An index with no
    // `--shard-count` is ignored without being named.
    const Case cases[] = {
        {"nothing: every row", std::nullopt, 0, {}, std::nullopt, ""},
        {"the option first", Shard{2, 3}, 0, {{"MAREVISK_SHARD", "1/2"}}, Shard{2, 3}, ""},
        {"MAREVISK_SHARD", std::nullopt, 0, {{"MAREVISK_SHARD", "2/4"}}, Shard{2, 4}, ""},
        {"MAREVISK_SHARD before Slurm",
         std::nullopt,
         0,
         {{"MAREVISK_SHARD", "1/2"}, {"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         Shard{1, 2},
         ""},
        {"a wrong MAREVISK_SHARD",
         std::nullopt,
         0,
         {{"MAREVISK_SHARD", "5/4"}},
         std::nullopt,
         "MAREVISK_SHARD"},
        {"Slurm --array=0-3",
         std::nullopt,
         0,
         {{"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         Shard{3, 4},
         ""},
        {"Slurm --array=1-5",
         std::nullopt,
         0,
         {{"SLURM_ARRAY_TASK_ID", "1"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_COUNT", "5"}},
         Shard{1, 5},
         ""},
        {"Slurm --array=10-18:4",
         std::nullopt,
         0,
         {{"SLURM_ARRAY_TASK_ID", "18"},
          {"SLURM_ARRAY_TASK_MIN", "10"},
          {"SLURM_ARRAY_TASK_STEP", "4"},
          {"SLURM_ARRAY_TASK_COUNT", "3"}},
         Shard{3, 3},
         ""},
        {"Slurm without a count",
         std::nullopt,
         0,
         {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_MIN", "0"}},
         std::nullopt,
         "SLURM_ARRAY_TASK_COUNT"},
        {"Slurm's task past the count",
         std::nullopt,
         0,
         {{"SLURM_ARRAY_TASK_ID", "9"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         std::nullopt,
         "SLURM_ARRAY_TASK_ID"},
        {"Kubernetes", std::nullopt, 5, {{"JOB_COMPLETION_INDEX", "0"}}, Shard{1, 5}, ""},
        {"Kubernetes, last", std::nullopt, 5, {{"JOB_COMPLETION_INDEX", "4"}}, Shard{5, 5}, ""},
        {"Kubernetes past the count",
         std::nullopt,
         5,
         {{"JOB_COMPLETION_INDEX", "5"}},
         std::nullopt,
         "JOB_COMPLETION_INDEX"},
        {"--shard-count without an index",
         std::nullopt,
         5,
         {},
         std::nullopt,
         "JOB_COMPLETION_INDEX"},
        {"an index without --shard-count",
         std::nullopt,
         0,
         {{"JOB_COMPLETION_INDEX", "2"}},
         std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup behaves like getenv: an unset variable gives nullptr.
        const ShardChoice choice = ChooseShard(c.option, c.count, [&](const char* name) {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(choice.shard, c.shard);
        // When nothing is wrong, `bad_source` is an empty string.
        EXPECT_EQ(choice.bad_source, c.bad);
    }
}

}  // namespace
}  // namespace marevisk::cli
