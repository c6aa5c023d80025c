/*
 * Parses a "K/N" shard and picks the shard in force from the option or the environment. Number
 * accepts only a whole number filling the text within given bounds. ParseShard reads N first so
 * that K can be bounded by it. ChooseShard tries --shard, then MAREVISK_SHARD, a Slurm array task
 * and an Indexed Job, and the first source that is set decides.
 */
#include "app/cli/shard.h"

#include <charconv>

namespace marevisk::cli {
namespace {

// A whole number with nothing around it, within [least, most].
std::optional<long long> Number(std::string_view text, long long least, long long most) {
    long long n = 0;
    // from_chars takes no spaces or plus sign, and the end check refuses trailing characters such
    // as "2x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < least || n > most)
        return std::nullopt;
    return n;
}

}  // namespace

std::optional<Shard> ParseShard(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto count = Number(text.substr(slash + 1), 1, kMostShards);
    if (!count) return std::nullopt;
    // K is bounded by N: "2/3" gives Shard{2,3}, "3/2" nothing.
    const auto index = Number(text.substr(0, slash), 1, *count);
    if (!index) return std::nullopt;
    return Shard{int(*index), int(*count)};
}

ShardChoice ChooseShard(const std::optional<Shard>& option, int count,
                        const std::function<const char*(const char*)>& variable) {
    if (option) return {option, {}, {}};
    const auto bad = [](const char* name, const char* value) {
        return ShardChoice{std::nullopt, name, value ? value : ""};
    };
    if (const char* value = variable("MAREVISK_SHARD")) {
        const std::optional<Shard> shard = ParseShard(value);
        // A set but unreadable MAREVISK_SHARD is reported rather than passed over for the Slurm
        // variables.
        return shard ? ShardChoice{shard, {}, {}} : bad("MAREVISK_SHARD", value);
    }
    if (const char* id = variable("SLURM_ARRAY_TASK_ID")) {
        const char* least = variable("SLURM_ARRAY_TASK_MIN");
        const char* tasks = variable("SLURM_ARRAY_TASK_COUNT");
        const char* step = variable("SLURM_ARRAY_TASK_STEP");
        const auto task = Number(id, 0, 1LL << 40);
        // An unset minimum counts as 0 and an unset step as 1, but an unset task count leaves n
        // empty and is reported, with an empty value.
        const auto first = least ? Number(least, 0, 1LL << 40) : std::optional<long long>(0);
        const auto n = tasks ? Number(tasks, 1, kMostShards) : std::nullopt;
        const auto by = step ? Number(step, 1, 1LL << 40) : std::optional<long long>(1);
        if (!task) return bad("SLURM_ARRAY_TASK_ID", id);
        if (!first) return bad("SLURM_ARRAY_TASK_MIN", least);
        if (!n) return bad("SLURM_ARRAY_TASK_COUNT", tasks);
        if (!by) return bad("SLURM_ARRAY_TASK_STEP", step);
        const long long k = *task - *first;
        // Task 7, minimum 3, step 2, count 3: k = 4, even, 4 / 2 = 2 < 3, so shard 3 of 3; task 8
        // gives k = 5, not a multiple of the step, and is refused.
        if (k < 0 || k % *by != 0 || k / *by >= *n) return bad("SLURM_ARRAY_TASK_ID", id);
        return {Shard{int(k / *by + 1), int(*n)}, {}, {}};
    }
    if (count > 0) {
        const char* index = variable("JOB_COMPLETION_INDEX");
        // The index runs from 0 to count - 1, so index 0 of 4 is shard 1 of 4.
        const auto k = index ? Number(index, 0, count - 1) : std::nullopt;
        if (!k) return bad("JOB_COMPLETION_INDEX", index);
        return {Shard{int(*k + 1), count}, {}, {}};
    }
    // No source set: no shard, so every row is made.
    return {};
}

}  // namespace marevisk::cli
