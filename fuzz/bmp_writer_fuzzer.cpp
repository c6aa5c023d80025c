// Pictures of any size and content written as BMP and read back must come back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codecs/bmp_reader.h"
#include "codecs/bmp_writer.h"
#include "codecs/image_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marevisk;
    if (size < 2) return 0;
    // Each side comes from one of the first two bytes and runs from 1 to 64: bytes 3 and 200 give
    // a 4 x 9 picture.
    const int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    Image image(w, h);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // With only two bytes the divisor becomes 1, so every pixel reads from at = 2, which wraps
        // to byte 0.
        const std::size_t at = 2 + (i * 3) % (size - 2 ? size - 2 : 1);
        image.pixels[i] = MakeArgb(data[at % size], data[(at + 1) % size], data[(at + 2) % size]);
    }
    const std::string bmp = EncodeBmp24(image);
    // The expected size is the 54-byte header plus rows of 3 bytes a pixel, padded to a multiple
    // of 4: a width of 5 gives 15 bytes, padded to 16.
    if (bmp.size() != 54 + std::size_t((w * 3 + 3) & ~3) * std::size_t(h)) __builtin_trap();
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    if (!DecodeBmp(bmp, sink, reason, BmpOptions{false, true}) || sink.image.pixels != image.pixels)
        __builtin_trap();
    return 0;
}
