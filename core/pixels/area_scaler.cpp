#include "core/pixels/area_scaler.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
// The row work runs right after the toolkit's own vector code has drawn. An AVX2 build of it is
// VEX-encoded and so pays no penalty for the upper register halves that code may leave dirty;
// the default build serves processors without AVX2.
#define MAREVISK_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#define MAREVISK_SSE2 1
#else
#define MAREVISK_ROW_CLONES
#define MAREVISK_SSE2 0
#endif

namespace marevisk {

AreaAxis AreaAxis::Make(int src, int dst) {
    AreaAxis axis;
    if (src <= 0) return axis;
    axis.src = src;
    axis.dst = std::clamp(dst, 1, src);
    axis.first.resize(std::size_t(src));
    axis.share.resize(std::size_t(src));
    // `start` is where source position i begins and `bound` where target j ends, both in units
    // of 1/src of a target. A source position is at most one target long, so j moves at most one
    // step per position.
    long long start = 0, bound = src;
    int j = 0;
    for (int i = 0; i < src; ++i, start += axis.dst) {
        if (start >= bound) ++j, bound += src;
        axis.first[std::size_t(i)] = j;
        axis.share[std::size_t(i)] = int(std::min<long long>(start + axis.dst, bound) - start);
    }
    return axis;
}

namespace {

using Span = AreaScaler::Span;

// floor(n / d) for every n up to `most`, as a multiply and a shift: with 2^k > most x d and
// m = ceil(2^k / d), n x m / 2^k exceeds n / d by less than 1 / d, too little to reach the next
// whole number. m stays below 2 x most + 2; `most` and d below 2^60.
class ExactDivider {
  public:
    ExactDivider(std::uint64_t d, std::uint64_t most) {
        const U128 top = U128(most) * d;
        const auto high = std::uint64_t(top >> 64);
        shift = high ? 64 + std::bit_width(high) : std::bit_width(std::uint64_t(top));
        magic = std::uint64_t(((U128(1) << shift) - 1) / d + 1);
    }
    std::uint64_t operator()(std::uint64_t n) const {
        return std::uint64_t((U128(n) * magic) >> shift);
    }

    int shift;
    std::uint64_t magic;

  private:
    __extension__ typedef unsigned __int128 U128;
};

// Everything one source row needs.
struct RowJob {
    const Argb* argb;
    int src;  // pixels in the row
    const int* first;
    const int* share;
    const Span* spans;
    int dst;  // target positions along the row
    // For rows that shrink by less than four, pixel by pixel is quicker: per position, 4 x
    // (-1 when it starts a new target, else 0), 4 x its share and 4 x the rest. Else null.
    const std::int32_t* steps;
    std::uint32_t* line;
    // line / src, rounded, is (line + half) x magic >> shift (see ExactDivider).
    std::uint32_t half, magic;
    int shift;
    // The rows of sums the row falls on, with their weights (second: 0 when there is none).
    std::uint32_t* sums_first;
    std::uint32_t* sums_second;
    std::uint32_t weight_first, weight_second;
};

// The line holds, per target, blue, green and red as colour x alpha x weight and alpha as
// alpha x 255 x weight: all four out of 255 x 255 per unit of weight. Over the row's weights
// (src, rounded) that is at most 255 x 255, and times the weights across rows, whose sum is
// src of the other axis, at most 255 x 255 x 32,767: the sums fit 32 bits.

#if MAREVISK_SSE2
// One pixel's blue, green, red and alpha as 32-bit lanes.
inline __attribute__((always_inline)) __m128i Lanes(Argb p) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p.value)), zero), zero);
}

// Sums of blue, green, red and alpha over n pixels, as 32-bit lanes.
inline __attribute__((always_inline)) __m128i BoxSum(const Argb* p, int n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;
    int x = 0;
    while (n - x >= 4) {
        // 16-bit lanes gain at most 2 x 255 per step: 128 steps cannot overflow.
        const int stop = x + std::min((n - x) & ~3, 4 * 128);
        __m128i sum16 = zero;
        for (; x < stop; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            sum16 = _mm_add_epi16(
                sum16, _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)));
        }
        total = _mm_add_epi32(
            total, _mm_add_epi32(_mm_unpacklo_epi16(sum16, zero), _mm_unpackhi_epi16(sum16, zero)));
    }
    for (; x < n; ++x) total = _mm_add_epi32(total, Lanes(p[x]));
    return total;
}

// 32-bit lanes times m, for products below 2^32.
inline __attribute__((always_inline)) __m128i Times(__m128i v, std::uint32_t m) {
    const __m128i mm = _mm_set1_epi32(int(m));
    const __m128i even = _mm_mul_epu32(v, mm), odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), mm);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// The row reduced along itself on the assumption that it is opaque; false when it is not.
inline __attribute__((always_inline)) bool ReduceOpaque(const RowJob& job) {
    const std::uint32_t whole = std::uint32_t(job.dst);  // what a whole source pixel weighs
    // Opaque, a target's alpha lane comes to 255 x its weights, which add up to src.
    const __m128i expected = _mm_set_epi32(int(255u * std::uint32_t(job.src)), 0, 0, 0);
    const Argb* const argb = job.argb;  // read once: vector stores may alias anything
    const Span* const spans = job.spans;
    std::uint32_t* const line = job.line;
    const int dst = job.dst;
    __m128i opaque = _mm_set1_epi32(-1);
    for (int k = 0; k < dst; ++k) {
        const Span& s = spans[k];
        __m128i v = Times(BoxSum(argb + s.begin, s.end - s.begin), whole);
        // The split pixels; weights stay below 2^15, so one 16-bit multiply each.
        if (s.before)
            v = _mm_add_epi32(
                v, _mm_madd_epi16(Lanes(argb[s.begin - 1]), _mm_set1_epi32(int(s.before))));
        if (s.after)
            v = _mm_add_epi32(v, _mm_madd_epi16(Lanes(argb[s.end]), _mm_set1_epi32(int(s.after))));
        opaque = _mm_and_si128(opaque, _mm_cmpeq_epi32(v, expected));
        // Times 255: colour x alpha for the colours, alpha x 255 for alpha.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + 4 * std::size_t(k)),
                         _mm_sub_epi32(_mm_slli_epi32(v, 8), v));
    }
    return (_mm_movemask_epi8(opaque) & 0xf000) == 0xf000;
}

// The same for rows that shrink by less than four: pixel by pixel, with the target in hand and
// the next one in registers. Every target has a pixel that starts in it (none is shorter than a
// pixel), and the last store of a target is its total; the line has room for one more target.
inline __attribute__((always_inline)) bool ReduceOpaqueByPixel(const RowJob& job) {
    // Vector stores may alias anything: the job's fields are read once, into locals.
    const Argb* const argb = job.argb;
    const int* const first = job.first;
    std::uint32_t* const line = job.line;
    const int src = job.src;
    __m128i here = _mm_setzero_si128(), next = here;
    Argb all = 0xffffffffu;
    const auto* step = reinterpret_cast<const __m128i*>(job.steps);
    for (int x = 0; x < src; ++x, step += 3) {
        const __m128i moved = _mm_loadu_si128(step);
        here = _mm_or_si128(_mm_and_si128(moved, next), _mm_andnot_si128(moved, here));
        next = _mm_andnot_si128(moved, next);
        const Argb p = argb[x];
        all &= p;
        const __m128i v = Lanes(p);
        here = _mm_add_epi32(here, _mm_madd_epi16(v, _mm_loadu_si128(step + 1)));
        next = _mm_add_epi32(next, _mm_madd_epi16(v, _mm_loadu_si128(step + 2)));
        auto* l = reinterpret_cast<__m128i*>(line + 4 * std::size_t(first[x]));
        _mm_storeu_si128(l, here);
        _mm_storeu_si128(l + 1, next);
    }
    if ((all >> 24) != 0xff) return false;
    const std::size_t n = 4 * std::size_t(job.dst);
    for (std::size_t i = 0; i < n; i += 4) {
        auto* l = reinterpret_cast<__m128i*>(line + i);
        const __m128i v = _mm_loadu_si128(l);
        _mm_storeu_si128(l, _mm_sub_epi32(_mm_slli_epi32(v, 8), v));  // times 255
    }
    return true;
}

// 32-bit lanes below 2^16 times w below 2^16.
inline __attribute__((always_inline)) __m128i TimesSmall(__m128i v, __m128i w) {
    return _mm_or_si128(_mm_mullo_epi16(v, w), _mm_slli_epi32(_mm_mulhi_epu16(v, w), 16));
}

// The line over the row's weights, rounded, then times each row's weight into its sums.
inline __attribute__((always_inline)) void AddToSums(const RowJob& job) {
    const __m128i half = _mm_set1_epi32(int(job.half)), magic = _mm_set1_epi32(int(job.magic));
    const __m128i shift = _mm_cvtsi32_si128(job.shift);
    const __m128i w1 = _mm_set1_epi32(int(job.weight_first));
    const __m128i w2 = _mm_set1_epi32(int(job.weight_second));
    const std::uint32_t* const line = job.line;  // read once: vector stores may alias anything
    std::uint32_t* const sums_first = job.sums_first;
    std::uint32_t* const sums_second = job.sums_second;
    const std::size_t n = 4 * std::size_t(job.dst);
    for (std::size_t i = 0; i < n; i += 4) {
        const __m128i v =
            _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)), half);
        const __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, magic), shift);
        const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), magic), shift);
        const __m128i q = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        auto* s1 = reinterpret_cast<__m128i*>(sums_first + i);
        _mm_storeu_si128(s1, _mm_add_epi32(_mm_loadu_si128(s1), TimesSmall(q, w1)));
        if (sums_second) {
            auto* s2 = reinterpret_cast<__m128i*>(sums_second + i);
            _mm_storeu_si128(s2, _mm_add_epi32(_mm_loadu_si128(s2), TimesSmall(q, w2)));
        }
    }
}
#else
inline bool ReduceOpaque(const RowJob&) {
    return false;
}

inline bool ReduceOpaqueByPixel(const RowJob&) {
    return false;
}

inline void AddToSums(const RowJob& job) {
    for (std::size_t i = 0; i < 4 * std::size_t(job.dst); ++i) {
        const auto q =
            std::uint32_t((std::uint64_t(job.line[i] + job.half) * job.magic) >> job.shift);
        job.sums_first[i] += q * job.weight_first;
        if (job.sums_second) job.sums_second[i] += q * job.weight_second;
    }
}
#endif

// Any row, pixel by pixel.
inline __attribute__((always_inline)) void ReduceAny(const RowJob& job) {
    std::uint32_t* line = job.line;
    std::fill(line, line + 4 * std::size_t(job.dst), 0u);
    const std::uint32_t whole = std::uint32_t(job.dst);
    for (int x = 0; x < job.src; ++x) {
        const std::uint32_t p = job.argb[x].value;
        const std::uint32_t a = p >> 24;
        const std::uint32_t v[4] = {(p & 0xff) * a, ((p >> 8) & 0xff) * a, ((p >> 16) & 0xff) * a,
                                    a * 255u};
        const std::uint32_t w = std::uint32_t(job.share[x]);
        std::uint32_t* l = line + 4 * std::size_t(job.first[x]);
        for (int i = 0; i < 4; ++i) l[i] += v[i] * w;
        if (w < whole)
            for (int i = 0; i < 4; ++i) l[4 + i] += v[i] * (whole - w);
    }
}

// Reduces the row along itself into job.line, then adds it to the sums it falls on.
MAREVISK_ROW_CLONES void ReduceRow(const RowJob& job) {
    if (!(job.steps ? ReduceOpaqueByPixel(job) : ReduceOpaque(job))) ReduceAny(job);
    AddToSums(job);
}

// Turns sums into colours, target pixel by target pixel in order.
struct ResolveJob {
    const std::uint32_t* sums;
    std::size_t count;
    Argb* out;
    std::uint32_t full;  // the alpha sum of a pixel covered by opaque pixels
    // Covered so (most pixels of most pictures), colour = sum x 255 / full, that is
    // sum / (255 x weights across), rounded: (sum + half) x magic >> shift.
    std::uint32_t half, magic;
    int shift;
    // Otherwise what is uncovered shows the background: (sum x 255 + uncovered x background +
    // full / 2) / full.
    const ExactDivider* divide;
    std::uint32_t background[3];  // blue, green, red
};

MAREVISK_ROW_CLONES void Resolve(const ResolveJob& job) {
#if MAREVISK_SSE2
    const __m128i half = _mm_set1_epi32(int(job.half)), magic = _mm_set1_epi32(int(job.magic));
    const __m128i shift = _mm_cvtsi32_si128(job.shift), zero = _mm_setzero_si128();
#endif
    const std::uint32_t* const sums = job.sums;  // read once: stores may alias anything
    Argb* const out = job.out;
    const std::uint32_t full = job.full;
    for (std::size_t i = 0; i < job.count; ++i) {
        const std::uint32_t* s = sums + 4 * i;
        if (s[3] == full) {
#if MAREVISK_SSE2
            const __m128i v =
                _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), half);
            const __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, magic), shift);
            const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), magic), shift);
            const __m128i q = _mm_or_si128(even, _mm_slli_epi64(odd, 32));  // each at most 255
            out[i] = Argb(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, zero), zero))) |
                     0xff000000u;
#else
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = int((std::uint64_t(s[k] + job.half) * job.magic) >> job.shift);
            out[i] = MakeArgb(c[2], c[1], c[0]);
#endif
            continue;
        }
        const std::uint64_t uncovered = job.full - std::min(s[3], job.full);
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = int(std::min<std::uint64_t>(
                255, (*job.divide)(255ull * s[k] + uncovered * job.background[k] + job.full / 2)));
        out[i] = MakeArgb(c[2], c[1], c[0]);
    }
}

}  // namespace

AreaScaler::AreaScaler(int src_w, int src_h, Orientation orientation, int dst_w, int dst_h)
    : src_w_(std::clamp(src_w, 0, kMaxSide)),
      src_h_(std::clamp(src_h, 0, kMaxSide)),
      orientation_(orientation) {
    const bool t = orientation_.transposed();
    const int upright_w = t ? src_h_ : src_w_, upright_h = t ? src_w_ : src_h_;
    dst_w_ = std::clamp(dst_w, 1, std::max(1, upright_w));
    dst_h_ = std::clamp(dst_h, 1, std::max(1, upright_h));
    along_ = AreaAxis::Make(src_w_, t ? dst_h_ : dst_w_);
    across_ = AreaAxis::Make(src_h_, t ? dst_w_ : dst_h_);
    if (along_.dst == along_.src && across_.dst == across_.src) {
        // Nothing to reduce: the rows are kept as they come, and finish() lays them over the
        // background as the sums would (a quarter of their memory, none of their work).
        same_ = Image(src_w_, src_h_, 0);
        return;
    }
    spans_.assign(std::size_t(along_.dst), Span{});
    for (Span& s : spans_) s.begin = s.end = -1;
    for (int x = 0; x < along_.src; ++x) {
        const int j = along_.first[std::size_t(x)], w = along_.share[std::size_t(x)];
        Span& s = spans_[std::size_t(j)];
        if (w == along_.dst) {
            if (s.begin < 0) s.begin = x;
            s.end = x + 1;
        } else {
            // Split between j and j + 1: the end neighbour of j, the begin neighbour of j + 1.
            if (s.begin < 0) s.begin = x;
            s.end = x;
            s.after = std::uint32_t(w);
            Span& next = spans_[std::size_t(j) + 1];
            next.begin = next.end = x + 1;
            next.before = std::uint32_t(along_.dst - w);
        }
    }
    if (along_.src < 4 * along_.dst) {
        steps_.reserve(std::size_t(along_.src) * 12);
        for (int x = 0; x < along_.src; ++x) {
            const bool moved =
                x > 0 && along_.first[std::size_t(x)] != along_.first[std::size_t(x) - 1];
            const int w = along_.share[std::size_t(x)];
            for (int v : {moved ? -1 : 0, w, along_.dst - w}) steps_.insert(steps_.end(), 4, v);
        }
    }
    line_.assign(std::size_t(along_.dst + 1) * 4, 0u);  // one more target: see ReduceRow
    // A line's lanes are at most 255 x 255 x src (its weights add up to src), before rounding.
    const std::uint32_t src = std::uint32_t(std::max(along_.src, 1));
    half_ = src / 2;
    const ExactDivider divide(src, 255u * 255u * src + half_);
    magic_ = std::uint32_t(divide.magic), shift_ = divide.shift;
    sums_.assign(std::size_t(along_.dst) * std::size_t(across_.dst) * 4, 0u);
}

void AreaScaler::addRow(int y, const Argb* argb) {
    if (y < 0 || y >= src_h_ || src_w_ == 0) return;
    ++rows_added_;
    if (!same_.empty()) return void(std::copy_n(argb, src_w_, same_.row(y)));
    const std::size_t row = std::size_t(along_.dst) * 4;
    const int j = across_.first[std::size_t(y)];
    const std::uint32_t w = std::uint32_t(across_.share[std::size_t(y)]);
    const std::uint32_t rest = std::uint32_t(across_.dst) - w;
    RowJob job{argb,
               src_w_,
               along_.first.data(),
               along_.share.data(),
               spans_.data(),
               along_.dst,
               steps_.empty() ? nullptr : steps_.data(),
               line_.data(),
               half_,
               magic_,
               shift_,
               sums_.data() + std::size_t(j) * row,
               rest ? sums_.data() + std::size_t(j + 1) * row : nullptr,
               w,
               rest};
    ReduceRow(job);
}

// Each pixel over `background`: colour x alpha + background x (255 - alpha), over 255 and
// rounded (never a half: 255 is odd). What the sums give when every target is one source pixel.
Image LaidOver(const Image& rows, Argb background) {
    Image out(rows.width, rows.height);
    const int bg[3] = {RedOf(background), GreenOf(background), BlueOf(background)};
    for (std::size_t i = 0; i < rows.pixels.size(); ++i) {
        const Argb p = rows.pixels[i];
        const int a = AlphaOf(p);
        if (a == 255) {
            out.pixels[i] = p;
            continue;
        }
        const int c[3] = {RedOf(p), GreenOf(p), BlueOf(p)};
        int o[3];
        for (int k = 0; k < 3; ++k) o[k] = (2 * (c[k] * a + (255 - a) * bg[k]) + 255) / 510;
        out.pixels[i] = MakeArgb(o[0], o[1], o[2]);
    }
    return out;
}

Image AreaScaler::finish(Argb background) const {
    if (!same_.empty()) return Upright(LaidOver(same_, background));
    // Each line was taken over its own weights; across rows, weights add up to across_.src. A
    // sum of `full` is a whole target pixel at 255 (out of 255 x 255 per unit of weight).
    const auto full = std::uint32_t(255u * 255u * std::uint32_t(across_.src));
    if (full == 0) return Image(dst_w_, dst_h_, background | 0xff000000u);
    Image flat(along_.dst, across_.dst);  // in the stored orientation
    const auto unit = std::uint32_t(255u * std::uint32_t(across_.src));
    const ExactDivider opaque(unit, full + unit / 2), any(full, 511ull * full);
    ResolveJob job{sums_.data(),
                   flat.pixels.size(),
                   flat.pixels.data(),
                   full,
                   unit / 2,
                   std::uint32_t(opaque.magic),
                   opaque.shift,
                   &any,
                   {std::uint32_t(BlueOf(background)), std::uint32_t(GreenOf(background)),
                    std::uint32_t(RedOf(background))}};
    Resolve(job);
    return Upright(std::move(flat));
}

Image AreaScaler::Upright(Image flat) const {
    if (orientation_.code < 2 || orientation_.code > 8) return flat;
    Image out(dst_w_, dst_h_);
    for (int a = 0; a < flat.height; ++a)
        for (int b = 0; b < flat.width; ++b) {
            int u = 0, v = 0;
            orientation_.map(b, a, flat.width, flat.height, u, v);
            out.row(v)[u] = flat.at(b, a);
        }
    return out;
}

Image ScaleArea(const Image& src, int dst_w, int dst_h) {
    if (src.empty() || dst_w <= 0 || dst_h <= 0) return {};
    if (dst_w == src.width && dst_h == src.height) return src;
    if (dst_w > src.width || dst_h > src.height) {
        // Enlarging: each target pixel takes the source pixel under its centre.
        Image out(dst_w, dst_h);
        for (int y = 0; y < dst_h; ++y) {
            const int sy = int((2LL * y + 1) * src.height / (2LL * dst_h));
            for (int x = 0; x < dst_w; ++x)
                out.row(y)[x] = src.at(int((2LL * x + 1) * src.width / (2LL * dst_w)), sy);
        }
        return out;
    }
    AreaScaler scaler(src.width, src.height, Orientation{}, dst_w, dst_h);
    for (int y = 0; y < src.height; ++y) scaler.addRow(y, src.row(y));
    return scaler.finish(0xff000000u);
}

}  // namespace marevisk
