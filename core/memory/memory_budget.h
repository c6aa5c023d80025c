// How much memory one piece of picture work may take at once. Decoders, the renderer and the
// writers ask here before they take a large block, so that a picture this machine cannot hold is
// refused with what it needed and what was allowed, instead of the program ending when an
// allocation fails.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/io/failure.h"

namespace marevisk {

// What the machine allows a process, each 0 when unknown or unlimited.
struct MemoryLimits {
    std::uint64_t physical = 0;       // installed memory
    std::uint64_t control_group = 0;  // the cgroup's memory.max (v2) or limit_in_bytes (v1)
    std::uint64_t address_space = 0;  // what RLIMIT_AS leaves beyond what is mapped already
};

// Reads them from /proc, /sys/fs/cgroup and getrlimit.
MemoryLimits ReadMemoryLimits();

// The budget those limits give: half the smallest of them (the rest of the process needs room
// too). At least kLeastMemoryBudget; 1 GiB when nothing is known.
std::uint64_t BudgetFor(const MemoryLimits& limits);

inline constexpr std::uint64_t kLeastMemoryBudget = 16ull << 20;

// The budget in force: BudgetFor(ReadMemoryLimits()) until set. Read from any thread.
std::uint64_t MemoryBudget();
// 0 goes back to the machine's default. Set before work starts (the command line's
// --memory-limit, tests).
void SetMemoryBudget(std::uint64_t bytes);

// Whether one block of `bytes` fits the budget and `cap` (a decoder's own ceiling). When it does
// not, the need and the limit that refused it are kept as this thread's last refusal, for the
// words of the failure.
[[nodiscard]] bool FitsMemoryBudget(std::uint64_t bytes, std::uint64_t cap = UINT64_MAX);
// `code` as a Failure; kTooMuchMemory carries this thread's last refusal (and clears it).
Failure WithRefusedMemory(ErrorCode code);

// A size as people write it for --memory-limit: a whole number of bytes, or with K, M, G or T
// (powers of 1024; "MB", "MiB" and lower case alike). Nothing for anything else, for 0, and for
// more than 2^60 bytes.
std::optional<std::uint64_t> ParseMemorySize(std::string_view text);

}  // namespace marevisk
