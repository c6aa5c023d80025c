// Which rows of a batch this run makes, when a batch is split over several runs: machines of a
// cluster, tasks of a Slurm job array, pods of a Kubernetes Indexed Job.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace marevisk::cli {

// Shard `index` of `count`, both from 1: the rows whose number r (from 1) has
// (r - 1) mod count = index - 1. The shards of one count together make every row once.
struct Shard {
    int index = 1, count = 1;
    bool has(int row) const { return (row - 1) % count == index - 1; }
    bool operator==(const Shard&) const = default;
};

inline constexpr int kMostShards = 1'000'000;

// "K/N" with 1 <= K <= N <= kMostShards; nothing for anything else.
std::optional<Shard> ParseShard(std::string_view text);

// Where the shard came from, for the words of a wrong one.
struct ShardChoice {
    std::optional<Shard> shard;  // none: every row
    std::string bad_source;      // a variable whose value is wrong, or empty
    std::string bad_value;
};

// The shard in force: `option` (--shard) when given; else MAREVISK_SHARD ("K/N"); else a Slurm
// array task (SLURM_ARRAY_TASK_ID less SLURM_ARRAY_TASK_MIN, over SLURM_ARRAY_TASK_STEP, plus 1,
// of SLURM_ARRAY_TASK_COUNT); else, with `count` (--shard-count) above 0, a Kubernetes Indexed
// Job's JOB_COMPLETION_INDEX (from 0) plus 1 of `count`. `variable` reads the environment (null
// when unset). A variable that is set but wrong is named in bad_source.
ShardChoice ChooseShard(const std::optional<Shard>& option, int count,
                        const std::function<const char*(const char*)>& variable);

}  // namespace marevisk::cli
