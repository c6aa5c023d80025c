#include "codecs/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

#include "codecs/exif_orientation.h"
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
struct AnimationDeleter {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// With a config given, the picture libwebp decodes into is ours to free, after its decoder.
struct OutputFree {
    WebPDecBuffer* buffer;
    ~OutputFree() { WebPFreeDecBuffer(buffer); }
};

// The orientation in the container's EXIF chunk, read from the chunk list (RIFF: a four-letter
// name, a little-endian length, the data padded to an even length). Absent in a plain lossy or
// lossless file, and when the chunk lies past the end of a cut copy.
Orientation ExifOf(Bytes data) {
    for (std::size_t at = 12; HasBytes(data, at, 8);) {
        const std::uint32_t length = U32LE(data, at + 4);
        if (data.substr(at, 4) == "EXIF")
            return HasBytes(data, at + 8, length)
                       ? Orientation{ExifChunkOrientation(data.substr(at + 8, length))}
                       : Orientation{};
        at += 8 + std::size_t(length) + (length & 1);
    }
    return Orientation{};
}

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

// An animation's first frame, as the animation decoder composes it on the canvas (transparent
// where the frame does not cover it). The decoder keeps the canvas twice, 8 bytes a pixel.
bool DecodeFirstFrame(Bytes data, const WebPBitstreamFeatures& f, Orientation orientation,
                      PictureSink& sink, ErrorCode& error) {
    if (!sink.declare(f.width, f.height, orientation)) return error = ErrorCode::kTooLarge, false;
    if (!FitsMemoryBudget(std::uint64_t(f.width) * std::uint64_t(f.height) * 12))
        return error = ErrorCode::kTooMuchMemory, false;
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return error = ErrorCode::kUnsupported, false;
    options.color_mode = MODE_BGRA;  // B, G, R, A bytes: 0xAARRGGBB, straight alpha
    options.use_threads = 0;
    const WebPData whole{reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    std::unique_ptr<WebPAnimDecoder, AnimationDeleter> decoder(
        WebPAnimDecoderNew(&whole, &options));
    // The animation decoder reads the whole container first: a cut or damaged one is refused.
    if (!decoder) return error = ErrorCode::kDamaged, false;
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || int(info.canvas_width) != f.width ||
        int(info.canvas_height) != f.height)
        return error = ErrorCode::kDamaged, false;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
        return error = ErrorCode::kDamaged, false;
    if (sink.stopped()) return error = ErrorCode::kCancelled, false;
    sink.begin(f.width, f.height);
    for (int y = 0; y < f.height; ++y) {
        sink.row(y,
                 reinterpret_cast<const Argb*>(canvas + std::size_t(y) * std::size_t(f.width) * 4));
        if (sink.stopped()) return error = ErrorCode::kCancelled, false;
    }
    return true;
}

}  // namespace

bool DecodeWebp(Bytes data, PictureSink& sink, ErrorCode& error) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return error = ErrorCode::kUnsupported, false;
    const VP8StatusCode header = WebPGetFeatures(bytes, data.size(), &config.input);
    if (header != VP8_STATUS_OK) return error = CodeOf(header), false;
    const WebPBitstreamFeatures& f = config.input;
    if (!SizeAllowed(f.width, f.height, error)) return false;
    const Orientation orientation = ExifOf(data);
    if (f.has_animation) return DecodeFirstFrame(data, f, orientation, sink, error);

    // The sink has the size before the budget is asked: a size can be read whatever decoding costs.
    if (!sink.declare(f.width, f.height, orientation)) return error = ErrorCode::kTooLarge, false;
    // libwebp reduces while it decodes, to the size the picture is shown at: rows come out at
    // that size. It then still keeps, at the stored size, a lossless picture's own copy (4 bytes
    // a pixel) or a lossy one's alpha plane (a byte), and a few rows of either.
    int out_w = f.width, out_h = f.height;
    sink.wantedSize(out_w, out_h);
    out_w = std::clamp(out_w, 1, f.width), out_h = std::clamp(out_h, 1, f.height);
    if (out_w < f.width || out_h < f.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = out_w, config.options.scaled_height = out_h;
    }
    const bool lossless = f.format == 2;
    const std::uint64_t stored = std::uint64_t(f.width) * std::uint64_t(f.height);
    const std::uint64_t needed = std::uint64_t(out_w) * std::uint64_t(out_h) * 4 +
                                 (lossless      ? stored * 4
                                  : f.has_alpha ? stored
                                                : 0) +
                                 std::uint64_t(f.width) * 64;
    if (!FitsMemoryBudget(needed)) return error = ErrorCode::kTooMuchMemory, false;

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
        const int made = out && w == out_w && h == out_h ? std::min(rows, h) : 0;
        if (made > delivered && delivered == 0) sink.begin(w, h);
        // Work in stored pixels, whatever the reduction.
        const long long pixels_made =
            (long long)std::max(0, made - delivered) * f.width * f.height / out_h;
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
    // Rows missing when the data ended or turned bad before the last one.
    if (delivered < out_h)
        error = status == VP8_STATUS_OK || status == VP8_STATUS_SUSPENDED ? ErrorCode::kCutOff
                                                                          : CodeOf(status);
    return delivered > 0;
}

}  // namespace marevisk
