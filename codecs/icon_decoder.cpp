#include "codecs/icon_decoder.h"

#include <vector>

#include "codecs/bmp_reader.h"
#include "codecs/image_sink.h"
#include "codecs/png_decoder.h"

namespace marevisk {
namespace {

const Bytes kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct Entry {
    Bytes data;
    bool png = false;
    long long width = 0, height = 0;
    int bpp = 0;
};

bool Describe(Bytes data, Entry& e) {
    e.png = data.substr(0, 8) == kPngSignature;
    if (e.png) {
        e.width = U32BE(data, 16), e.height = U32BE(data, 20);
        e.bpp = int(U8(data, 24)) * 4;
    } else {
        DibLayout layout;
        if (!ReadDibLayout(data, layout)) return false;
        e.width = layout.width, e.height = layout.height / 2, e.bpp = layout.bpp;
    }
    return e.width > 0 && e.height > 0 && e.width <= kMaxIconSide && e.height <= kMaxIconSide;
}

// Entry sizes were checked against kMaxIconSide by Describe, from the same IHDR.
bool DecodePngEntry(Bytes data, Image& out, ErrorCode& error) {
    ImageSink pixels;
    if (!DecodePng(data, pixels, error)) return false;
    out = std::move(pixels.image);
    return true;
}

// Keeps the colour rows and notes which of them arrived.
class ColourRows : public ImageSink {
  public:
    void begin(int w, int h) override {
        ImageSink::begin(w, h);
        arrived.assign(std::size_t(std::max(h, 0)), false);
    }
    void row(int y, const Argb* px) override {
        ImageSink::row(y, px);
        if (y >= 0 && y < image.height) arrived[std::size_t(y)] = true;
    }
    std::vector<bool> arrived;
};

// The colour rows, then transparency from alpha (32 bits) or the AND mask. Rows that never
// arrived stay transparent; a colour row whose mask is missing shows opaque.
bool DecodeDibWithMask(Bytes dib, Image& out, ErrorCode& error) {
    ColourRows colours;
    if (!DecodeIconDib(dib, colours, error)) return false;
    out = std::move(colours.image);
    DibLayout layout;
    // The decode above read the same layout; without it there is no mask to apply.
    if (!ReadDibLayout(dib, layout)) return true;
    bool has_alpha = false;
    if (layout.bpp == 32)
        for (Argb p : out.pixels) has_alpha = has_alpha || AlphaOf(p) != 0;
    if (has_alpha) return true;
    // Without alpha the AND mask says what is transparent: bit 1, rows bottom-up.
    const std::size_t mask_stride = std::size_t((out.width + 31) / 32 * 4);
    const std::size_t mask_at = layout.pixel_offset + layout.stride * std::size_t(out.height);
    for (int y = 0; y < out.height; ++y) {
        const std::size_t row_at = mask_at + mask_stride * std::size_t(out.height - 1 - y);
        Argb* row = out.row(y);
        if (!colours.arrived[std::size_t(y)]) {
            std::fill_n(row, out.width, 0u);
            continue;
        }
        for (int x = 0; x < out.width; ++x) {
            const bool clear = HasBytes(dib, row_at + std::size_t(x / 8), 1) &&
                               ((U8(dib, row_at + std::size_t(x / 8)) >> (7 - x % 8)) & 1);
            row[x] = clear ? 0u : (row[x] | 0xff000000u);
        }
    }
    return true;
}

}  // namespace

bool DecodeIcon(Bytes data, PictureSink& sink, ErrorCode& error) {
    const std::size_t count = U16LE(data, 4);
    Entry best;
    bool found = false, past_end = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        if (!HasBytes(data, at, 16)) {
            past_end = true;
            break;
        }
        // The directory's byte count is not trusted: writers often leave out the mask. An entry
        // reads on to the end of the file, taking what its header says it needs.
        const std::size_t offset = U32LE(data, at + 12);
        if (offset >= data.size()) {
            past_end = true;
            continue;
        }
        Entry e;
        e.data = data.substr(offset);
        if (!Describe(e.data, e)) continue;
        if (!found || e.width * e.height > best.width * best.height ||
            (e.width * e.height == best.width * best.height && e.bpp > best.bpp))
            best = e, found = true;
    }
    if (!found) return error = past_end ? ErrorCode::kCutOff : ErrorCode::kDamaged, false;
    Image picture;
    // Rows missing in the entry are missing in the icon: `error` stays set when the decode is true.
    if (best.png ? !DecodePngEntry(best.data, picture, error)
                 : !DecodeDibWithMask(best.data, picture, error))
        return error = error == ErrorCode::kNone ? ErrorCode::kDamaged : error, false;
    if (!sink.declare(picture.width, picture.height, Orientation{}))
        return error = ErrorCode::kTooLarge, false;
    sink.begin(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) sink.row(y, picture.row(y));
    return true;
}

}  // namespace marevisk
