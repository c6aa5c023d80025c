#include "core/sheet/sheet_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/sheet/region_outline.h"
#include "core/sheet/regions.h"
#include "core/sheet/sheet_shape.h"
#include "core/sheet/working_copy.h"

namespace marevisk {
namespace {

constexpr int kWorkingSide = 512;
constexpr double kLeastCover = 0.03;    // of the picture's area
constexpr int kLeastContrast = 48;      // luma levels between the dark and bright ends
constexpr double kQualitySlack = 0.02;  // a grown region may fit a little worse, not more
// Brightness thresholds, as fractions of the picture's luma range below its bright end, tried
// from the brightest down so that a shaded sheet is found whole.
constexpr std::array<double, 9> kThresholdSteps{0.03, 0.06, 0.09, 0.12, 0.17,
                                                0.22, 0.32, 0.42, 0.52};

struct Planes {
    std::vector<std::uint8_t> luma;
    // The luma where the colour is nearly neutral (saturation at most 0.2: white, grey, not
    // skin), else 0, so that one comparison tells a bright, colourless pixel.
    std::vector<std::uint8_t> neutral_luma;
};

Planes Measure(const Image& img) {
    Planes p;
    p.luma.resize(img.pixels.size());
    p.neutral_luma.resize(img.pixels.size());
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const Argb c = img.pixels[i];
        const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        p.luma[i] = std::uint8_t((77 * r + 150 * g + 29 * b) >> 8);
        p.neutral_luma[i] = 5 * (hi - lo) <= hi ? p.luma[i] : 0;
    }
    return p;
}

// The luma below which `fraction` of the pixels lie.
int Percentile(const std::array<int, 256>& histogram, long total, double fraction) {
    long seen = 0;
    for (int v = 0; v < 256; ++v)
        if ((seen += histogram[v]) >= fraction * total) return v;
    return 255;
}

struct Candidate {
    Quad quad;
    int area = 0;
    int first = 0;  // one of its pixels, to recognise the same region grown at a lower threshold
    double quality = 0;
};

}  // namespace

std::optional<Quad> FindSheet(const Image& picture) {
    const WorkingCopy copy = ReduceForSearch(picture, kWorkingSide);
    if (copy.image.empty()) return std::nullopt;
    const int w = copy.image.width, h = copy.image.height;
    const long total = long(w) * h;
    const Planes planes = Measure(copy.image);

    // "Bright" is relative to this picture: between its dark end (5th percentile) and its
    // bright end (99th), so exposure and the camera's white balance matter little.
    std::array<int, 256> histogram{};
    for (std::uint8_t v : planes.luma) ++histogram[v];
    const int dark = Percentile(histogram, total, 0.05),
              bright = Percentile(histogram, total, 0.99);
    if (bright - dark < kLeastContrast) return std::nullopt;

    const int least_area = int(std::ceil(kLeastCover * total));
    std::optional<Candidate> best;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(total));
    for (double step : kThresholdSteps) {
        // At least 1, so that coloured pixels (0 in neutral_luma) never pass.
        const int threshold = std::max(1, int(std::lround(bright - step * (bright - dark))));
        for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = planes.neutral_luma[i] >= threshold;
        const Regions regions = LabelRegions(mask, w, h);
        std::optional<Candidate> pick;
        for (int label = 1; label <= regions.count(); ++label) {
            if (regions.area[label] < least_area) continue;
            if (pick && regions.area[label] <= pick->area) continue;
            // Below the first threshold that found a sheet, only that same region may grow (a
            // shaded sheet shows whole); a separate, dimmer region is not the bright one.
            if (best && (regions.label[best->first] != label || regions.area[label] <= best->area))
                continue;
            const auto shape =
                JudgeSheetShape(TraceOutline(regions, label, w), regions.area[label], w, h);
            if (!shape || (best && shape->quality < best->quality - kQualitySlack)) continue;
            pick =
                Candidate{shape->quad, regions.area[label], regions.first[label], shape->quality};
        }
        if (pick) best = pick;
    }
    if (!best) return std::nullopt;
    const double cell = copy.cell;
    return ClampedInto(ScaledQuad(best->quad, cell, cell), picture.width, picture.height);
}

}  // namespace marevisk
