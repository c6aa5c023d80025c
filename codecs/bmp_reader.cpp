#include "codecs/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace marevisk {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

struct Mask {
    std::uint32_t mask = 0;
    int shift = 0, bits = 0;
    explicit Mask(std::uint32_t m = 0) : mask(m) {
        if (m) shift = std::countr_zero(m), bits = std::popcount(m >> shift);
        bits = std::min(bits, 8);  // wider fields keep their top eight bits
        if (m) shift += std::popcount(m >> shift) - bits;
    }
    int scale(std::uint32_t v) const {
        if (!mask || bits == 0) return 0;
        const std::uint32_t x = ((v & mask) >> shift) & ((1u << bits) - 1);
        return int((x * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
    }
};

struct Header {
    long long width = 0, height = 0;  // height as stored: negative means top-down
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::size_t header_size = 0;  // bytes of the info header
    std::size_t palette_at = 0;   // offset of the colour table in the data
    int palette_entry = 4;        // 3 for core headers
    long long colours_used = 0;
    std::size_t table_entries = 0;  // colour table entries stored: biClrUsed when it is set
    Mask r, g, b, a;
};

// Depths the reader decodes: the writable ones, and 2 bits (four-colour palettes).
bool ReadableDepth(int bpp) {
    return IsBmpDepth(bpp) || bpp == 2;
}

// Reads the info header. Refuses with kCutOff when the data ends inside it, kUnsupported for
// compressions we do not decode (OS/2 Huffman, JPEG or PNG inside a BMP).
bool ReadHeader(Bytes dib, Header& h, ErrorCode& error) {
    h.header_size = U32LE(dib, 0);
    if (!HasBytes(dib, 0, 4)) return error = ErrorCode::kCutOff, false;
    const bool core = h.header_size == 12;
    if (!core && (h.header_size < 40 || h.header_size > 4096))
        return error = ErrorCode::kDamaged, false;
    if (!HasBytes(dib, 0, h.header_size)) return error = ErrorCode::kCutOff, false;
    if (core) {
        h.width = U16LE(dib, 4), h.height = U16LE(dib, 6), h.bpp = int(U16LE(dib, 10));
        h.palette_entry = 3;
    } else {
        h.width = I32LE(dib, 4), h.height = I32LE(dib, 8), h.bpp = int(U16LE(dib, 14));
        h.compression = U32LE(dib, 16);
        h.colours_used = U32LE(dib, 32);
    }
    h.palette_at = h.header_size;
    const bool bit_fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    // Compression 3 at one bit is OS/2 Huffman coding; bit fields exist at 16 and 32 bits only.
    if (bit_fields && h.bpp != 16 && h.bpp != 32) return error = ErrorCode::kUnsupported, false;
    if (bit_fields) {
        const bool in_header = h.header_size >= 52;
        const std::size_t at = 40;
        if (!in_header && !HasBytes(dib, at, 12)) return error = ErrorCode::kCutOff, false;
        h.r = Mask(U32LE(dib, at)), h.g = Mask(U32LE(dib, at + 4)), h.b = Mask(U32LE(dib, at + 8));
        const bool has_alpha = h.header_size >= 56 || h.compression == kAlphaBitFields;
        if (has_alpha) h.a = Mask(U32LE(dib, at + 12));
        if (!in_header) h.palette_at += h.compression == kAlphaBitFields ? 16 : 12;
    } else if (h.bpp == 16) {
        h.r = Mask(0x7c00), h.g = Mask(0x03e0), h.b = Mask(0x001f);
    } else if (h.bpp == 32) {
        h.r = Mask(0xff0000), h.g = Mask(0xff00), h.b = Mask(0xff);
    }
    const long long height = h.height < 0 ? -h.height : h.height;
    if (!SizeAllowed(h.width, height, error)) return false;
    if (!ReadableDepth(h.bpp)) return error = ErrorCode::kDamaged, false;
    const bool compressed = h.compression == kRle8 || h.compression == kRle4;
    if ((h.compression == kRle8 && h.bpp != 8) || (h.compression == kRle4 && h.bpp != 4))
        return error = ErrorCode::kDamaged, false;
    if (!compressed && h.compression != kRgb && !bit_fields)
        return error = ErrorCode::kUnsupported, false;
    if (h.bpp <= 8) {
        const long long max = 1LL << h.bpp;
        h.table_entries =
            std::size_t(h.colours_used > 0 && h.colours_used < max ? h.colours_used : max);
    }
    return true;
}

// All 2^bpp colours; indices past the stored table show black.
std::vector<Argb> ReadPalette(Bytes dib, const Header& h) {
    if (h.bpp > 8) return {};
    std::vector<Argb> palette(std::size_t(1) << h.bpp, 0xff000000u);
    for (std::size_t i = 0; i < h.table_entries; ++i) {
        const std::size_t at = h.palette_at + i * std::size_t(h.palette_entry);
        if (!HasBytes(dib, at, 3)) break;
        palette[std::size_t(i)] =
            MakeArgb(int(U8(dib, at + 2)), int(U8(dib, at + 1)), int(U8(dib, at)));
    }
    return palette;
}

#if defined(__x86_64__)
// Eight pixels a step where the processor has AVX2; returns where it stopped.
__attribute__((target("avx2"))) int ConvertBgr24Avx2(const std::uint8_t* p, int w, Argb* out) {
    const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                           1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 10 <= w; x += 8) {  // the second load reads 16 bytes from pixel x + 4
        const auto* at = reinterpret_cast<const __m128i*>(p + 3 * x);
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(at)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * x + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_or_si256(_mm256_shuffle_epi8(v, order), alpha));
    }
    return x;
}
#endif

// A 24-bit row, the commonest kind, read four bytes at a time (blue, green, red, next blue).
void ConvertBgr24(const std::uint8_t* p, int w, Argb* out) {
    int x = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) x = ConvertBgr24Avx2(p, w, out);
#endif
    if constexpr (std::endian::native == std::endian::little)
        for (; x + 1 < w; ++x) {
            std::uint32_t v;
            std::memcpy(&v, p + 3 * x, 4);
            out[x] = v | 0xff000000u;
        }
    for (; x < w; ++x) out[x] = MakeArgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
}

// Uncompressed rows; returns how many complete rows were delivered.
long long ReadRows(Bytes pixels, const Header& h, const std::vector<Argb>& palette,
                   PictureSink& sink, long long rows, bool alpha32) {
    const int w = int(h.width);
    const bool top_down = h.height < 0;
    const std::size_t stride = std::size_t(((long long)w * h.bpp + 31) / 32 * 4);
    std::vector<Argb> line(static_cast<std::size_t>(w));
    long long done = 0;
    for (long long i = 0; i < rows; ++i) {
        const std::size_t at = std::size_t(i) * stride;
        if (!HasBytes(pixels, at, (std::size_t((long long)w * h.bpp) + 7) / 8)) break;
        const auto* p = reinterpret_cast<const std::uint8_t*>(pixels.data() + at);
        if (h.bpp == 24) ConvertBgr24(p, w, line.data());
        for (int x = 0; h.bpp != 24 && x < w; ++x) {
            Argb c = 0;
            switch (h.bpp) {
                case 1:
                    c = palette[(p[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 2:
                    c = palette[(p[x >> 2] >> (6 - 2 * (x & 3))) & 3];
                    break;
                case 4:
                    c = palette[(p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                    break;
                case 8:
                    c = palette[p[x]];
                    break;
                case 24:
                    c = MakeArgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
                    break;
                case 16: {
                    const std::uint32_t v = p[2 * x] | (p[2 * x + 1] << 8);
                    c = MakeArgb(h.r.scale(v), h.g.scale(v), h.b.scale(v));
                    break;
                }
                default: {
                    const std::uint32_t v = p[4 * x] | (p[4 * x + 1] << 8) | (p[4 * x + 2] << 16) |
                                            (std::uint32_t(p[4 * x + 3]) << 24);
                    c = MakeArgb(h.r.scale(v), h.g.scale(v), h.b.scale(v),
                                 alpha32 ? int(p[4 * x + 3]) : 255);
                }
            }
            line[std::size_t(x)] = c;
        }
        sink.row(int(top_down ? i : rows - 1 - i), line.data());
        ++done;
        if (sink.stopped()) break;
    }
    return done;
}

// RLE4 and RLE8. Pixels a delta or an early end skips stay transparent. `ended` tells whether the
// picture's own end-of-picture code stopped it, which may come before the last row.
long long ReadRle(Bytes pixels, const Header& h, const std::vector<Argb>& palette,
                  PictureSink& sink, long long rows, bool& ended) {
    const int w = int(h.width);
    const bool four = h.compression == kRle4;
    std::vector<Argb> line(static_cast<std::size_t>(w), 0u);
    std::size_t at = 0;
    long long row = 0;
    int x = 0;
    bool stop = false;
    auto emit = [&] {
        sink.row(int(rows - 1 - row), line.data());
        stop = sink.stopped();
        std::fill(line.begin(), line.end(), 0);
        ++row;
        x = 0;
    };
    auto put = [&](std::uint32_t index) {
        if (x < w) line[std::size_t(x)] = palette[index];
        ++x;
    };
    while (row < rows && !stop && HasBytes(pixels, at, 2)) {
        const std::uint32_t count = U8(pixels, at), value = U8(pixels, at + 1);
        at += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count && x < w; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            emit();
        } else if (value == 1) {  // end of picture
            ended = true;
            break;
        } else if (value == 2) {  // delta
            if (!HasBytes(pixels, at, 2)) break;
            const std::uint32_t dx = U8(pixels, at), dy = U8(pixels, at + 1);
            at += 2;
            for (std::uint32_t i = 0; i < dy && row < rows; ++i) {
                const int keep = x;
                emit();
                x = keep;
            }
            x = int(std::min<long long>(w, (long long)x + dx));
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (!HasBytes(pixels, at, bytes)) break;
            for (std::uint32_t i = 0; i < value; ++i) {
                const std::uint32_t b = U8(pixels, at + (four ? i / 2 : i));
                put(four ? ((i & 1) ? b & 15 : b >> 4) : b);
            }
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
    // The line in progress shows as far as it got, even when no end of line came before the
    // data ended (a one-row picture ending in end-of-picture, or in nothing).
    const bool partial = row < rows && x > 0;
    if (partial) emit();
    return row;
}

bool DecodeDibAt(Bytes dib, std::size_t pixel_at, PictureSink& sink, ErrorCode& error,
                 const BmpOptions& options, int* depth, bool icon_mask) {
    Header h;
    if (!ReadHeader(dib, h, error)) return false;
    const bool compressed = h.compression == kRle8 || h.compression == kRle4;
    if (compressed && (!options.allow_compressed || h.height < 0 || icon_mask))
        return error = options.allow_compressed ? ErrorCode::kDamaged : ErrorCode::kNotAPicture,
               false;
    long long rows = h.height < 0 ? -h.height : h.height;
    if (icon_mask) {
        rows /= 2;  // colour rows, then as many rows of the AND mask
        if (rows <= 0) return error = ErrorCode::kDamaged, false;
    }
    if (depth) *depth = h.bpp;
    const std::vector<Argb> palette = ReadPalette(dib, h);
    if (pixel_at == 0) pixel_at = h.palette_at + h.table_entries * std::size_t(h.palette_entry);
    if (pixel_at > dib.size()) return error = ErrorCode::kCutOff, false;
    if (options.strict && !compressed) {
        // Everything must be there: check before the sink takes memory for it.
        const unsigned long long stride = ((unsigned long long)h.width * h.bpp + 31) / 32 * 4;
        if (stride * (unsigned long long)rows > dib.size() - pixel_at)
            return error = ErrorCode::kCutOff, false;
    }
    if (!sink.declare(int(h.width), int(rows), Orientation{}))
        return error = ErrorCode::kTooLarge, false;
    sink.begin(int(h.width), int(rows));
    const Bytes pixels = dib.substr(pixel_at);
    bool ended = false;  // an RLE picture's own end came before its last row
    const long long done = compressed ? ReadRle(pixels, h, palette, sink, rows, ended)
                                      : ReadRows(pixels, h, palette, sink, rows, options.alpha32);
    if (done < rows && sink.stopped()) return error = ErrorCode::kCancelled, false;
    if (done == 0 || (options.strict && done < rows)) return error = ErrorCode::kCutOff, false;
    if (done < rows && !(compressed && ended)) error = ErrorCode::kCutOff;  // rows missing
    return true;
}

}  // namespace

bool DecodeBmp(Bytes data, PictureSink& sink, ErrorCode& error, const BmpOptions& options,
               int* depth) {
    if (!HasBytes(data, 0, 2) || data[0] != 'B' || data[1] != 'M')
        return error = ErrorCode::kNotAPicture, false;
    if (!HasBytes(data, 0, 18)) return error = ErrorCode::kCutOff, false;
    const Bytes dib = data.substr(14);
    std::size_t off = U32LE(data, 10);
    // A broken offset falls back to "right after the colour table".
    const std::size_t pixel_at = off >= 14 + 12 && off <= data.size() ? off - 14 : 0;
    return DecodeDibAt(dib, pixel_at, sink, error, options, depth, false);
}

bool DecodeIconDib(Bytes dib, PictureSink& sink, ErrorCode& error) {
    return DecodeDibAt(dib, 0, sink, error, BmpOptions{false, false, true}, nullptr, true);
}

bool ReadDibLayout(Bytes dib, DibLayout& layout) {
    Header h;
    ErrorCode error = ErrorCode::kNone;
    if (!ReadHeader(dib, h, error)) return false;
    layout.width = int(h.width);
    layout.height = int(h.height);
    layout.bpp = h.bpp;
    layout.pixel_offset = h.palette_at + h.table_entries * std::size_t(h.palette_entry);
    layout.stride = std::size_t(((long long)h.width * h.bpp + 31) / 32 * 4);
    return true;
}

}  // namespace marevisk
