#include "codecs/webp_decoder.h"

#include <webp/decode.h>

#include <algorithm>
#include <memory>

#include "core/memory/memory_budget.h"

namespace marevisk {
namespace {

ErrorCode CodeOf(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA:
        case VP8_STATUS_SUSPENDED:
            return ErrorCode::kCutOff;
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return ErrorCode::kUnsupported;
        case VP8_STATUS_OUT_OF_MEMORY:
            return ErrorCode::kTooMuchMemory;
        default:
            return ErrorCode::kDamaged;
    }
}

struct DecoderDeleter {
    void operator()(WebPIDecoder* d) const { WebPIDelete(d); }
};

// With a config given, the picture libwebp decodes into is ours to free, after its decoder.
struct OutputFree {
    WebPDecBuffer* buffer;
    ~OutputFree() { WebPFreeDecBuffer(buffer); }
};

// The data goes to libwebp a piece at a time, and a stop is seen between pieces. The work in a
// byte differs a thousandfold between a flat picture (thousands of pixels a byte) and noise, so
// the pieces start small and follow the rows they make: one that finished more than kStepPixels
// shrinks the next in proportion, one that finished under a quarter of it doubles it. Before the
// first row only a lossless picture's pieces grow: libwebp reads its header again from the start
// on every piece, while a lossy picture's mode partition is only waited for, and its first rows
// may come many to the byte. A step then costs about ten milliseconds at most, and a whole
// decode a few dozen more calls.
constexpr std::size_t kFirstPiece = 256;
constexpr std::size_t kLeastPiece = 64;
constexpr std::size_t kMostPiece = 1024 * 1024;
constexpr long long kStepPixels = 1 << 18;

}  // namespace

bool DecodeWebp(Bytes data, PictureSink& sink, ErrorCode& error) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return error = ErrorCode::kUnsupported, false;
    const VP8StatusCode header = WebPGetFeatures(bytes, data.size(), &config.input);
    if (header != VP8_STATUS_OK) return error = CodeOf(header), false;
    const WebPBitstreamFeatures& f = config.input;
    if (f.has_animation) return error = ErrorCode::kUnsupported, false;
    if (!SizeAllowed(f.width, f.height, error)) return false;
    // The picture libwebp decodes into; the lossless decoder's own copy; a lossy picture's
    // alpha plane.
    const long long pixels = (long long)f.width * f.height;
    const bool lossless = f.format == 2;
    const long long per_pixel = 4 + (lossless ? 4 : 0) + (!lossless && f.has_alpha ? 1 : 0);
    // The sink has the size before the budget is asked: a size can be read whatever decoding costs.
    if (!sink.declare(f.width, f.height, Orientation{})) return error = ErrorCode::kTooLarge, false;
    if (!FitsMemoryBudget(std::uint64_t(pixels) * std::uint64_t(per_pixel),
                          std::uint64_t(kWebpMemoryLimit)))
        return error = ErrorCode::kTooMuchMemory, false;

    config.output.colorspace = MODE_BGRA;  // B, G, R, A bytes: 0xAARRGGBB, straight alpha
    OutputFree output{&config.output};
    std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder) return error = ErrorCode::kTooMuchMemory, false;
    // The incremental decoder keeps the rows that decoded when the data stops or turns bad.
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    std::size_t given = 0, piece = kFirstPiece;
    int delivered = 0;  // rows given to the sink, from the top
    while (status == VP8_STATUS_SUSPENDED && given < data.size()) {
        given += std::min(piece, data.size() - given);
        status = WebPIUpdate(decoder.get(), bytes, given);
        int rows = 0, w = 0, h = 0, stride = 0;
        const std::uint8_t* out = WebPIDecGetRGB(decoder.get(), &rows, &w, &h, &stride);
        const int made = out && w == f.width && h == f.height ? std::min(rows, h) : 0;
        if (made > delivered && delivered == 0) sink.begin(w, h);
        const long long pixels_made = (long long)std::max(0, made - delivered) * f.width;
        // Rows above last_y are final: libwebp does not write them again.
        for (; delivered < made; ++delivered) {
            sink.row(delivered, reinterpret_cast<const Argb*>(out + std::size_t(delivered) *
                                                                        std::size_t(stride)));
            if (sink.stopped()) return error = ErrorCode::kCancelled, false;
        }
        if (pixels_made == 0 && sink.stopped()) return error = ErrorCode::kCancelled, false;
        if (pixels_made > kStepPixels)
            piece = std::max(kLeastPiece, std::size_t(double(piece) * kStepPixels / pixels_made));
        else if (pixels_made < kStepPixels / 4 && (delivered > 0 || lossless))
            piece = std::min(kMostPiece, piece * 2);
    }
    if (delivered == 0) error = status == VP8_STATUS_OK ? ErrorCode::kDamaged : CodeOf(status);
    return delivered > 0;
}

}  // namespace marevisk
