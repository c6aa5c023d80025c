// Any bytes handed straight to the WebP decoder: it must keep the sink contract and either
// deliver rows (whole, or with rows missing for a reason) or refuse with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codecs/webp_decoder.h"
#include "fuzz/checked_sink.h"
#include "fuzz/verdict.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    marevisk::SetMemoryBudget(marevisk::fuzz::kPictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    marevisk::fuzz::CheckedSink sink;
    marevisk::ErrorCode error = marevisk::ErrorCode::kNone;
    const bool shown = marevisk::DecodeWebp(
        std::string_view(reinterpret_cast<const char*>(data), size), sink, error);
    if (!marevisk::fuzz::VerdictKept(shown, error)) __builtin_trap();
    return 0;
}
