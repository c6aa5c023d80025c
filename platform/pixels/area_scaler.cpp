#include "platform/pixels/area_scaler.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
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

// Everything one source row needs.
struct RowJob {
    const Argb* argb;
    int src;  // pixels in the row
    const int* first;
    const int* share;
    const Span* spans;
    int dst;  // target positions along the row
    std::uint32_t* line;
    // The rows of sums the row falls on, with their weights (second: 0 when there is none).
    std::uint64_t* sums_first;
    std::uint64_t* sums_second;
    std::uint32_t weight_first, weight_second;
};

// Sums of blue, green and red over n pixels.
inline __attribute__((always_inline)) void BoxSum(const Argb* p, int n, std::uint32_t out[3]) {
    std::uint32_t b = 0, g = 0, r = 0;
    int x = 0;
#if MAREVISK_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;  // 32-bit sums of blue, green, red, alpha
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
    b = std::uint32_t(_mm_cvtsi128_si32(total));
    g = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(total, 4)));
    r = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
#endif
    for (; x < n; ++x) b += p[x] & 0xff, g += (p[x] >> 8) & 0xff, r += (p[x] >> 16) & 0xff;
    out[0] = b, out[1] = g, out[2] = r;
}

inline __attribute__((always_inline)) bool Opaque(const Argb* p, int n) {
    int x = 0;
#if MAREVISK_SSE2
    __m128i all = _mm_set1_epi32(-1);
    for (; x + 4 <= n; x += 4)
        all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)));
    const __m128i top = _mm_srli_epi32(all, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(top, _mm_set1_epi32(255))) != 0xffff) return false;
#endif
    Argb rest = 0xffffffffu;
    for (; x < n; ++x) rest &= p[x];
    return (rest >> 24) == 0xff;
}

// Reduces the row along itself into job.line, then adds it to the sums it falls on.
MAREVISK_ROW_CLONES void ReduceRow(const RowJob& job) {
    std::uint32_t* line = job.line;
    if (Opaque(job.argb, job.src)) {
        // A whole source pixel weighs dst (one target's width in source units, see AreaAxis).
        const std::uint32_t whole = std::uint32_t(job.dst);
        const std::uint32_t alpha = 255u * std::uint32_t(job.src);
        for (int k = 0; k < job.dst; ++k) {
            const Span& s = job.spans[k];
            std::uint32_t c[3];
            BoxSum(job.argb + s.begin, s.end - s.begin, c);
            for (int i = 0; i < 3; ++i) c[i] *= whole;
            if (s.before) {
                const Argb p = job.argb[s.begin - 1];
                c[0] += s.before * (p & 0xff), c[1] += s.before * ((p >> 8) & 0xff),
                    c[2] += s.before * ((p >> 16) & 0xff);
            }
            if (s.after) {
                const Argb p = job.argb[s.end];
                c[0] += s.after * (p & 0xff), c[1] += s.after * ((p >> 8) & 0xff),
                    c[2] += s.after * ((p >> 16) & 0xff);
            }
            std::uint32_t* l = line + 4 * std::size_t(k);
            l[0] = 255u * c[0], l[1] = 255u * c[1], l[2] = 255u * c[2], l[3] = alpha;
        }
    } else {
        std::fill(line, line + 4 * std::size_t(job.dst), 0u);
        const std::uint32_t whole = std::uint32_t(job.dst);
        for (int x = 0; x < job.src; ++x) {
            const Argb p = job.argb[x];
            const std::uint32_t a = p >> 24;
            const std::uint32_t v[4] = {(p & 0xff) * a, ((p >> 8) & 0xff) * a,
                                        ((p >> 16) & 0xff) * a, a};
            const std::uint32_t w = std::uint32_t(job.share[x]);
            std::uint32_t* l = line + 4 * std::size_t(job.first[x]);
            for (int i = 0; i < 4; ++i) l[i] += v[i] * w;
            if (w < whole)
                for (int i = 0; i < 4; ++i) l[4 + i] += v[i] * (whole - w);
        }
    }
    const std::size_t n = 4 * std::size_t(job.dst);
    for (std::size_t i = 0; i < n; ++i)
        job.sums_first[i] += std::uint64_t(line[i]) * job.weight_first;
    if (job.weight_second)
        for (std::size_t i = 0; i < n; ++i)
            job.sums_second[i] += std::uint64_t(line[i]) * job.weight_second;
}

}  // namespace

AreaScaler::AreaScaler(int src_w, int src_h, Orientation orientation, int dst_w, int dst_h)
    : src_w_(std::max(src_w, 0)), src_h_(std::max(src_h, 0)), orientation_(orientation) {
    const bool t = orientation_.transposed();
    const int upright_w = t ? src_h_ : src_w_, upright_h = t ? src_w_ : src_h_;
    dst_w_ = std::clamp(dst_w, 1, std::max(1, upright_w));
    dst_h_ = std::clamp(dst_h, 1, std::max(1, upright_h));
    along_ = AreaAxis::Make(src_w_, t ? dst_h_ : dst_w_);
    across_ = AreaAxis::Make(src_h_, t ? dst_w_ : dst_h_);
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
    line_.assign(std::size_t(along_.dst) * 4, 0u);
    sums_.assign(std::size_t(along_.dst) * std::size_t(across_.dst) * 4, 0u);
}

void AreaScaler::addRow(int y, const Argb* argb) {
    if (y < 0 || y >= src_h_ || src_w_ == 0) return;
    ++rows_added_;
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
               line_.data(),
               sums_.data() + std::size_t(j) * row,
               rest ? sums_.data() + std::size_t(j + 1) * row : nullptr,
               w,
               rest};
    ReduceRow(job);
}

Image AreaScaler::finish(Argb background) const {
    Image out(dst_w_, dst_h_, MakeArgb(RedOf(background), GreenOf(background), BlueOf(background)));
    // Every target pixel's weights add up to along_.src x across_.src; alpha is out of 255.
    const std::uint64_t full = 255ull * std::uint64_t(along_.src) * std::uint64_t(across_.src);
    if (full == 0) return out;
    const std::uint64_t bg[3] = {std::uint64_t(BlueOf(background)),
                                 std::uint64_t(GreenOf(background)),
                                 std::uint64_t(RedOf(background))};
    for (int a = 0; a < across_.dst; ++a)
        for (int b = 0; b < along_.dst; ++b) {
            const std::uint64_t* s =
                &sums_[(std::size_t(a) * std::size_t(along_.dst) + std::size_t(b)) * 4];
            const std::uint64_t uncovered = full - std::min(s[3], full);
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] =
                    int(std::min<std::uint64_t>(255, (s[i] + uncovered * bg[i] + full / 2) / full));
            int u = 0, v = 0;
            orientation_.map(b, a, along_.dst, across_.dst, u, v);
            out.row(v)[u] = MakeArgb(c[2], c[1], c[0]);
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
