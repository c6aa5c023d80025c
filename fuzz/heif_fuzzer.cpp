// Any bytes handed straight to the HEIF and AVIF decoder: it must keep the sink contract and either
// deliver rows (whole, or with rows missing for a reason) or refuse with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codecs/heif_decoder.h"
#include "fuzz/checked_sink.h"
#include "fuzz/verdict.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libheif decodes whole pictures: the budget a 48-megapixel phone photo needs.
    marevisk::SetMemoryBudget(768ull << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    marevisk::fuzz::CheckedSink sink;
    marevisk::ErrorCode error = marevisk::ErrorCode::kNone;
    const bool shown = marevisk::DecodeHeif(
        std::string_view(reinterpret_cast<const char*>(data), size), sink, error);
    if (!marevisk::fuzz::VerdictKept(shown, error)) __builtin_trap();
    return 0;
}
