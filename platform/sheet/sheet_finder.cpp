#include "platform/sheet/sheet_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/sheet/convex_hull.h"
#include "platform/sheet/edge_fit.h"
#include "platform/sheet/quad_fit.h"
#include "platform/sheet/regions.h"
#include "platform/sheet/working_copy.h"

namespace marevisk {
namespace {

constexpr int kWorkingSide = 512;
constexpr double kLeastCover = 0.03;          // of the picture's area
constexpr int kLeastContrast = 48;            // luma levels between the dark and bright ends
constexpr double kQuadOfHull = 0.88;          // a four-cornered outline: the best quad fills it
constexpr double kRegionOfHull = 0.80;        // few dents (fingers over an edge are fine)
constexpr double kLeastSideRatio = 0.12;      // a thin line is not a sheet
constexpr double kLeastSidePixels = 8;        // of the working copy: room for at least a word
constexpr double kLeastOppositeRatio = 0.25;  // the far side of a sheet against the near one
constexpr double kStraightTolerance = 0.006;  // of the diagonal
constexpr double kLeastStraight = 0.85;       // of the outline along the four sides
constexpr double kFitReach = 0.03;            // of the diagonal: how far sides and corners may move
constexpr double kLeastCornerAngle = 25;      // degrees; a triangle's fourth "corner" is flat
constexpr double kMostCornerAngle = 155;      // degrees
// Brightness thresholds, as fractions of the picture's luma range below its bright end, tried
// from the brightest down so that a shaded sheet is found whole.
constexpr std::array<double, 5> kThresholdSteps{0.12, 0.22, 0.32, 0.42, 0.52};

struct Planes {
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> neutral;  // saturation at most 0.2: white, grey, not skin
};

Planes Measure(const Image& img) {
    Planes p;
    p.luma.resize(img.pixels.size());
    p.neutral.resize(img.pixels.size());
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const Argb c = img.pixels[i];
        const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        p.luma[i] = std::uint8_t((77 * r + 150 * g + 29 * b) >> 8);
        p.neutral[i] = 5 * (hi - lo) <= hi;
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

double CornerDegrees(PointF before, PointF at, PointF after) {
    const double ax = before.x - at.x, ay = before.y - at.y, bx = after.x - at.x,
                 by = after.y - at.y;
    const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

struct Candidate {
    Quad quad;
    int area = 0;
    int first = 0;  // one of its pixels, to recognise the same region grown at a lower threshold
    double quality = 0;
};

struct Outline {
    std::vector<PointF> corners;  // of the first and last pixel square on every row: for the hull
    std::vector<PointF> edges;    // middles of the pixel edges on the outline, seen along rows
                                  // and columns: for fitting the sides
};

Outline TraceOutline(const Regions& regions, int label, int w, int h) {
    Outline out;
    std::vector<int> top(w, -1), bottom(w, -1);
    for (int y = regions.first[label] / w; y < h; ++y) {
        const int* row = regions.label.data() + std::size_t(y) * w;
        int x0 = -1, x1 = -1;
        for (int x = 0; x < w; ++x)
            if (row[x] == label) {
                if (x0 < 0) x0 = x;
                x1 = x;
                if (top[x] < 0) top[x] = y;
                bottom[x] = y;
            }
        if (x0 < 0) continue;
        const double y0 = y, y1 = y + 1, left = x0, right = x1 + 1;
        out.corners.insert(out.corners.end(), {{left, y0}, {left, y1}, {right, y0}, {right, y1}});
        out.edges.insert(out.edges.end(), {{left, y + 0.5}, {right, y + 0.5}});
    }
    for (int x = 0; x < w; ++x)
        if (top[x] >= 0)
            out.edges.insert(out.edges.end(),
                             {{x + 0.5, double(top[x])}, {x + 0.5, bottom[x] + 1.0}});
    return out;
}

double DistanceToSegment(PointF p, PointF a, PointF b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The share of outline points within `tolerance` of the quadrilateral's sides: a sheet's outline
// runs straight along them, a shirt's curves away.
double ShareNearOutline(const Quad& q, const std::vector<PointF>& outline, double tolerance) {
    if (outline.empty()) return 0;
    std::size_t near = 0;
    for (const PointF& p : outline)
        for (int i = 0; i < 4; ++i)
            if (DistanceToSegment(p, q[i], q[(i + 1) % 4]) <= tolerance) {
                ++near;
                break;
            }
    return double(near) / double(outline.size());
}

// Whether the region is four-cornered enough to be a sheet, and how well its quad fits.
std::optional<Candidate> Judge(const Regions& regions, int label, int w, int h) {
    const Outline outline = TraceOutline(regions, label, w, h);
    const std::vector<PointF> hull = ConvexHull(outline.corners);
    const auto quad = LargestInscribedQuad(hull);
    if (!quad) return std::nullopt;
    const double hull_area = PolygonArea(hull), quad_area = SignedArea(*quad);
    if (hull_area <= 0 || quad_area <= 0) return std::nullopt;
    const double quad_of_hull = quad_area / hull_area;
    const double region_of_hull = regions.area[label] / hull_area;
    if (quad_of_hull < kQuadOfHull || region_of_hull < kRegionOfHull) return std::nullopt;
    const SizeF size = NaturalSize(*quad);
    if (std::min(size.width, size.height) < kLeastSideRatio * std::max(size.width, size.height) ||
        std::min(size.width, size.height) < kLeastSidePixels)
        return std::nullopt;
    // Perspective shortens a far side, but not to a point: that is a triangle.
    const auto side = [&](int i) {
        const PointF a = (*quad)[i], b = (*quad)[(i + 1) % 4];
        return std::hypot(b.x - a.x, b.y - a.y);
    };
    for (int i = 0; i < 2; ++i)
        if (std::min(side(i), side(i + 2)) < kLeastOppositeRatio * std::max(side(i), side(i + 2)))
            return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        const double angle = CornerDegrees((*quad)[(i + 3) % 4], (*quad)[i], (*quad)[(i + 1) % 4]);
        if (angle < kLeastCornerAngle || angle > kMostCornerAngle) return std::nullopt;
    }
    const double reach = kFitReach * std::hypot(w, h);
    const Quad fitted = FitSidesToOutline(*quad, outline.edges, reach);
    const double straight =
        ShareNearOutline(fitted, outline.edges, kStraightTolerance * std::hypot(w, h));
    if (straight < kLeastStraight) return std::nullopt;
    return Candidate{fitted, regions.area[label], regions.first[label],
                     quad_of_hull * region_of_hull};
}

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
        const int threshold = int(std::lround(bright - step * (bright - dark)));
        for (std::size_t i = 0; i < mask.size(); ++i)
            mask[i] = planes.neutral[i] && planes.luma[i] >= threshold;
        const Regions regions = LabelRegions(mask, w, h);
        std::optional<Candidate> pick;
        for (int label = 1; label <= regions.count(); ++label) {
            if (regions.area[label] < least_area) continue;
            if (pick && regions.area[label] <= pick->area) continue;
            // Below the first threshold that found a sheet, only that same region may grow (a
            // shaded sheet shows whole); a separate, dimmer region is not the bright one.
            if (best && (regions.label[best->first] != label || regions.area[label] <= best->area))
                continue;
            const auto judged = Judge(regions, label, w, h);
            if (!judged) continue;
            if (best && judged->quality < best->quality - 0.02) continue;
            pick = judged;
        }
        if (pick) best = pick;
    }
    if (!best) return std::nullopt;
    const double cell = copy.cell;
    return ClampedInto(ScaledQuad(best->quad, cell, cell), picture.width, picture.height);
}

}  // namespace marevisk
