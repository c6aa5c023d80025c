// Any bytes, as the preview takes a picture file: recognised, decoded and shrunk to fit; and
// decoded once more into a sink that checks the decoders keep to the sink contract.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codecs/picture_decoder.h"
#include "fuzz/checked_sink.h"
#include "fuzz/verdict.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    marevisk::SetMemoryBudget(marevisk::fuzz::kPictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const marevisk::FittedPicture p = marevisk::DecodeFitted(
        std::string_view(reinterpret_cast<const char*>(data), size), 288, 416, 0xfff0f0f0u);
    if (p.ok() && (p.image.width > 288 || p.image.height > 416 || p.place.right() > 288 ||
                   p.place.bottom() > 416 || p.place.x < 0 || p.place.y < 0))
        __builtin_trap();  // a picture must always fit the preview
    marevisk::fuzz::CheckedSink checked;
    marevisk::ErrorCode error = marevisk::ErrorCode::kNone;
    const bool shown = marevisk::DecodePicture(
        std::string_view(reinterpret_cast<const char*>(data), size), checked, error);
    if (!marevisk::fuzz::VerdictKept(shown, error)) __builtin_trap();
    if (!marevisk::fuzz::VerdictKept(p.ok(), p.ok() ? p.damage : p.error)) __builtin_trap();
    return 0;
}
