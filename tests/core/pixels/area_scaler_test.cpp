#include "core/pixels/area_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/pixels/fit_rule.h"

namespace marevisk {
namespace {

constexpr int kMaxSource = 2000, kMaxTarget = 416;

// Every size a photo or a capture could be reduced from, against every size a canvas side could
// want: each source position falls on one target or two neighbours, never on none, with weights
// that add up to the same total for every source position and for every target.
TEST(AreaScalerTest, AxisTablesShareEverySourceLineOutEvenly) {
    for (int src = 1; src <= kMaxSource; ++src)
        for (int want = 1; want <= kMaxTarget; ++want) {
            const AreaAxis axis = AreaAxis::Make(src, want);
            const int dst = std::min(src, want);
            ASSERT_EQ(axis.dst, dst) << src << " -> " << want;
            ASSERT_EQ(int(axis.first.size()), src);
            ASSERT_EQ(int(axis.share.size()), src);
            // Positions come in order, so the totals of the target in hand and the next suffice.
            long long here = 0, next = 0;
            int last = 0;
            bool ok = axis.first[0] == 0;
            for (int i = 0; i < src; ++i) {
                const int j = axis.first[std::size_t(i)], w = axis.share[std::size_t(i)];
                if (j != last) {
                    ok &= j == last + 1 && here == src;  // no gap; the finished target is whole
                    here = next, next = 0, last = j;
                }
                ok &= w >= 1 && w <= dst;  // never nothing, never more than the position
                here += w;
                next += dst - w;  // the rest falls on the next target
            }
            ok &= here == src && next == 0 && last == dst - 1;
            if (!ok) FAIL() << src << " -> " << dst;
        }
}

// The tables against the overlaps worked out with a division for every position.
TEST(AreaScalerTest, AxisTablesAreTheExactOverlaps) {
    for (int src = 1; src <= kMaxSource; src += (src < 450 ? 1 : 13))
        for (int dst = 1; dst <= std::min(src, kMaxTarget); ++dst) {
            const AreaAxis axis = AreaAxis::Make(src, dst);
            for (int i = 0; i < src; ++i) {
                const long long lo = (long long)i * dst, j = lo / src;
                const long long share = std::min(lo + dst, (j + 1) * src) - lo;
                if (axis.first[std::size_t(i)] != j || axis.share[std::size_t(i)] != share)
                    FAIL() << src << " -> " << dst << ": position " << i;
            }
        }
}

// The sizes the tests below run whole rows and columns through, besides the full ranges.
const std::vector<int> kSampleTargets = {1, 2, 3, 7, 100, 215, 216, 222, 288, 389, 415, 416};
const std::vector<int> kSampleSources = {416, 417, 600, 640, 800, 1200, 1600, 1999, 2000};

// One row of every width up to 2,000 against a sample of target widths, and every target width
// against a sample of source widths: exactly flat.
TEST(AreaScalerTest, FlatRowsStayFlat) {
    const Argb colour = MakeArgb(200, 17, 93);
    const std::vector<Argb> row(kMaxSource, colour);
    auto check = [&](int src, int dst) {
        AreaScaler s(src, 1, Orientation{}, dst, 1);
        s.addRow(0, row.data());
        const Image out = s.finish(MakeArgb(255, 255, 255));
        if (out.width != std::min(src, dst)) return testing::AssertionFailure() << src << " wide";
        for (Argb p : out.pixels)
            if (p != colour) return testing::AssertionFailure() << src << " -> " << dst;
        return testing::AssertionSuccess();
    };
    for (int src = 1; src <= kMaxSource; ++src)
        for (int dst : kSampleTargets) ASSERT_TRUE(check(src, dst));
    for (int src : kSampleSources)
        for (int dst = 1; dst <= kMaxTarget; ++dst) ASSERT_TRUE(check(src, dst));
}

// Columns run along the other axis.
TEST(AreaScalerTest, FlatColumnsStayFlat) {
    const Argb colour = MakeArgb(1, 254, 128);
    const Argb pixel[1] = {colour};
    auto check = [&](int src, int dst) {
        AreaScaler s(1, src, Orientation{}, 1, dst);
        for (int y = 0; y < src; ++y) s.addRow(y, pixel);
        const Image out = s.finish(MakeArgb(0, 0, 0));
        for (Argb p : out.pixels)
            if (p != colour) return testing::AssertionFailure() << src << " -> " << dst;
        return testing::AssertionSuccess();
    };
    for (int src = 1; src <= kMaxSource; ++src)
        for (int dst : kSampleTargets) ASSERT_TRUE(check(src, dst));
    for (int src : kSampleSources)
        for (int dst = 1; dst <= kMaxTarget; ++dst) ASSERT_TRUE(check(src, dst));
}

// The sizes users reported pale lines at, placed on the 288 x 416 canvas by the fit rule.
TEST(AreaScalerTest, ReportedPhotoSizesShowNoLineOffTheirColour) {
    const Argb red = MakeArgb(255, 0, 0);
    struct Size {
        int w, h;
    };
    for (const Size size :
         {Size{600, 800}, Size{800, 600}, Size{480, 640}, Size{1200, 1600}, Size{300, 225}}) {
        const Rect place = FitCentred(288, 416, size.w, size.h);
        AreaScaler s(size.w, size.h, Orientation{}, place.width, place.height);
        const std::vector<Argb> row(std::size_t(size.w), red);
        for (int y = size.h - 1; y >= 0; --y) s.addRow(y, row.data());  // bottom-up, as BMP
        const Image out = s.finish(MakeArgb(240, 240, 240));
        ASSERT_EQ(out.width, place.width);
        ASSERT_EQ(out.height, place.height);
        const long long off =
            std::count_if(out.pixels.begin(), out.pixels.end(), [&](Argb p) { return p != red; });
        EXPECT_EQ(off, 0) << size.w << " x " << size.h << " -> " << place.width << " x "
                          << place.height;
    }
}

// Whole pictures for a sample of size pairs, orientations, row orders and see-through colours.
TEST(AreaScalerTest, FlatPicturesStayFlatInEveryOrientation) {
    std::mt19937 random(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int n = 0; n < 160; ++n) {
        const int w = pick(1, n < 40 ? kMaxSource : 300), h = pick(1, n < 40 ? 600 : 300);
        const Orientation o{pick(1, 8)};
        const int dw = pick(1, kMaxTarget), dh = pick(1, kMaxTarget);
        const int alpha = n % 3 == 0 ? pick(0, 255) : 255;
        const Argb colour = MakeArgb(pick(0, 255), pick(0, 255), pick(0, 255), alpha);
        const Argb background = MakeArgb(pick(0, 255), pick(0, 255), pick(0, 255));
        AreaScaler s(w, h, o, dw, dh);
        const std::vector<Argb> row(std::size_t(w), colour);
        std::vector<int> order(static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) order[std::size_t(y)] = y;
        std::shuffle(order.begin(), order.end(), random);
        for (int y : order) s.addRow(y, row.data());
        const Image out = s.finish(background);
        const int upright_w = o.transposed() ? h : w, upright_h = o.transposed() ? w : h;
        ASSERT_EQ(out.width, std::min(dw, upright_w));
        ASSERT_EQ(out.height, std::min(dh, upright_h));
        // The colour laid over the background, rounded once.
        auto over = [&](int c, int b) {
            return int(std::floor((c * alpha + b * (255 - alpha)) / 255.0 + 0.5));
        };
        const Argb expected = MakeArgb(over(RedOf(colour), RedOf(background)),
                                       over(GreenOf(colour), GreenOf(background)),
                                       over(BlueOf(colour), BlueOf(background)));
        for (Argb p : out.pixels)
            ASSERT_EQ(p, expected) << w << " x " << h << " orientation " << o.code << " -> " << dw
                                   << " x " << dh << " alpha " << alpha;
    }
}

// Small pictures of random pixels against area averages worked out in floating point from the
// upright picture: every target pixel within one level.
TEST(AreaScalerTest, MatchesTheAreaAverageOfTheUprightPicture) {
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int n = 0; n < 300; ++n) {
        const int w = pick(1, 37), h = pick(1, 37);
        const Orientation o{pick(1, 8)};
        const bool see_through = n % 2 == 1;
        Image stored(w, h);
        for (Argb& p : stored.pixels)
            p = MakeArgb(pick(0, 255), pick(0, 255), pick(0, 255),
                         see_through ? pick(0, 255) : 255);
        const int uw = o.transposed() ? h : w, uh = o.transposed() ? w : h;
        Image upright(uw, uh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int u = 0, v = 0;
                o.map(x, y, w, h, u, v);
                upright.row(v)[u] = stored.at(x, y);
            }
        const int dw = pick(1, uw), dh = pick(1, uh);
        AreaScaler s(w, h, o, dw, dh);
        for (int y = 0; y < h; ++y) s.addRow(y, stored.row(y));
        const Argb background = MakeArgb(30, 60, 90);
        const Image out = s.finish(background);
        ASSERT_EQ(out.width, dw);
        ASSERT_EQ(out.height, dh);
        auto overlap = [](double lo, double hi, int i) {
            return std::max(0.0, std::min(hi, i + 1.0) - std::max(lo, double(i)));
        };
        for (int v = 0; v < dh; ++v)
            for (int u = 0; u < dw; ++u) {
                const double x0 = double(u) * uw / dw, x1 = double(u + 1) * uw / dw;
                const double y0 = double(v) * uh / dh, y1 = double(v + 1) * uh / dh;
                double sum[3] = {0, 0, 0}, cover = 0, area = 0;
                for (int y = 0; y < uh; ++y)
                    for (int x = 0; x < uw; ++x) {
                        const double weight = overlap(x0, x1, x) * overlap(y0, y1, y);
                        const Argb p = upright.at(x, y);
                        const double a = AlphaOf(p) / 255.0;
                        sum[0] += weight * a * RedOf(p), sum[1] += weight * a * GreenOf(p);
                        sum[2] += weight * a * BlueOf(p);
                        cover += weight * a, area += weight;
                    }
                const int bg[3] = {RedOf(background), GreenOf(background), BlueOf(background)};
                const int got[3] = {RedOf(out.at(u, v)), GreenOf(out.at(u, v)),
                                    BlueOf(out.at(u, v))};
                for (int c = 0; c < 3; ++c) {
                    const double want = (sum[c] + (area - cover) * bg[c]) / area;
                    ASSERT_NEAR(got[c], want, 1.0)
                        << w << " x " << h << " orientation " << o.code << " -> " << dw << " x "
                        << dh << " at " << u << ", " << v;
                }
            }
    }
}

// At the picture's own size each pixel is laid over the background and rounded, exactly: no
// averaging, however the picture is turned, and rows that never arrive show the background.
TEST(AreaScalerTest, AtTheSameSizeEachPixelIsLaidOverTheBackground) {
    std::mt19937 random(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int n = 0; n < 200; ++n) {
        const int w = pick(1, 40), h = pick(1, 40);
        const Orientation o{pick(1, 8)};
        const bool see_through = n % 2 == 1;
        Image stored(w, h);
        for (Argb& p : stored.pixels)
            p = MakeArgb(pick(0, 255), pick(0, 255), pick(0, 255),
                         see_through ? pick(0, 255) : 255);
        const int missing = pick(-1, h - 1);  // a row that never arrives, or none
        const int uw = o.transposed() ? h : w, uh = o.transposed() ? w : h;
        AreaScaler s(w, h, o, uw, uh);
        for (int y = 0; y < h; ++y)
            if (y != missing) s.addRow(y, stored.row(y));
        const Argb background = MakeArgb(pick(0, 255), pick(0, 255), pick(0, 255));
        const Image out = s.finish(background);
        ASSERT_EQ(out.width, uw);
        ASSERT_EQ(out.height, uh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int u = 0, v = 0;
                o.map(x, y, w, h, u, v);
                const Argb p = y == missing ? Argb(0) : stored.at(x, y);
                const int a = AlphaOf(p);
                auto over = [&](int c, int bg) {
                    return (2 * (c * a + (255 - a) * bg) + 255) / 510;
                };
                const Argb want = MakeArgb(over(RedOf(p), RedOf(background)),
                                           over(GreenOf(p), GreenOf(background)),
                                           over(BlueOf(p), BlueOf(background)));
                ASSERT_EQ(out.at(u, v), want)
                    << w << " x " << h << " orientation " << o.code << " at " << x << ", " << y;
            }
    }
}

TEST(AreaScalerTest, AveragesTheAreaBehindEachPixel) {
    Image src(4, 2);
    const Argb row0[4] = {MakeArgb(0, 0, 0), MakeArgb(200, 0, 0), MakeArgb(10, 10, 10),
                          MakeArgb(10, 10, 10)};
    const Argb row1[4] = {MakeArgb(0, 0, 0), MakeArgb(200, 0, 0), MakeArgb(30, 30, 30),
                          MakeArgb(30, 30, 30)};
    std::copy_n(row0, 4, src.row(0));
    std::copy_n(row1, 4, src.row(1));
    const Image out = ScaleArea(src, 2, 1);
    EXPECT_EQ(out.at(0, 0), MakeArgb(100, 0, 0));
    EXPECT_EQ(out.at(1, 0), MakeArgb(20, 20, 20));
}

TEST(AreaScalerTest, SplitsAPixelBetweenTheTwoTargetsItStraddles) {
    // Three pixels to two: the middle one counts half to each side.
    const Argb row[3] = {MakeArgb(90, 0, 0), MakeArgb(0, 90, 0), MakeArgb(0, 0, 90)};
    AreaScaler s(3, 1, Orientation{}, 2, 1);
    s.addRow(0, row);
    const Image out = s.finish(0xff000000u);
    EXPECT_EQ(out.at(0, 0), MakeArgb(60, 30, 0));
    EXPECT_EQ(out.at(1, 0), MakeArgb(0, 30, 60));
}

TEST(AreaScalerTest, UnevenRatiosKeepAFlatColourFlat) {
    Image src(288, 416, MakeArgb(12, 200, 99));
    const Image out = ScaleArea(src, 222, 389);
    ASSERT_EQ(out.width, 222);
    ASSERT_EQ(out.height, 389);
    for (Argb p : out.pixels) ASSERT_EQ(p, MakeArgb(12, 200, 99));
}

TEST(AreaScalerTest, TurnsPicturesUprightWhileReducing) {
    // 2 x 1 stored, left pixel red; orientation 6 (turned right) shows it 1 x 2 with red on top.
    const Argb row[2] = {MakeArgb(255, 0, 0), MakeArgb(0, 0, 255)};
    struct Case {
        int code, w, h;
        int red_x, red_y;
    };
    for (const Case c : {Case{1, 2, 1, 0, 0}, Case{2, 2, 1, 1, 0}, Case{6, 1, 2, 0, 0},
                         Case{8, 1, 2, 0, 1}, Case{3, 2, 1, 1, 0}, Case{5, 1, 2, 0, 0}}) {
        AreaScaler s(2, 1, Orientation{c.code}, c.w, c.h);
        s.addRow(0, row);
        const Image out = s.finish(0xff000000u);
        ASSERT_EQ(out.width, c.w) << c.code;
        ASSERT_EQ(out.height, c.h) << c.code;
        EXPECT_EQ(out.at(c.red_x, c.red_y), MakeArgb(255, 0, 0)) << "orientation " << c.code;
    }
}

TEST(AreaScalerTest, MissingRowsAndTransparencyShowTheBackground) {
    AreaScaler s(2, 2, Orientation{}, 2, 2);
    const Argb half[2] = {MakeArgb(255, 255, 255, 0), MakeArgb(0, 0, 0, 255)};
    s.addRow(0, half);  // row 1 never arrives
    s.addRow(-1, half);
    s.addRow(2, half);  // outside the picture: ignored
    EXPECT_EQ(s.rowsAdded(), 1);
    const Image out = s.finish(MakeArgb(10, 20, 30));
    EXPECT_EQ(out.at(0, 0), MakeArgb(10, 20, 30));
    EXPECT_EQ(out.at(1, 0), MakeArgb(0, 0, 0));
    EXPECT_EQ(out.at(0, 1), MakeArgb(10, 20, 30));
}

TEST(AreaScalerTest, ATargetLargerThanTheSourceIsTakenPixelByPixel) {
    const Argb row[3] = {MakeArgb(1, 2, 3), MakeArgb(4, 5, 6), MakeArgb(7, 8, 9)};
    AreaScaler s(3, 1, Orientation{}, 10, 10);
    s.addRow(0, row);
    const Image out = s.finish(0xff000000u);
    ASSERT_EQ(out.width, 3);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.pixels, std::vector<Argb>(row, row + 3));

    // A whole image enlarged takes the pixel under each target pixel's centre.
    Image src(2, 1);
    src.row(0)[0] = row[0], src.row(0)[1] = row[2];
    const Image big = ScaleArea(src, 4, 2);
    ASSERT_EQ(big.width, 4);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::vector<Argb>(big.row(y), big.row(y) + 4),
                  (std::vector<Argb>{row[0], row[0], row[2], row[2]}));
    EXPECT_TRUE(ScaleArea(src, 0, 3).empty());
    EXPECT_TRUE(ScaleArea(Image(), 3, 3).empty());
}

}  // namespace
}  // namespace marevisk
