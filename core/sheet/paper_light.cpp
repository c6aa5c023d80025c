#include "core/sheet/paper_light.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace marevisk {
namespace {

// One value per grid sample, row-major.
using Plane = std::vector<float>;

struct Grid {
    int w = 0, h = 0;
    std::size_t size() const { return std::size_t(w) * std::size_t(h); }
};

float Distance(float du, float dv) {
    return std::sqrt(du * du + dv * dv);
}

// 0 at `from`, 1 at `to`, straight between (either way round).
float Ramp(float v, float from, float to) {
    return std::clamp((v - from) / (to - from), 0.0f, 1.0f);
}

// One pass of a (2r+1)-wide box mean along the rows, then the columns. Samples beyond the grid
// count as 0: blurring weight * value and weight alike, their ratio is the mean over weighted
// samples alone (normalised convolution). Running sums start afresh on every row and pass, so
// rounding builds up over one row or column at most.
void BoxPass(Plane& a, Grid g, int r, Plane& tmp) {
    const float k = 1.0f / float(2 * r + 1);
    tmp.resize(a.size());
    if (r == 1) {  // three taps straight: the 3 x 3 means over every sample
        for (int y = 0; y < g.h; ++y) {
            const float* src = a.data() + std::size_t(y) * g.w;
            float* dst = tmp.data() + std::size_t(y) * g.w;
            dst[0] = (src[0] + (g.w > 1 ? src[1] : 0.0f)) * k;
            for (int x = 1; x + 1 < g.w; ++x) dst[x] = (src[x - 1] + src[x] + src[x + 1]) * k;
            if (g.w > 1) dst[g.w - 1] = (src[g.w - 2] + src[g.w - 1]) * k;
        }
        for (int y = 0; y < g.h; ++y) {
            const float* mid = tmp.data() + std::size_t(y) * g.w;
            float* dst = a.data() + std::size_t(y) * g.w;
            for (int x = 0; x < g.w; ++x) dst[x] = mid[x];
            if (y > 0)
                for (int x = 0; x < g.w; ++x) dst[x] += mid[x - g.w];
            if (y + 1 < g.h)
                for (int x = 0; x < g.w; ++x) dst[x] += mid[x + g.w];
            for (int x = 0; x < g.w; ++x) dst[x] *= k;
        }
        return;
    }
    for (int y = 0; y < g.h; ++y) {
        const float* src = a.data() + std::size_t(y) * g.w;
        float* dst = tmp.data() + std::size_t(y) * g.w;
        float sum = 0;
        for (int x = 0; x < std::min(r, g.w); ++x) sum += src[x];
        for (int x = 0; x < g.w; ++x) {
            if (x + r < g.w) sum += src[x + r];
            if (x - r - 1 >= 0) sum -= src[x - r - 1];
            dst[x] = sum * k;
        }
    }
    // Down the columns a whole row at a time, which keeps to memory order.
    std::vector<float> acc(std::size_t(g.w), 0.0f);
    const auto add = [&](int y) {
        const float* src = tmp.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x) acc[x] += src[x];
    };
    const auto remove = [&](int y) {
        const float* src = tmp.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x) acc[x] -= src[x];
    };
    for (int y = 0; y < std::min(r, g.h); ++y) add(y);
    for (int y = 0; y < g.h; ++y) {
        if (y + r < g.h) add(y + r);
        if (y - r - 1 >= 0) remove(y - r - 1);
        float* dst = a.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x) dst[x] = acc[x] * k;
    }
}

void Blur(Plane& a, Grid g, int r, int passes, Plane& tmp) {
    for (int i = 0; i < passes; ++i) BoxPass(a, g, r, tmp);
}

// The smallest (Min) or largest value over a (2r+1)-square, of the samples within the grid.
template <bool Min>
void RankFilter(Plane& a, Grid g, int r, Plane& tmp) {
    const auto pick = [](float u, float v) { return Min ? std::min(u, v) : std::max(u, v); };
    const float none =
        Min ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    tmp.resize(a.size());
    std::vector<float> row(std::size_t(g.w) + 2 * std::size_t(r), none);
    for (int y = 0; y < g.h; ++y) {
        const float* src = a.data() + std::size_t(y) * g.w;
        float* dst = tmp.data() + std::size_t(y) * g.w;
        std::copy(src, src + g.w, row.begin() + r);
        std::copy(src, src + g.w, dst);
        for (int k = 0; k <= 2 * r; ++k)
            for (int x = 0; x < g.w; ++x) dst[x] = pick(dst[x], row[std::size_t(x) + k]);
    }
    for (int y = 0; y < g.h; ++y) {
        float* dst = a.data() + std::size_t(y) * g.w;
        const float* mid = tmp.data() + std::size_t(y) * g.w;
        std::copy(mid, mid + g.w, dst);
        for (int j = std::max(0, y - r); j <= std::min(g.h - 1, y + r); ++j) {
            const float* src = tmp.data() + std::size_t(j) * g.w;
            for (int x = 0; x < g.w; ++x) dst[x] = pick(dst[x], src[x]);
        }
    }
}

// A 1-2-1 tent along rows and columns, edges held: turns a hard step into a two-sample ramp.
void Tent(Plane& a, Grid g, Plane& tmp) {
    tmp.resize(a.size());
    for (int y = 0; y < g.h; ++y) {
        const float* src = a.data() + std::size_t(y) * g.w;
        float* dst = tmp.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x)
            dst[x] = 0.25f * (src[std::max(0, x - 1)] + 2 * src[x] + src[std::min(g.w - 1, x + 1)]);
    }
    for (int y = 0; y < g.h; ++y) {
        const float* up = tmp.data() + std::size_t(std::max(0, y - 1)) * g.w;
        const float* mid = tmp.data() + std::size_t(y) * g.w;
        const float* down = tmp.data() + std::size_t(std::min(g.h - 1, y + 1)) * g.w;
        float* dst = a.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x) dst[x] = 0.25f * (up[x] + 2 * mid[x] + down[x]);
    }
}

// Each sample becomes the largest of every sample's value times exp(-slope * distance) (a
// chamfer distance over the 8 neighbours): the brightest paper nearby, dimmed by how far off it
// is. Two sweeps, forward and back, give the exact chamfer result; in each, the row before
// comes in over three neighbours at once, then the row itself runs along.
void ConeDilate(Plane& a, Grid g, float slope) {
    const float side = std::exp(-slope), diagonal = std::exp(-slope * std::sqrt(2.0f));
    const auto from_row = [&](float* row, const float* prev) {
        for (int x = 0; x < g.w; ++x) row[x] = std::max(row[x], prev[x] * side);
        for (int x = 1; x < g.w; ++x) row[x] = std::max(row[x], prev[x - 1] * diagonal);
        for (int x = 0; x + 1 < g.w; ++x) row[x] = std::max(row[x], prev[x + 1] * diagonal);
    };
    for (int y = 0; y < g.h; ++y) {
        float* row = a.data() + std::size_t(y) * g.w;
        if (y > 0) from_row(row, row - g.w);
        for (int x = 1; x < g.w; ++x) row[x] = std::max(row[x], row[x - 1] * side);
    }
    for (int y = g.h - 1; y >= 0; --y) {
        float* row = a.data() + std::size_t(y) * g.w;
        if (y + 1 < g.h) from_row(row, row + g.w);
        for (int x = g.w - 2; x >= 0; --x) row[x] = std::max(row[x], row[x + 1] * side);
    }
}

// The mean of `value` weighted by `weight` around each sample (three box passes of radius r,
// near a Gaussian of that deviation). Where too little weight lies near a sample (under a large
// cover, beyond the quad), the mean over a four times wider box takes over, smoothly, and at
// the widest the weighted mean of everything; `fallback` when there is no weight at all.
Plane SpreadMeanOn(const Plane& value, const Plane& weight, Grid g, int r, float fallback,
                   Plane& tmp) {
    constexpr float kThin = 0.05f, kBlend = 0.005f;
    const std::size_t n = g.size();
    Plane num(n), den(weight);
    for (std::size_t i = 0; i < n; ++i) num[i] = value[i] * weight[i];
    Blur(num, g, r, 3, tmp);
    Blur(den, g, r, 3, tmp);
    const bool thin = std::any_of(den.begin(), den.end(), [](float d) { return d < kThin; });
    if (!thin) {
        for (std::size_t i = 0; i < n; ++i) num[i] /= den[i];
        return num;
    }
    Plane coarse;
    if (3 * std::size_t(r) >= std::size_t(std::max(g.w, g.h))) {
        double sum = 0, total = 0;
        for (std::size_t i = 0; i < n; ++i) sum += double(value[i]) * weight[i], total += weight[i];
        coarse.assign(n, total > 0 ? float(sum / total) : fallback);
    } else {
        coarse = SpreadMeanOn(value, weight, g, 4 * r, fallback, tmp);
    }
    for (std::size_t i = 0; i < n; ++i) num[i] = (num[i] + kBlend * coarse[i]) / (den[i] + kBlend);
    return num;
}

// `small`, one sample per f x f block of `g`, brought back to every sample of `g` (into `out`)
// bilinearly between block centres.
void Enlarge(const Plane& small, Grid s, Grid g, int f, Plane& out) {
    struct Tap {
        int a, b;
        float t;
    };
    const auto taps = [f](int n, int small_n) {
        std::vector<Tap> out(std::size_t(n), Tap{});
        for (int i = 0; i < n; ++i) {
            const float at = std::clamp((i + 0.5f) / float(f) - 0.5f, 0.0f, float(small_n - 1));
            const int a = std::min(int(at), small_n - 1);
            out[i] = {a, std::min(a + 1, small_n - 1), at - float(a)};
        }
        return out;
    };
    const std::vector<Tap> tx = taps(g.w, s.w), ty = taps(g.h, s.h);
    out.resize(g.size());
    for (int y = 0; y < g.h; ++y) {
        const float* top = small.data() + std::size_t(ty[y].a) * s.w;
        const float* bottom = small.data() + std::size_t(ty[y].b) * s.w;
        float* dst = out.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x) {
            const Tap& h = tx[x];
            const float upper = top[h.a] + (top[h.b] - top[h.a]) * h.t;
            const float lower = bottom[h.a] + (bottom[h.b] - bottom[h.a]) * h.t;
            dst[x] = upper + (lower - upper) * ty[y].t;
        }
    }
}

// SpreadMeanOn into `out`, with a wide blur run on blocks of samples (each its weighted mean value
// and mean weight) and enlarged back: at a radius of several samples the result is smooth at the
// block's scale anyway, and this keeps the blur's cost small.
void SpreadMean(const Plane& value, const Plane& weight, Grid g, int r, float fallback, Plane& out,
                Plane& tmp) {
    const int f = std::max(1, r / 4);
    if (f == 1) {
        out = SpreadMeanOn(value, weight, g, r, fallback, tmp);
        return;
    }
    const Grid s{(g.w + f - 1) / f, (g.h + f - 1) / f};
    Plane block_value(s.size(), 0.0f), block_weight(s.size(), 0.0f);
    for (int y = 0; y < g.h; ++y) {
        const std::size_t i = std::size_t(y) * g.w, b = std::size_t(y / f) * s.w;
        for (int bx = 0, x = 0; bx < s.w; ++bx) {
            float v = 0, w = 0;
            for (const int end = std::min(g.w, x + f); x < end; ++x)
                v += value[i + x] * weight[i + x], w += weight[i + x];
            block_value[b + bx] += v;
            block_weight[b + bx] += w;
        }
    }
    for (int j = 0; j < s.h; ++j)
        for (int i = 0; i < s.w; ++i) {
            const std::size_t b = std::size_t(j) * s.w + i;
            const int count = std::min(f, g.w - i * f) * std::min(f, g.h - j * f);
            block_value[b] = block_weight[b] > 0 ? block_value[b] / block_weight[b] : 0.0f;
            block_weight[b] /= float(count);
        }
    const int small_r = std::max(1, (r + f / 2) / f);
    Enlarge(SpreadMeanOn(block_value, block_weight, s, small_r, fallback, tmp), s, g, f, out);
}

// The q-quantile of `values` where `keep` is at least `at_least`, from at most about 2^16 of
// them taken at even steps; nothing kept: -1.
float Quantile(const Plane& values, const Plane& keep, float at_least, double q) {
    const std::size_t step = std::max<std::size_t>(1, values.size() >> 16);
    std::vector<float> picked;
    for (std::size_t i = 0; i < values.size(); i += step)
        if (keep[i] >= at_least) picked.push_back(values[i]);
    if (picked.empty()) return -1;
    const auto at = picked.begin() + std::ptrdiff_t(q * double(picked.size() - 1));
    std::nth_element(picked.begin(), at, picked.end());
    return *at;
}

// A blur radius in samples: at least 1, and no wider than the grid (a sheet may reach far
// beyond the picture).
int Radius(double samples, Grid g) {
    return int(std::lround(std::clamp(samples, 1.0, double(std::max(g.w, g.h)))));
}

bool Finite(const Quad& q) {
    return std::all_of(q.begin(), q.end(),
                       [](PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The picture's red, green and blue over `area`, one sample per cell x cell block (its mean).
void ReadGrid(const Image& picture, const Rect& area, int cell, Grid g, Plane& red, Plane& green,
              Plane& blue) {
    red.assign(g.size(), 0);
    green.assign(g.size(), 0);
    blue.assign(g.size(), 0);
    if (cell == 1) {
        for (int y = 0; y < g.h; ++y) {
            const Argb* src = picture.row(area.y + y) + area.x;
            const std::size_t base = std::size_t(y) * g.w;
            for (int x = 0; x < g.w; ++x) {
                red[base + x] = float(RedOf(src[x]));
                green[base + x] = float(GreenOf(src[x]));
                blue[base + x] = float(BlueOf(src[x]));
            }
        }
        return;
    }
    for (int y = area.y; y < area.bottom(); ++y) {
        const Argb* src = picture.row(y);
        const std::size_t base = std::size_t((y - area.y) / cell) * g.w;
        for (int x = area.x; x < area.right(); ++x) {
            const std::size_t i = base + std::size_t((x - area.x) / cell);
            red[i] += float(RedOf(src[x]));
            green[i] += float(GreenOf(src[x]));
            blue[i] += float(BlueOf(src[x]));
        }
    }
    for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i) {
            const int bw = std::min(cell, area.width - i * cell);
            const int bh = std::min(cell, area.height - j * cell);
            const float k = 1.0f / float(bw * bh);
            const std::size_t s = std::size_t(j) * g.w + i;
            red[s] *= k, green[s] *= k, blue[s] *= k;
        }
}

// How much of each sample the quad leaves visible as a 0..1 share: its distance inside the
// nearest side, plus a half, so that the edge is anti-aliased over one sample.
Plane QuadCoverage(const Quad& q, Grid g) {
    Plane cov(g.size());
    double nx[4], ny[4], c[4];
    for (int k = 0; k < 4; ++k) {
        const PointF a = q[k], b = q[(k + 1) % 4];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // Positive on the inner side of a side running clockwise on the screen.
        nx[k] = -(b.y - a.y) / len, ny[k] = (b.x - a.x) / len;
        c[k] = -(nx[k] * a.x + ny[k] * a.y);
    }
    for (int y = 0; y < g.h; ++y) {
        double base[4];
        for (int k = 0; k < 4; ++k) base[k] = ny[k] * (y + 0.5) + c[k] + 0.5;
        float* dst = cov.data() + std::size_t(y) * g.w;
        for (int x = 0; x < g.w; ++x) {
            const double at = x + 0.5;
            const double d = std::min(std::min(nx[0] * at + base[0], nx[1] * at + base[1]),
                                      std::min(nx[2] * at + base[2], nx[3] * at + base[3]));
            dst[x] = float(std::clamp(d, 0.0, 1.0));
        }
    }
    return cov;
}

// Lowers `free` to how much of each sample an ellipse (in grid units) leaves uncovered, by the
// distance to its outline in the first order, anti-aliased over one sample.
void CutEllipse(Plane& free, Grid g, double cx, double cy, double rx, double ry) {
    const auto span = [](double from, double to, int n) {
        return std::pair{int(std::clamp(std::floor(from), 0.0, double(n))),
                         int(std::clamp(std::ceil(to), 0.0, double(n)))};
    };
    const auto [x0, x1] = span(cx - rx - 1, cx + rx + 1, g.w);
    const auto [y0, y1] = span(cy - ry - 1, cy + ry + 1, g.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            const double rho = std::hypot(u, v);
            double open = 0;
            if (rho > 1e-9) {
                const double gradient = std::hypot(u / rx, v / ry) / rho;
                open = std::clamp(0.5 + (rho - 1) / gradient, 0.0, 1.0);
            }
            float& f = free[std::size_t(y) * g.w + x];
            f = std::min(f, float(open));
        }
}

float Lookup(const PaperLight& p, const std::vector<float>& plane, double x, double y,
             float outside) {
    if (p.empty() || plane.size() != std::size_t(p.grid_width) * std::size_t(p.grid_height))
        return outside;
    if (!(x >= p.area.x && x < p.area.right() && y >= p.area.y && y < p.area.bottom()))
        return outside;
    const double gx = std::clamp((x - p.area.x) / p.cell - 0.5, 0.0, p.grid_width - 1.0);
    const double gy = std::clamp((y - p.area.y) / p.cell - 0.5, 0.0, p.grid_height - 1.0);
    const int i = std::min(int(gx), std::max(0, p.grid_width - 2));
    const int j = std::min(int(gy), std::max(0, p.grid_height - 2));
    const int i1 = std::min(i + 1, p.grid_width - 1), j1 = std::min(j + 1, p.grid_height - 1);
    const double fx = gx - i, fy = gy - j;
    const auto at = [&](int a, int b) { return double(plane[std::size_t(b) * p.grid_width + a]); };
    const double top = at(i, j) + (at(i1, j) - at(i, j)) * fx;
    const double bottom = at(i, j1) + (at(i1, j1) - at(i, j1)) * fx;
    return float(top + (bottom - top) * fy);
}

// What tells paper from cover. Colours are chromaticities ((r-g)/(r+g+b+24), (b-g)/(...)),
// which keep under shading; the 24 steadies them in the dark.
constexpr float kChromaOffset = 24;
// Paper up to kColourPaper from the paper's own colour, cover from kColourCover.
constexpr float kColourPaper = 0.03f, kColourCover = 0.06f;
// What the paper's own colour is taken from: samples up to kColourNear from the sheet's median
// colour fully, none beyond kColourFar.
constexpr float kColourNear = 0.045f, kColourFar = 0.09f;
// Paper down to kLumaPaper times the brightest paper nearby, cover from kLumaCover.
constexpr float kLumaPaper = 0.89f, kLumaCover = 0.80f;
// Brightness allowed to fall by exp(-kShadeSlope) over the sheet's shorter side without being
// a cover: steady shading and soft shadows stay paper; a finger or a dark object, whose edge
// drops sharply, does not.
constexpr float kShadeSlope = 2.5f;
constexpr double kColourRadius = 0.10;  // of the shorter side: the paper's colour, locally
constexpr double kLightRadius = 0.025;  // of the shorter side: the light's blur
constexpr double kWhiteQuantile = 0.95;

}  // namespace

float PaperLight::paperAt(double x, double y) const {
    return Lookup(*this, paper, x, y, 0.0f);
}

float PaperLight::lightAt(double x, double y) const {
    return Lookup(*this, light, x, y, 1.0f);
}

PaperLight AnalysePaper(const Image& picture, const Quad& sheet,
                        const std::vector<Ellipse>& covers) {
    PaperLight out;
    if (picture.empty() ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height) ||
        !Finite(sheet) || !IsConvexClockwise(sheet))
        return out;
    const SizeF natural = NaturalSize(sheet);
    const double shorter = std::min(natural.width, natural.height);
    if (!(shorter >= 4)) return out;

    // The bounding box, clamped in double before any conversion to int.
    double lx = sheet[0].x, hx = lx, ly = sheet[0].y, hy = ly;
    for (const PointF& p : sheet)
        lx = std::min(lx, p.x), hx = std::max(hx, p.x), ly = std::min(ly, p.y),
        hy = std::max(hy, p.y);
    const auto within = [](double v, int n) { return int(std::clamp(v, 0.0, double(n))); };
    const int x0 = within(std::floor(lx), picture.width), x1 = within(std::ceil(hx), picture.width);
    const int y0 = within(std::floor(ly), picture.height);
    const int y1 = within(std::ceil(hy), picture.height);
    if (x1 <= x0 || y1 <= y0) return out;
    const Rect area{x0, y0, x1 - x0, y1 - y0};

    const auto samples = [&](int c) {
        return std::size_t((area.width + c - 1) / c) * std::size_t((area.height + c - 1) / c);
    };
    int cell = std::max(
        1, int(std::sqrt(double(area.width) * area.height / double(kMaxPaperLightSamples))));
    while (samples(cell) > std::size_t(kMaxPaperLightSamples)) ++cell;
    const Grid g{(area.width + cell - 1) / cell, (area.height + cell - 1) / cell};
    const std::size_t n = g.size();
    const double side = shorter / cell;  // the shorter side in samples

    const Quad q =
        ScaledQuad(sheet, 1.0 / cell, 1.0 / cell, {-double(area.x) / cell, -double(area.y) / cell});
    const Plane cov = QuadCoverage(q, g);
    Plane free;  // empty: no known covers
    for (const Ellipse& e : covers)
        if (std::isfinite(e.cx) && std::isfinite(e.cy) && std::isfinite(e.rx) &&
            std::isfinite(e.ry) && e.rx > 0 && e.ry > 0) {
            free.resize(n, 1.0f);
            CutEllipse(free, g, (e.cx - area.x) / cell, (e.cy - area.y) / cell, e.rx / cell,
                       e.ry / cell);
        }
    // Samples wholly inside and not known to be covered: where the paper's measures come from.
    Plane inside(n);
    bool any_inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        inside[i] = cov[i] >= 1.0f ? (free.empty() ? 1.0f : free[i]) : 0.0f;
        any_inside = any_inside || inside[i] > 0;
    }
    if (!any_inside) return out;

    // Planes are reused as the work goes on: a large sheet has millions of samples.
    Plane red, green, blue, luma(n), tmp, spare(n);
    ReadGrid(picture, area, cell, g, red, green, blue);
    for (std::size_t i = 0; i < n; ++i)
        luma[i] = 0.299f * red[i] + 0.587f * green[i] + 0.114f * blue[i];

    // Colour, from 3 x 3 means: a single sample's grain is as strong as a weak tint.
    BoxPass(red, g, 1, tmp);
    BoxPass(green, g, 1, tmp);
    BoxPass(blue, g, 1, tmp);
    Plane& tint_u = red;
    Plane& tint_v = blue;
    for (std::size_t i = 0; i < n; ++i) {
        const float sum = red[i] + green[i] + blue[i] + kChromaOffset;
        tint_u[i] = (red[i] - green[i]) / sum;
        tint_v[i] = (blue[i] - green[i]) / sum;
    }

    // The paper's colour: first the median over the quad (most of it is paper), then a wide
    // local mean of what is near that, which follows a colour cast across the sheet. The tints
    // become differences from it.
    const float median_u = Quantile(tint_u, inside, 1.0f, 0.5);
    const float median_v = Quantile(tint_v, inside, 1.0f, 0.5);
    Plane& weight = green;
    for (std::size_t i = 0; i < n; ++i)
        weight[i] = inside[i] * Ramp(Distance(tint_u[i] - median_u, tint_v[i] - median_v),
                                     kColourFar, kColourNear);
    const int colour_radius = Radius(kColourRadius * side, g);
    SpreadMean(tint_u, weight, g, colour_radius, median_u, spare, tmp);
    for (std::size_t i = 0; i < n; ++i) tint_u[i] -= spare[i];
    SpreadMean(tint_v, weight, g, colour_radius, median_v, spare, tmp);
    for (std::size_t i = 0; i < n; ++i) tint_v[i] -= spare[i];
    Plane& paper = spare;
    for (std::size_t i = 0; i < n; ++i)
        paper[i] = Ramp(Distance(tint_u[i], tint_v[i]), kColourCover, kColourPaper);

    // The brightest paper near each sample: 3 x 3 means of paper-coloured samples, bright
    // specks opened away, spread outwards dimming by kShadeSlope.
    Plane& num = red;
    Plane& bright = blue;
    for (std::size_t i = 0; i < n; ++i) {
        weight[i] = inside[i] * paper[i];
        num[i] = weight[i] * luma[i];
        bright[i] = weight[i];
    }
    BoxPass(num, g, 1, tmp);
    BoxPass(bright, g, 1, tmp);
    for (std::size_t i = 0; i < n; ++i)
        bright[i] = weight[i] >= 0.5f && bright[i] >= 0.3f ? num[i] / bright[i] : 0.0f;
    RankFilter<true>(bright, g, 2, tmp);
    RankFilter<false>(bright, g, 2, tmp);
    ConeDilate(bright, g, float(kShadeSlope / side));

    // Paper where neither colour nor brightness says cover; single specks of cover closed over;
    // the edge softened; the quad and the known covers cut in.
    for (std::size_t i = 0; i < n; ++i)
        if (bright[i] > 0)
            paper[i] = std::min(paper[i], Ramp(luma[i] / bright[i], kLumaCover, kLumaPaper));
    RankFilter<false>(paper, g, 1, tmp);
    RankFilter<true>(paper, g, 1, tmp);
    Tent(paper, g, tmp);
    for (std::size_t i = 0; i < n; ++i) paper[i] *= cov[i];
    if (!free.empty())
        for (std::size_t i = 0; i < n; ++i) paper[i] = std::min(paper[i], free[i]);

    // The light: brightness blurred over clear paper only (not the soft rim next to a cover,
    // whose samples mix in the cover), over its bright end.
    for (std::size_t i = 0; i < n; ++i)
        weight[i] = cov[i] >= 1.0f ? Ramp(paper[i], 0.8f, 0.95f) : 0.0f;
    Plane& light = red;
    SpreadMean(luma, weight, g, Radius(kLightRadius * side, g), 0.0f, light, tmp);
    const float white = Quantile(light, weight, 0.5f, kWhiteQuantile);
    for (float& l : light) l = white > 0 ? std::clamp(l / white, 0.0f, 1.0f) : 1.0f;

    out.area = area;
    out.cell = cell;
    out.grid_width = g.w;
    out.grid_height = g.h;
    out.paper = std::move(paper);
    out.light = std::move(light);
    return out;
}

}  // namespace marevisk
