// Any bytes handed straight to the WebP decoder: it must keep the sink contract and either
// deliver rows or refuse with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codecs/webp_decoder.h"
#include "fuzz/checked_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    marevisk::fuzz::CheckedSink sink;
    marevisk::ErrorCode error = marevisk::ErrorCode::kNone;
    const bool shown = marevisk::DecodeWebp(
        std::string_view(reinterpret_cast<const char*>(data), size), sink, error);
    if (shown == (error != marevisk::ErrorCode::kNone)) __builtin_trap();  // a reason iff refused
    return 0;
}
