/*
 * Turns the machine's limits (installed memory, the cgroup v2 or v1 limit, and RLIMIT_AS less what
 * is already mapped) into one process-wide budget, worked out on first use and cached in an
 * atomic. Requests are checked against it. A refusal keeps its need and allowance in thread-local
 * storage until WithRefusedMemory moves them into a Failure, so the check and the failure must run
 * on the same thread. ParseMemorySize turns command-line text into bytes for SetMemoryBudget.
 */
#include "core/memory/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <fstream>
#include <string>
#include <utility>

namespace marevisk {
namespace {

std::atomic<std::uint64_t> g_budget{0};  // 0: not read yet
// Kept per thread so that refusals on different threads never mix; a later refusal on the same
// thread overwrites an earlier one.
thread_local std::uint64_t t_needed = 0, t_allowed = 0;

// The first number in a file such as memory.max; 0 for "max", a missing file or nonsense.
std::uint64_t NumberIn(const char* path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word)) return 0;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be digits, so "max" or "123abc" both give 0, which callers take as no
    // limit.
    return error == std::errc() && end == word.data() + word.size() ? value : 0;
}

// The process's mapped address space, from /proc/self/statm (pages).
std::uint64_t MappedBytes() {
    std::ifstream in("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(in >> pages)) return 0;
    // The first statm field is the total size in pages: 50,000 pages of 4096 bytes give
    // 204,800,000 bytes.
    return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryLimits ReadMemoryLimits() {
    MemoryLimits limits;
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0) limits.physical = std::uint64_t(pages) * std::uint64_t(page);
    limits.control_group = NumberIn("/sys/fs/cgroup/memory.max");
    if (!limits.control_group) {
        // Version 1 says "no limit" with a number near 2^63.
        const std::uint64_t v1 = NumberIn("/sys/fs/cgroup/memory/memory.limit_in_bytes");
        if (v1 && v1 < (1ull << 60)) limits.control_group = v1;
    }
    rlimit address{};
    if (getrlimit(RLIMIT_AS, &address) == 0 && address.rlim_cur != RLIM_INFINITY) {
        const std::uint64_t mapped = MappedBytes();
        // When the mapping already reaches the limit this is 1, not 0, so it is not read as
        // unlimited; BudgetFor then halves it to 0 and lifts it to kLeastMemoryBudget.
        limits.address_space = address.rlim_cur > mapped ? address.rlim_cur - mapped : 1;
    }
    return limits;
}

std::uint64_t BudgetFor(const MemoryLimits& limits) {
    // With 16 GiB installed, a 4 GiB cgroup and 1 GiB of address space left: min(8 GiB, 2 GiB, 512
    // MiB) = 512 MiB.
    std::uint64_t budget = limits.physical ? limits.physical / 2 : 1ull << 30;
    // A control group's limit counts the whole process, which the budget is part of.
    if (limits.control_group) budget = std::min(budget, limits.control_group / 2);
    if (limits.address_space) budget = std::min(budget, limits.address_space / 2);
    return std::max(budget, kLeastMemoryBudget);
}

std::uint64_t MemoryBudget() {
    std::uint64_t budget = g_budget.load(std::memory_order_relaxed);
    // 0 means not read yet, so SetMemoryBudget(0) makes the next call read the limits again.
    if (budget) return budget;
    budget = BudgetFor(ReadMemoryLimits());
    std::uint64_t unset = 0;
    // The first reader's figure stands, so that every thread works to the same one.
    if (!g_budget.compare_exchange_strong(unset, budget)) return unset;
    return budget;
}

void SetMemoryBudget(std::uint64_t bytes) {
    g_budget.store(bytes);
}

bool FitsMemoryBudget(std::uint64_t bytes, std::uint64_t cap) {
    const std::uint64_t allowed = std::min(cap, MemoryBudget());
    if (bytes <= allowed) return true;
    t_needed = bytes, t_allowed = allowed;
    return false;
}

Failure WithRefusedMemory(ErrorCode code) {
    Failure failure(code);
    if (code == ErrorCode::kTooMuchMemory) {
        // Clearing them keeps stale figures out of a later failure on this thread.
        failure.needed = std::exchange(t_needed, 0);
        failure.allowed = std::exchange(t_allowed, 0);
    }
    return failure;
}

std::optional<std::uint64_t> ParseMemorySize(std::string_view text) {
    std::uint64_t number = 0;
    const char* const end = text.data() + text.size();
    const auto [after, error] = std::from_chars(text.data(), end, number);
    // No digits (as in "", "-5" or "+5") and an explicit 0 are all refused.
    if (error != std::errc() || after == text.data() || number == 0) return std::nullopt;
    std::string unit(after, end);
    for (char& c : unit) c = char(std::toupper(static_cast<unsigned char>(c)));
    int shift = 0;
    if (unit.empty() || unit == "B")
        shift = 0;
    else if (unit == "K" || unit == "KB" || unit == "KIB")
        shift = 10;
    else if (unit == "M" || unit == "MB" || unit == "MIB")
        shift = 20;
    else if (unit == "G" || unit == "GB" || unit == "GIB")
        shift = 30;
    else if (unit == "T" || unit == "TB" || unit == "TIB")
        shift = 40;
    else
        return std::nullopt;
    // "1T" gives 2^40, but "1048577T" exceeds 2^20 (2^60 >> 40) and is refused, so the shift below
    // can never overflow.
    if (number > ((1ull << 60) >> shift)) return std::nullopt;
    return number << shift;
}

}  // namespace marevisk
