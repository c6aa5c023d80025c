// Where the held sheet's paper shows and how it is lit, on made-up photographs whose paper,
// shading and fingertips are known from how they were drawn.
#include "core/sheet/paper_light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/sheet/homography.h"
#include "tests/fixtures/sheet_photo.h"

namespace marevisk {
namespace {

using fixtures::SheetPhotoSpec;

// Distance from `p` to the quad's outline, positive inside.
double Depth(const Quad& q, PointF p) {
    // Starting at infinity lets the first edge's distance always replace it, so the result is the
    // least signed distance to any of the four edge lines. The sign is positive inside only for
    // corners ordered clockwise on screen (y down), as every quad here is. For kLevel and p =
    // (300, 300): the cross product for the upper edge is 240 * 50 - (-10) * 100 = 13000, over a
    // length of 240.2, giving about 54 pixels.
    double d = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 4; ++k) {
        const PointF a = q[k], b = q[(k + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // Outside, this is minus the largest distance past any edge line, which near a corner is
        // less than the true distance. So Depth <= -1 still means at least a pixel outside.
        d = std::min(d, cross / std::hypot(b.x - a.x, b.y - a.y));
    }
    return d;
}

// Where MakeSheetPhoto draws the fingertips: ellipses 1.2 t wide and t high (radii; t is 3.5% of
// the upper edge), centred 18% and 84% along the upper edge and 0.3 t below it.
std::array<Ellipse, 2> Fingertips(const Quad& q) {
    // Corners 0 and 1 are the upper edge. For kLevel it is 240.2 long, so t is about 8.4 and the
    // tips have radii of about 10.1 by 8.4.
    const PointF a = q[0], b = q[1];
    const double t = 0.035 * std::hypot(b.x - a.x, b.y - a.y);
    const auto at = [&](double s) {
        // The 0.3 t drop is added to y alone, straight down the picture, not at right angles to a
        // tilted edge.
        return Ellipse{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y) + 0.3 * t, 1.2 * t, t};
    };
    // Left tip first, then right, matching the 0.18 and 0.84 the light rows probe.
    return {at(0.18), at(0.84)};
}

// Whether `p` lies in `e` grown by `grow` pixels all round (shrunk when negative).
bool InEllipse(const Ellipse& e, PointF p, double grow) {
    const double dx = (p.x - e.cx) / (e.rx + grow), dy = (p.y - e.cy) / (e.ry + grow);
    // Using <= counts the outline itself as inside. A negative grow tests a band well within the
    // ellipse.
    return dx * dx + dy * dy <= 1;
}

// A darker patch over the whole picture, as a hand's shadow: `depth` darker within `radius` of
// `centre`, fading to nothing over `penumbra` pixels beyond.
struct Shadow {
    PointF centre;
    // The default penumbra of 1 keeps factor from dividing by zero. A depth of 0 makes factor 1
    // everywhere.
    double radius = 0, penumbra = 1, depth = 0;

    double factor(PointF p) const {
        // t is 0 anywhere within radius and reaches 1 at radius + penumbra.
        const double t =
            std::clamp((std::hypot(p.x - centre.x, p.y - centre.y) - radius) / penumbra, 0.0, 1.0);
        // This is a smoothstep fade, 3t² - 2t³. For example, with depth 0.3 and t = 0.5, the
        // smoothstep is 0.5, so the factor is 1 - 0.3 * 0.5 = 0.85.
        return 1 - depth * (1 - t * t * (3 - 2 * t));
    }
};

// A fixture spec plus two effects that Photo lays over the drawn picture afterwards.
struct PhotoRow {
    const char* name;
    SheetPhotoSpec spec;
    Shadow shadow{};
    // Lamplight on one side only: none at the sheet's leftmost corner, rising steadily to this
    // (green times 1 - warming / 2, blue times 1 - warming) at its rightmost.
    double warming = 0;
    // gtest prints the row's name, not its bytes, when a parameterised case fails.
    friend void PrintTo(const PhotoRow& row, std::ostream* os) { *os << row.name; }
};

Image Photo(const PhotoRow& row) {
    Image img = fixtures::MakeSheetPhoto(row.spec);
    // Rows with neither effect return the fixture's pixels untouched.
    if (row.shadow.depth == 0 && row.warming == 0) return img;
    // The warming ramp runs between the leftmost and rightmost corner x, not across the whole
    // picture.
    double left = img.width, right = 0;
    for (const PointF& p : row.spec.sheet) left = std::min(left, p.x), right = std::max(right, p.x);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double f = row.shadow.depth == 0 ? 1 : row.shadow.factor({x + 0.5, y + 0.5});
            // w is 0 at the left and reaches warming at the right, and is held there past the
            // sheet. For example, warming 0.35 at the right multiplies green by 0.825 and blue by
            // 0.65.
            const double w = row.warming * std::clamp((x + 0.5 - left) / (right - left), 0.0, 1.0);
            const Argb c = img.at(x, y);
            // Channels are rounded to the nearest integer after scaling. The shadow scales red
            // alone, while green and blue also take the warming.
            const auto dim = [](int v, double by) { return int(std::lround(v * by)); };
            img.row(y)[x] = MakeArgb(dim(RedOf(c), f), dim(GreenOf(c), f * (1 - w / 2)),
                                     dim(BlueOf(c), f * (1 - w)));
        }
    return img;
}

// Whether `p` is on the sheet's paper at least `margin` pixels from its outline and from any
// fingertip.
bool ClearPaper(const SheetPhotoSpec& spec, PointF p, double margin) {
    // margin keeps out the pixels next to the outline, where paper and background blend.
    if (Depth(spec.sheet, p) < margin) return false;
    // Tips are grown by the same margin, so the soft band around each fingertip is not counted as
    // paper either.
    if (spec.fingers)
        for (const Ellipse& tip : Fingertips(spec.sheet))
            if (InEllipse(tip, p, margin)) return false;
    return true;
}

// The auto&& parameter makes this a template. The lambda fills in whatever the row changes on top
// of the spec's defaults and the given sheet.
SheetPhotoSpec With(Quad sheet, auto&& change) {
    SheetPhotoSpec s;
    s.sheet = sheet;
    change(s);
    return s;
}

// Corners go top-left, top-right, bottom-right, bottom-left, clockwise on screen, which Depth
// needs for inside to be positive. kLevel is nearly square to the picture.
const Quad kLevel{{{200, 250}, {440, 240}, {445, 420}, {205, 430}}};
// kReceding's left edge is 220 pixels high and its right only 116, as if the sheet leaned away.
const Quad kReceding{{{150, 220}, {430, 262}, {430, 378}, {150, 440}}};
// kTurned has no horizontal or vertical edge.
const Quad kTurned{{{250, 170}, {470, 250}, {410, 415}, {190, 335}}};

// The sheet's middle, for a shadow over it; its shorter side sets the shadow's size.
Shadow SoftShadowOver(const Quad& q, double depth) {
    // The centre is the mean of the four corners.
    PointF c{};
    for (const PointF& p : q) c = {c.x + p.x / 4, c.y + p.y / 4};
    const SizeF size = NaturalSize(q);
    const double side = std::min(size.width, size.height);
    // Full depth out to 0.15 of the shorter natural side, fading over a further 0.25 of it.
    return {c, 0.15 * side, 0.25 * side, depth};
}

// Paper without fingers: grain, shading and shadows that must all stay paper.
const PhotoRow kPlainPaper[] = {
    {"level_even_paper", With(kLevel, [](auto& s) { s.sheet_luma = 242; })},
    {"darkening_from_250_to_150", With(kLevel,
                                       [](auto& s) {
                                           s.seed = 2;
                                           s.sheet_luma = 250;
                                           // Per DrawnLuma, the paper falls from 250 at its left
                                           // edge to 150 at its right.
                                           s.sheet_shade = 100;
                                       })},
    {"receding_and_darkening", With(kReceding,
                                    [](auto& s) {
                                        s.seed = 3;
                                        s.sheet_luma = 250;
                                        s.sheet_shade = 100;
                                    })},
    {"turned_and_darkening", With(kTurned,
                                  [](auto& s) {
                                      s.seed = 4;
                                      s.sheet_luma = 250;
                                      s.sheet_shade = 100;
                                  })},
    {"soft_shadow_a_third_deep", With(kLevel, [](auto& s) { s.seed = 5; }),
     SoftShadowOver(kLevel, 0.3)},
    {"strong_grain", With(kLevel,
                          [](auto& s) {
                              s.seed = 6;
                              // Heavy grain on top of mild shading, so the noise must not be read
                              // as cover.
                              s.grain = 20;
                              s.sheet_shade = 40;
                          })},
    {"dim_room", With(kLevel,
                      [](auto& s) {
                          s.seed = 7;
                          s.exposure = 0.55;
                          s.sheet_shade = 20;
                      })},
    {"dim_room_with_strong_grain", With(kLevel,
                                        [](auto& s) {
                                            s.seed = 10;
                                            s.exposure = 0.55;
                                            s.sheet_shade = 40;
                                            s.grain = 25;
                                        })},
    {"lamplight_on_the_right_daylight_on_the_left",
     With(kReceding, [](auto& s) { s.seed = 19; }),
     {},
     0.35},
    {"warm_lamplight", With(kTurned,
                            [](auto& s) {
                                s.seed = 8;
                                s.warmth = 0.3;
                            })},
    {"white_shirt_behind_the_sheet", With({{{170, 300}, {470, 270}, {480, 470}, {185, 478}}},
                                          [](auto& s) {
                                              s.seed = 9;
                                              s.shirt = fixtures::Shirt::kWhite;
                                              s.person = {320, 60};
                                              s.person_size = 1.4;
                                          })},
};

// Two fingertips over the upper edge, in every light.
const PhotoRow kFingers[] = {
    {"level", With(kLevel, [](auto& s) { s.fingers = true; })},
    {"receding", With(kReceding,
                      [](auto& s) {
                          s.seed = 11;
                          s.fingers = true;
                      })},
    {"turned", With(kTurned,
                    [](auto& s) {
                        s.seed = 12;
                        s.fingers = true;
                    })},
    // The paper at the right fingertip is darker than the skin.
    {"darkening_from_250_to_150", With(kLevel,
                                       [](auto& s) {
                                           s.seed = 13;
                                           // The right tip sits where the paper has fallen towards
                                           // 150, darker than skin, so cover cannot simply be the
                                           // darker side.
                                           s.fingers = true;
                                           s.sheet_luma = 250;
                                           s.sheet_shade = 100;
                                       })},
    {"warm_lamplight", With(kLevel,
                            [](auto& s) {
                                s.seed = 14;
                                s.fingers = true;
                                s.warmth = 0.3;
                            })},
    {"dim_room", With(kLevel,
                      [](auto& s) {
                          s.seed = 15;
                          s.fingers = true;
                          s.exposure = 0.55;
                      })},
    {"cut_at_the_picture_corner", With({{{300, 250}, {700, 230}, {720, 520}, {320, 540}}},
                                       [](auto& s) {
                                           s.seed = 16;
                                           s.fingers = true;
                                       })},
    {"portrait_picture_the_size_of_the_base_photo",
     With({{{70, 250}, {260, 225}, {270, 385}, {80, 400}}},
          [](auto& s) {
              s.seed = 17;
              s.width = 283;
              // 283 by 410, a portrait picture far smaller than the others.
              s.height = 410;
              s.person = {150, 60};
              s.person_size = 1.3;
              s.fingers = true;
          })},
    {"large_picture", With({{{500, 620}, {1150, 560}, {1180, 1080}, {520, 1120}}},
                           [](auto& s) {
                               s.seed = 18;
                               s.width = 1600;
                               // 1600 by 1200, with the person and its size scaled up to match.
                               s.height = 1200;
                               s.person = {800, 200};
                               s.person_size = 2.5;
                               s.sheet_shade = 40;
                               s.fingers = true;
                           })},
};

class PaperLightPhotos : public testing::TestWithParam<PhotoRow> {};

TEST_P(PaperLightPhotos, PaperShowsEverywhereButUnderCoversAndNothingOutsideTheQuad) {
    const SheetPhotoSpec& spec = GetParam().spec;
    const Image photo = Photo(GetParam());
    // Only the photo and the quad are passed in, so the fingertips have to be found from their
    // pixels.
    const PaperLight result = AnalysePaper(photo, spec.sheet);
    ASSERT_FALSE(result.empty());
    // At these picture sizes, every pixel has its own grid sample.
    EXPECT_EQ(result.cell, 1);

    // clear counts paper pixels well away from the outline and tips. holes counts those that the
    // analysis scores at 0.9 or below.
    int clear = 0, holes = 0;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const PointF p{x + 0.5, y + 0.5};
            const float paper = result.paperAt(p.x, p.y);
            if (ClearPaper(spec, p, 3)) {
                ++clear;
                if (paper <= 0.9f) ++holes;
            }
            // At least a pixel outside the quad, paper must be exactly zero, not merely small.
            if (Depth(spec.sheet, p) <= -1) {
                ASSERT_EQ(paper, 0.0f) << "at " << x << ", " << y;
            }
        }
    // This makes sure the hole count below is taken over enough paper to mean something.
    ASSERT_GT(clear, 1000);
    // At most 1 in 200 holes are allowed. For example, 20000 clear pixels allow up to 100.
    EXPECT_LE(holes, clear / 200) << holes << " of " << clear << " paper pixels taken for cover";
}

// The same test runs over both tables. gtest needs each name to be unique within an instantiation
// and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PaperLightPlainPaper, PaperLightPhotos, testing::ValuesIn(kPlainPaper),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(PaperLightFingers, PaperLightPhotos, testing::ValuesIn(kFingers),
                         [](const auto& info) { return std::string(info.param.name); });

class PaperLightFingertips : public testing::TestWithParam<PhotoRow> {};

TEST_P(PaperLightFingertips, AreCoversWithASoftEdgeOnTheirOutline) {
    const SheetPhotoSpec& spec = GetParam().spec;
    const PaperLight result = AnalysePaper(Photo(GetParam()), spec.sheet);
    ASSERT_FALSE(result.empty());

    // The spec's width and height are the photo's size, so this bounds the lookups to the picture.
    const auto on_picture = [&](PointF p) {
        return p.x >= 0 && p.y >= 0 && p.x < spec.width && p.y < spec.height;
    };
    int rays = 0;
    for (const Ellipse& tip : Fingertips(spec.sheet)) {
        // Every pixel around the fingertip, away from the sheet's outline: cover well inside
        // the tip, paper from 3 pixels outside it.
        for (int y = int(tip.cy - tip.ry - 8); y <= int(tip.cy + tip.ry + 8); ++y)
            for (int x = int(tip.cx - tip.rx - 8); x <= int(tip.cx + tip.rx + 8); ++x) {
                const PointF p{x + 0.5, y + 0.5};
                // Pixels off the picture or within 3 pixels of the sheet's outline are left
                // unchecked.
                if (!on_picture(p) || Depth(spec.sheet, p) < 3) continue;
                const float paper = result.paperAt(p.x, p.y);
                // Shrunk by 2, the tip is solid cover. Grown by 3, anything outside is paper. The
                // band between is free to blend.
                if (InEllipse(tip, p, -2)) {
                    EXPECT_LT(paper, 0.05f) << "fingertip at " << x << ", " << y;
                } else if (!InEllipse(tip, p, 3)) {
                    EXPECT_GT(paper, 0.9f) << "paper at " << x << ", " << y;
                }
            }
        // Outwards from the tip's middle into the sheet: from under 0.1 to over 0.9 within 3
        // pixels, the middle of that within 0.75 pixels of the drawn outline; and soft, not a
        // step: from under 0.02 to over 0.98 takes more than 1.5 pixels (a step between two
        // pixels, looked up bilinearly, takes 1).
        for (double degrees : {45, 70, 90, 110, 135}) {
            // With y pointing down, 90 degrees runs straight down into the sheet, and 45 and 135
            // run down-right and down-left.
            const double a = degrees * std::acos(-1.0) / 180, cx = std::cos(a), cy = std::sin(a);
            // This is the r at which (r cx / rx)² + (r cy / ry)² = 1, the drawn outline along the
            // ray. At 90 degrees it is just ry.
            const double outline = 1 / std::hypot(cx / tip.rx, cy / tip.ry);
            const PointF end{tip.cx + (outline + 6) * cx, tip.cy + (outline + 6) * cy};
            // A ray counts only if its far end, 6 pixels past the outline, still lies on the
            // picture and well inside the sheet.
            if (!on_picture(end) || Depth(spec.sheet, end) < 3) continue;  // off the sheet
            ++rays;
            // A value of -1 means that level was never reached along the ray.
            double last_cover = -1, first_paper = -1, last_none = -1, first_all = -1;
            // Sampling every 0.05 pixels gives the bilinear lookup a near-continuous profile.
            for (double r = 0; r < outline + 6; r += 0.05) {
                const float paper = result.paperAt(tip.cx + r * cx, tip.cy + r * cy);
                if (paper < 0.1f) last_cover = r;
                if (paper > 0.9f && first_paper < 0) first_paper = r;
                if (paper < 0.02f) last_none = r;
                if (paper > 0.98f && first_all < 0) first_all = r;
            }
            SCOPED_TRACE("tip at " + std::to_string(tip.cx) + ", " + std::to_string(tip.cy) + ", " +
                         std::to_string(int(degrees)) + " degrees");
            // The ray must start in cover, and paper must come after the last cover, or the
            // numbers below mean nothing.
            ASSERT_GE(last_cover, 0);
            ASSERT_GT(first_paper, last_cover);
            EXPECT_LE(first_paper - last_cover, 3.0);
            EXPECT_NEAR((first_paper + last_cover) / 2, outline, 0.75);
            // If paper never passes 0.98, first_all stays at -1 and this fails.
            EXPECT_GT(first_all - last_none, 1.5);
        }
    }
    // Of the ten candidate rays over both tips, at least five must have crossed into clear sheet.
    EXPECT_GE(rays, 5) << "too few rays across the fingertips' outlines";
}

INSTANTIATE_TEST_SUITE_P(PaperLightPhotos, PaperLightFingertips, testing::ValuesIn(kFingers),
                         [](const auto& info) { return std::string(info.param.name); });

// The paper's luma as MakeSheetPhoto draws it: (l, l - 1, l - 5) with l falling by
// sheet_shade from the left edge (u = 0) to the right (u = 1), times the row's shadow.
double DrawnLuma(const PhotoRow& row, PointF uv) {
    const SheetPhotoSpec& s = row.spec;
    // u is the x of the sheet's own square. For example, luma 250 and shade 100 give l = 160 at u
    // = 0.9.
    const double l = s.sheet_luma - s.sheet_shade * uv.x;
    // These are the Rec. 601 weights. With channels (l, l - 1, l - 5), luma comes to l - 1.157.
    const double luma = 0.299 * l + 0.587 * (l - 1) + 0.114 * (l - 5);
    // The shadow is laid in picture pixels, so uv is first mapped onto the quad.
    const PointF p = Homography::RectToQuad(1, 1, s.sheet)->map(uv);
    return luma * (row.shadow.depth == 0 ? 1 : row.shadow.factor(p));
}

// Compares the light at two points of one photo against the ratio of the paper as drawn.
struct LightRow {
    const char* name;
    PhotoRow photo;
    PointF probe, reference;  // on the sheet's own square: (0, 0) top-left, (1, 1) bottom-right
    double tolerance;         // of the ratio of their lights to that of the drawn paper
    friend void PrintTo(const LightRow& row, std::ostream* os) { *os << row.name; }
};

// For the first row, the drawn lumas at u = 0.9 and u = 0.1 are about 158.8 and 238.8, so the
// expected ratio is about 0.665.
const LightRow kLight[] = {
    {"darkening_from_250_to_150", kPlainPaper[1], {0.9, 0.5}, {0.1, 0.5}, 0.05},
    {"receding_and_darkening", kPlainPaper[2], {0.9, 0.5}, {0.1, 0.5}, 0.05},
    {"turned_and_darkening", kPlainPaper[3], {0.9, 0.3}, {0.1, 0.7}, 0.05},
    {"soft_shadow_its_middle_against_outside_it", kPlainPaper[4], {0.5, 0.5}, {0.5, 0.95}, 0.05},
    // Fingertips neither darken the light just below them (the blur reaches well past them)
    // nor leave a hole where they are.
    {"just_below_a_fingertip", kFingers[0], {0.18, 0.09}, {0.18, 0.5}, 0.01},
    {"under_a_fingertip", kFingers[0], {0.18, 0.04}, {0.18, 0.5}, 0.01},
    {"just_below_a_fingertip_on_darkening_paper", kFingers[3], {0.84, 0.09}, {0.84, 0.5}, 0.01},
};

class PaperLightLight : public testing::TestWithParam<LightRow> {};

TEST_P(PaperLightLight, FollowsThePapersOwnShadeAndIsOneOnItsBrightestPart) {
    const LightRow& row = GetParam();
    const SheetPhotoSpec& spec = row.photo.spec;
    const PaperLight result = AnalysePaper(Photo(row.photo), spec.sheet);
    ASSERT_FALSE(result.empty());
    const Homography plane = *Homography::RectToQuad(1, 1, spec.sheet);
    const PointF probe = plane.map(row.probe), reference = plane.map(row.reference);

    // Taking a ratio cancels whatever overall scale the light is given, leaving only the shading
    // to compare.
    const double expected = DrawnLuma(row.photo, row.probe) / DrawnLuma(row.photo, row.reference);
    const double measured =
        result.lightAt(probe.x, probe.y) / result.lightAt(reference.x, reference.y);
    // Tolerance is on the ratio of the two ratios: 0.05 allows 5 percent either way.
    EXPECT_NEAR(measured / expected, 1, row.tolerance)
        << "measured " << measured << ", drawn " << expected;

    // The brightest light anywhere on clear paper must come to 1, give or take 0.02, and never
    // exceed it.
    float brightest = 0;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            if (ClearPaper(spec, {x + 0.5, y + 0.5}, 3))
                brightest = std::max(brightest, result.lightAt(x + 0.5, y + 0.5));
    EXPECT_GE(brightest, 0.98f);
    EXPECT_LE(brightest, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(PaperLightPhotos, PaperLightLight, testing::ValuesIn(kLight),
                         [](const auto& info) { return std::string(info.param.name); });

struct ObjectRow {
    const char* name;
    Argb colour;
    PointF at;  // on the sheet's own square
    friend void PrintTo(const ObjectRow& row, std::ostream* os) { *os << row.name; }
};

// On a sheet darkening from 250 at the left to 150 at the right.
const ObjectRow kObjects[] = {
    {"dark_grey_on_the_bright_side", MakeArgb(70, 70, 70), {0.2, 0.5}},
    {"grey_a_third_darker_than_the_shaded_paper", MakeArgb(110, 110, 108), {0.8, 0.4}},
    {"skin_brighter_than_the_shaded_paper", MakeArgb(222, 170, 134), {0.85, 0.7}},
    {"blue_as_bright_as_the_paper", MakeArgb(160, 200, 255), {0.5, 0.5}},
    {"red", MakeArgb(200, 40, 40), {0.4, 0.7}},
};

class PaperLightObjects : public testing::TestWithParam<ObjectRow> {};

TEST_P(PaperLightObjects, AreCoversWhenDarkerOrColoured) {
    const ObjectRow& row = GetParam();
    // The same paper as kPlainPaper's darkening row, 250 at the left down to 150 at the right, but
    // with no fingers.
    const SheetPhotoSpec spec = With(kLevel, [](auto& s) {
        s.sheet_luma = 250;
        s.sheet_shade = 100;
    });
    Image photo = fixtures::MakeSheetPhoto(spec);
    // The disc's centre is given on the sheet's square and mapped to picture pixels.
    const PointF centre = Homography::RectToQuad(1, 1, spec.sheet)->map(row.at);
    const Ellipse disc{centre.x, centre.y, 12, 12};
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            if (InEllipse(disc, {x + 0.5, y + 0.5}, 0)) photo.row(y)[x] = row.colour;

    // No covers are passed, so each disc must be told from paper by its pixels alone.
    const PaperLight result = AnalysePaper(photo, spec.sheet);
    // The ±24 box reaches 12 pixels past the disc's rim on every side.
    for (int y = int(centre.y) - 24; y <= int(centre.y) + 24; ++y)
        for (int x = int(centre.x) - 24; x <= int(centre.x) + 24; ++x) {
            const PointF p{x + 0.5, y + 0.5};
            if (Depth(spec.sheet, p) < 3) continue;
            // Same bands as for the fingertips: cover 2 pixels inside, paper from 3 outside.
            if (InEllipse(disc, p, -2)) {
                EXPECT_LT(result.paperAt(p.x, p.y), 0.05f) << "object at " << x << ", " << y;
            } else if (!InEllipse(disc, p, 3)) {
                EXPECT_GT(result.paperAt(p.x, p.y), 0.9f) << "paper at " << x << ", " << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(PaperLightDarkening, PaperLightObjects, testing::ValuesIn(kObjects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaperLightKnownCovers, AreCoversWhateverTheirPixelsAndDoNotDimTheLight) {
    // The sheet is plain default paper, so nothing in its pixels looks like a cover.
    const SheetPhotoSpec spec = With(kLevel, [](auto&) {});
    // Known covers are given as ellipses in picture pixels.
    const std::vector<Ellipse> covers = {{300, 330, 20, 12},   // on open paper
                                         {204, 340, 15, 25}};  // over the left edge
    const PaperLight result = AnalysePaper(fixtures::MakeSheetPhoto(spec), spec.sheet, covers);
    ASSERT_FALSE(result.empty());
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            const PointF p{x + 0.5, y + 0.5};
            const float paper = result.paperAt(p.x, p.y);
            bool near_cover = false;
            for (const Ellipse& e : covers) {
                // Inside a known cover, paper must be exactly 0 whatever the pixels there show.
                if (InEllipse(e, p, -1)) {
                    EXPECT_EQ(paper, 0.0f) << "at " << x << ", " << y;
                }
                near_cover = near_cover || InEllipse(e, p, 3);
            }
            // Away from the covers and the outline, the light stays near 1, so masked pixels must
            // not pull it down.
            if (!near_cover && Depth(spec.sheet, p) >= 3) {
                EXPECT_GT(paper, 0.9f) << "at " << x << ", " << y;
                EXPECT_GE(result.lightAt(p.x, p.y), 0.97f) << "at " << x << ", " << y;
            }
        }
    // Anti-aliased: half covered on the outline.
    for (const PointF p : {PointF{320, 330}, PointF{300, 318}, PointF{300, 342}})
        EXPECT_NEAR(result.paperAt(p.x, p.y), 0.5f, 0.25f) << "at " << p.x << ", " << p.y;
}

TEST(PaperLightArea, IsTheQuadsBoxWithinThePicture) {
    struct Row {
        const char* name;
        Quad sheet;
        Rect area;
    } const rows[] = {
        {"inside",
         {{{200.5, 250}, {440, 240.2}, {445.5, 420}, {205, 430.9}}},
         {200, 240, 246, 191}},
        {"over_the_right_and_bottom_edges",
         {{{400, 150}, {700, 170}, {690, 520}, {410, 530}}},
         {400, 150, 240, 330}},
        {"far_beyond_every_edge",
         {{{-1e7, -1e7}, {1e7, -1e7}, {1e7, 1e7}, {-1e7, 1e7}}},
         {0, 0, 640, 480}},
    };
    // A uniform paper colour, so the middle of each area is sure to be paper with full light.
    const Image photo(640, 480, MakeArgb(240, 240, 236));  // paper everywhere
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PaperLight result = AnalysePaper(photo, row.sheet);
        EXPECT_EQ(result.area, row.area);
        EXPECT_EQ(result.cell, 1);
        // With a cell of 1, the grid has one sample per pixel of the area.
        EXPECT_EQ(result.grid_width, row.area.width);
        EXPECT_EQ(result.grid_height, row.area.height);
        EXPECT_EQ(result.paper.size(), std::size_t(row.area.width) * row.area.height);
        EXPECT_EQ(result.light.size(), result.paper.size());
        const PointF middle{row.area.x + row.area.width / 2.0, row.area.y + row.area.height / 2.0};
        EXPECT_GT(result.paperAt(middle.x, middle.y), 0.99f);
        EXPECT_NEAR(result.lightAt(middle.x, middle.y), 1.0f, 0.01f);
        // Half a pixel left of the area, lookups give paper 0 and light 1, the same values an
        // empty result gives everywhere.
        EXPECT_EQ(result.paperAt(row.area.x - 0.5, middle.y), 0.0f);
        EXPECT_EQ(result.lightAt(row.area.x - 0.5, middle.y), 1.0f);
    }
}

TEST(PaperLightArea, LargeAreaIsAnalysedInBlocksAndStillTellsCoverFromPaper) {
    // 3800 x 2700 of sheet: more samples than the grid may have.
    Image photo(4200, 3000, MakeArgb(90, 100, 110));
    // The sheet's rectangle; the quad below has exactly these corners.
    const Rect sheet_rect{200, 150, 3800, 2700};
    photo.fill(sheet_rect, MakeArgb(240, 239, 235));
    const auto disc = [&](PointF c, double r, Argb colour) {
        for (int y = int(c.y - r); y <= int(c.y + r); ++y)
            for (int x = int(c.x - r); x <= int(c.x + r); ++x)
                if (std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) <= r) photo.row(y)[x] = colour;
    };
    disc({1000, 1000}, 100, MakeArgb(70, 70, 72));     // dark
    disc({3000, 2000}, 100, MakeArgb(222, 170, 134));  // skin
    const Quad sheet{{{200, 150}, {4000, 150}, {4000, 2850}, {200, 2850}}};

    const PaperLight result = AnalysePaper(photo, sheet);
    EXPECT_EQ(result.area, sheet_rect);
    // More than one pixel per grid step, because the 3800 by 2700 area exceeds
    // kMaxPaperLightSamples.
    EXPECT_GT(result.cell, 1);
    EXPECT_LE(std::size_t(result.grid_width) * result.grid_height,
              std::size_t(kMaxPaperLightSamples));
    EXPECT_EQ(result.paper.size(), std::size_t(result.grid_width) * result.grid_height);
    // (1060, 1000) is 60 pixels into the dark disc, whose radius is 100.
    for (const PointF p : {PointF{1000, 1000}, PointF{1060, 1000}, PointF{3000, 2000}})
        EXPECT_LT(result.paperAt(p.x, p.y), 0.05f) << "cover at " << p.x << ", " << p.y;
    // (1000, 1150) is 50 pixels past the dark disc's rim, and (250, 200) is 50 pixels in from the
    // sheet's corner on each axis.
    for (const PointF p : {PointF{2000, 1500}, PointF{1000, 1150}, PointF{250, 200}})
        EXPECT_GT(result.paperAt(p.x, p.y), 0.9f) << "paper at " << p.x << ", " << p.y;
    // The light under the dark disc comes from the paper around it, not from the disc's own
    // pixels.
    EXPECT_NEAR(result.lightAt(1000, 1000), 1.0f, 0.02f);  // filled in from around the disc
}

TEST(PaperLightDegenerate, GivesAnEmptyResult) {
    const Image photo(640, 480, MakeArgb(240, 240, 236));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        Image picture;
        Quad sheet;
        // Every row also passes a known cover, so degenerate input is rejected even when covers
        // are given.
        std::vector<Ellipse> covers = {{300, 300, 20, 20}};
    } const rows[] = {
        {"empty_picture", Image(), kLevel},
        {"zero_height_picture", Image(640, 0), kLevel},
        {"quad_left_of_the_picture", photo, {{{-300, 10}, {-20, 10}, {-20, 200}, {-300, 200}}}},
        {"quad_below_the_picture", photo, {{{100, 500}, {300, 500}, {300, 700}, {100, 700}}}},
        {"quad_beyond_the_corner_whose_box_meets_the_picture",
         photo,
         {{{-100, 10}, {10, -100}, {20, -90}, {-90, 20}}}},
        {"crossed_corners", photo, {{{200, 250}, {445, 420}, {440, 240}, {205, 430}}}},
        {"counter_clockwise", photo, {{{200, 250}, {205, 430}, {445, 420}, {440, 240}}}},
        {"dented", photo, {{{200, 250}, {440, 240}, {300, 300}, {205, 430}}}},
        {"three_corners_in_a_line", photo, {{{200, 250}, {300, 250}, {400, 250}, {300, 400}}}},
        {"three_pixels_high", photo, {{{200, 250}, {440, 250}, {440, 253}, {200, 253}}}},
        {"corner_not_a_number", photo, {{{200, nan}, {440, 240}, {445, 420}, {205, 430}}}},
        {"wholly_under_a_known_cover", photo, kLevel, {{320, 340, 200, 150}}},
        {"corner_at_infinity",
         photo,
         {{{200, 250}, {std::numeric_limits<double>::infinity(), 240}, {445, 420}, {205, 430}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row is degenerate in picture, quad or cover, and must give the same empty result.
        const PaperLight result = AnalysePaper(row.picture, row.sheet, row.covers);
        EXPECT_TRUE(result.empty());
        EXPECT_TRUE(result.area.empty());
        EXPECT_TRUE(result.paper.empty());
        EXPECT_TRUE(result.light.empty());
        // An empty result answers any point at all, inside, at the corner or far off the picture,
        // with paper 0 and light 1.
        for (const PointF p : {PointF{320, 340}, PointF{0.5, 0.5}, PointF{-5, 2000}}) {
            EXPECT_EQ(result.paperAt(p.x, p.y), 0.0f);
            EXPECT_EQ(result.lightAt(p.x, p.y), 1.0f);
        }
    }
}

}  // namespace
}  // namespace marevisk
