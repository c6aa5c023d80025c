// What the picture fuzz targets hold the decoders to besides the sink contract: the verdict, and
// the memory budget they run under.
#pragma once
#include <cstdint>

#include "core/io/failure.h"
#include "core/memory/memory_budget.h"

namespace marevisk::fuzz {

// Refused with a reason, whole, or shown with rows missing because the data was cut off or
// damaged: nothing else.
inline bool VerdictKept(bool shown, ErrorCode error) {
    if (!shown) return error != ErrorCode::kNone;
    return error == ErrorCode::kNone || error == ErrorCode::kCutOff || error == ErrorCode::kDamaged;
}

// The budget of a machine with 512 MiB, whatever this one has: blocks past it are refused before
// they are taken, so libFuzzer's malloc limit (run.sh) catches any that are not.
inline constexpr std::uint64_t kPictureBudget = 256ull << 20;

}  // namespace marevisk::fuzz
