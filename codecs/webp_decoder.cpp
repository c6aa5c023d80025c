#include "codecs/webp_decoder.h"

#include <webp/decode.h>

#include <memory>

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
    if (pixels * per_pixel > kWebpMemoryLimit) return error = ErrorCode::kTooMuchMemory, false;
    if (!sink.declare(f.width, f.height, Orientation{})) return error = ErrorCode::kTooLarge, false;

    config.output.colorspace = MODE_BGRA;  // B, G, R, A bytes: 0xAARRGGBB, straight alpha
    std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder) return error = ErrorCode::kTooMuchMemory, false;
    // The incremental decoder keeps the rows that decoded when the data stops or turns bad.
    const VP8StatusCode status = WebPIUpdate(decoder.get(), bytes, data.size());
    int rows = 0, w = 0, h = 0, stride = 0;
    const std::uint8_t* out = WebPIDecGetRGB(decoder.get(), &rows, &w, &h, &stride);
    const bool shown = out && w == f.width && h == f.height && rows > 0;
    if (shown) {
        sink.begin(w, h);
        for (int y = 0; y < rows && y < h; ++y)
            sink.row(y, reinterpret_cast<const Argb*>(out + std::size_t(y) * std::size_t(stride)));
    }
    decoder.reset();
    WebPFreeDecBuffer(&config.output);  // with a config given, its output buffer is ours to free
    if (!shown) error = status == VP8_STATUS_OK ? ErrorCode::kDamaged : CodeOf(status);
    return shown;
}

}  // namespace marevisk
