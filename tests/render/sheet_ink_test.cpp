// Ink on the held sheet as the renderer draws it over made-up photographs: it takes the paper's
// light, goes under the holder's fingers, casts a soft shadow, and is flat colour when told so.
#include "render/sheet_ink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "codecs/background_picture.h"
#include "core/document/placard_edits.h"
#include "core/sheet/base_photo_sheet.h"
#include "render/placard_render.h"
#include "render/preview_photo.h"
#include "render/title_look.h"
#include "tests/fixtures/picture_maker.h"
#include "tests/fixtures/sheet_photo.h"

namespace marevisk {
namespace {

constexpr int kW = 640, kH = 480;
const Quad kSheet = {{{120, 100}, {520, 100}, {520, 380}, {120, 380}}};
constexpr Colour kRed(0x0000ff);

// A canvas of the photo's size showing `photo`, its sheet set by hand.
Placard Over(const Image& photo, const Quad& sheet) {
    Placard p;
    p.canvas_width = photo.width, p.canvas_height = photo.height;
    MadeBackground made =
        MakeBackgroundPicture(fixtures::MakePng(photo), photo.width, photo.height, p.canvas_colour);
    EXPECT_TRUE(made.picture);
    p.picture = made.picture;
    p.sheet = sheet;
    p.sheet_source = SheetSource::kHandles;
    return p;
}

// Title 1 in `text`, red, `pixels` high, put on the sheet (fitted, in the sheet's light), starting
// at `at` when it is not fitted.
Placard WithTitle(Placard p, const char* text, int pixels, PointF at, bool fit, bool light,
                  TextEffect effect = TextEffect::kNone, const char* face = "Noto Sans CJK SC") {
    Title& t = p.title(1);
    t.text = text;
    t.edited = true;
    t.font.height = -pixels;
    t.font.weight = 700;
    t.font.face_name = face;
    t.colour = kRed;
    t.effect = effect;
    t.shown = t.row_shown = true;
    t.left = int(at.x), t.top = int(at.y);
    t.box_width = 238, t.box_height = 48;
    const TitleLayout& layout = TitleFonts();
    p = PutTitleOnSheet(std::move(p), 1, true, layout);
    p = SetTitleFit(std::move(p), 1, fit, layout);
    return SetTitleLight(std::move(p), 1, light, layout);
}

Image Rendered(const Placard& p, double scale) {
    const RenderView view = {
        0, 0, scale, scale, int(p.canvas_width * scale), int(p.canvas_height * scale)};
    RenderedPlacard r = RenderPlacard(p, view);
    EXPECT_FALSE(r.failure.failed());
    return std::move(r.image);
}

int Luma(Argb a) {
    return (299 * RedOf(a) + 587 * GreenOf(a) + 114 * BlueOf(a)) / 1000;
}

// On a sheet that darkens from 250 on the left to 150 on the right, red ink is as much darker on
// the right as the paper is; in flat colour it is the same red on both sides.
TEST(SheetInk, RedInkDarkensAsThePaperDoes) {
    fixtures::SheetPhotoSpec spec;
    spec.width = kW, spec.height = kH;
    spec.sheet = kSheet;
    spec.sheet_luma = 250, spec.sheet_shade = 100;
    spec.shirt = fixtures::Shirt::kNone;
    spec.grain = 4;
    const Placard bare = Over(fixtures::MakeSheetPhoto(spec), kSheet);
    for (const double scale : {1.0, 2.0})
        for (const bool light : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (light ? " light" : " flat"));
            const Placard p = WithTitle(bare, "一一一一一", 40, {}, true, light);
            const Image with = Rendered(p, scale), without = Rendered(bare, scale);
            // Wholly inked pixels (no green or blue of the paper shows through) in the left and
            // right fifths of the ink, and the paper under them.
            int left = with.width, right = 0;
            for (int y = 0; y < with.height; ++y)
                for (int x = 0; x < with.width; ++x)
                    if (with.at(x, y) != without.at(x, y))
                        left = std::min(left, x), right = std::max(right, x);
            ASSERT_GT(right - left, int(200 * scale)) << "the title spans the sheet";
            const int fifth = (right - left) / 5;
            double ink[2] = {0, 0}, paper[2] = {0, 0};
            int count[2] = {0, 0};
            for (int y = 0; y < with.height; ++y)
                for (int x = 0; x < with.width; ++x) {
                    const Argb a = with.at(x, y);
                    if (GreenOf(a) > 8 || BlueOf(a) > 8 || RedOf(a) < 40) continue;
                    const int side = x < left + fifth ? 0 : x > right - fifth ? 1 : -1;
                    if (side < 0) continue;
                    ink[side] += RedOf(a), paper[side] += Luma(without.at(x, y));
                    ++count[side];
                }
            ASSERT_GT(count[0], 50);
            ASSERT_GT(count[1], 50);
            const double ink_ratio = (ink[1] / count[1]) / (ink[0] / count[0]);
            const double paper_ratio = (paper[1] / count[1]) / (paper[0] / count[0]);
            EXPECT_LT(paper_ratio, 0.8) << "the fixture's paper darkens";
            std::printf("scale %.0f, %s: ink right/left %.3f, paper right/left %.3f\n", scale,
                        light ? "light" : "flat", ink_ratio, paper_ratio);
            if (light)
                EXPECT_NEAR(ink_ratio / paper_ratio, 1.0, 0.05)
                    << "ink " << ink_ratio << ", paper " << paper_ratio;
            else
                EXPECT_NEAR(ink_ratio, 1.0, 0.01);
        }
}

// Output finer than the photograph shows it enlarged and soft: ink in the sheet's light is as
// soft there (its edges spread over more pixels), flat ink stays sharp.
TEST(SheetInk, InkIsAsSoftAsTheEnlargedPhoto) {
    fixtures::SheetPhotoSpec spec;
    spec.width = kW, spec.height = kH;
    spec.sheet = kSheet;
    spec.shirt = fixtures::Shirt::kNone;
    const Placard bare = Over(fixtures::MakeSheetPhoto(spec), kSheet);
    // Partly inked pixels (the edge) for every wholly inked one, at 4 times the photo's pixels.
    const auto edge_share = [&](bool light) {
        const Image image = Rendered(WithTitle(bare, "口口口", 40, {}, true, light), 4.0);
        int edge = 0, whole = 0;
        for (const Argb a : image.pixels) {
            if (RedOf(a) < 150) continue;
            const int paper = std::max(GreenOf(a), BlueOf(a));
            if (paper < 20)
                ++whole;
            else if (paper < 200)
                ++edge;
        }
        return double(edge) / std::max(whole, 1);
    };
    const double flat = edge_share(false), lit = edge_share(true);
    EXPECT_GT(lit, 1.5 * flat) << "edges: " << lit << " in the light, " << flat << " flat";
}

// Pixels inside the ellipses, shrunk to `inner` of their radii, that lie on the sheet.
std::vector<std::pair<int, int>> Inside(const std::vector<Ellipse>& covers, double inner,
                                        const Quad& sheet, double scale) {
    std::vector<std::pair<int, int>> at;
    for (const Ellipse& e : covers)
        for (int y = int((e.cy - e.ry) * scale); y <= int((e.cy + e.ry) * scale); ++y)
            for (int x = int((e.cx - e.rx) * scale); x <= int((e.cx + e.rx) * scale); ++x) {
                const double dx = ((x + 0.5) / scale - e.cx) / (inner * e.rx),
                             dy = ((y + 0.5) / scale - e.cy) / (inner * e.ry);
                if (dx * dx + dy * dy <= 1 &&
                    Contains(sheet, {(x + 0.5) / scale, (y + 0.5) / scale}))
                    at.emplace_back(x, y);
            }
    return at;
}

// A title written over the holder's fingertips goes under them, as writing on the paper would;
// in flat colour it is painted over them as before. Both for a photo of the user's, where the
// fingers are found from its pixels, and for the base photograph, from its artwork.
TEST(SheetInk, FingersOverTheSheetStayInFrontOfTheInk) {
    fixtures::SheetPhotoSpec spec;
    spec.width = kW, spec.height = kH;
    spec.sheet = kSheet;
    spec.fingers = true;
    spec.shirt = fixtures::Shirt::kNone;
    // Where the fixture draws its fingertips: on the upper edge, 18% and 84% along it.
    const double tip = 0.035 * 400;
    const std::vector<Ellipse> photo_fingers = {
        {120 + 0.18 * 400, 100 + 0.3 * tip, 1.2 * tip, tip},
        {120 + 0.84 * 400, 100 + 0.3 * tip, 1.2 * tip, tip}};
    const auto base = BasePhotoBackground(283, 410, 0xff000000u);
    ASSERT_TRUE(base);
    Placard base_placard;
    base_placard.canvas_width = 283, base_placard.canvas_height = 410;
    base_placard.picture = base;
    base_placard.sheet = BasePhotoSheet();
    base_placard.sheet_source = SheetSource::kBasePhoto;
    const struct Case {
        const char* name;
        Placard bare;
        std::vector<Ellipse> fingers;
        PointF start;
        int pixels;
        const char* text;
    } cases[] = {
        {"a photo",
         Over(fixtures::MakeSheetPhoto(spec), kSheet),
         photo_fingers,
         {122, 101},
         48,
         "████████"},
        {"the base photograph", base_placard, BasePhotoCovers(), {93, 301}, 30, "██████████"},
    };
    for (const Case& c : cases)
        for (const double scale : {1.0, 3.0})
            for (const bool light : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << " at " << scale << (light ? " in the light" : " flat"));
                // Its full blocks reach the top of the line, where the fingers are.
                const Placard p = WithTitle(c.bare, c.text, c.pixels, c.start, false, light,
                                            TextEffect::kNone, "DejaVu Sans");
                const Image with = Rendered(p, scale), without = Rendered(c.bare, scale);
                const auto fingers = Inside(c.fingers, 0.6, *p.sheet, scale);
                int inked = 0, red = 0, kept = 0;
                for (const auto& [x, y] : fingers) {
                    const bool same = with.at(x, y) == without.at(x, y);
                    kept += same;
                    red += RedOf(with.at(x, y)) > 200 && GreenOf(with.at(x, y)) < 60;
                }
                // Beside the fingers on the sheet, the title is there.
                for (int y = 0; y < with.height; ++y)
                    for (int x = 0; x < with.width; ++x)
                        inked += RedOf(with.at(x, y)) > 150 && GreenOf(with.at(x, y)) < 60;
                ASSERT_GT(fingers.size(), 20u);
                ASSERT_GT(inked, 200) << "the title shows";
                if (light) {
                    EXPECT_EQ(kept, int(fingers.size())) << "fingers in front of the ink";
                } else {
                    EXPECT_GT(red, int(fingers.size()) / 3) << "flat ink over the fingers";
                }
            }
}

// The shadow of ink on the paper is soft and half dark; in flat colour it is a hard black copy.
TEST(SheetInk, TheShadowOnThePaperIsSoft) {
    fixtures::SheetPhotoSpec spec;
    spec.width = kW, spec.height = kH;
    spec.sheet = kSheet;
    spec.shirt = fixtures::Shirt::kNone;
    spec.grain = 0;
    const Placard bare = Over(fixtures::MakeSheetPhoto(spec), kSheet);
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light ? "light" : "flat");
        const Image plain = Rendered(WithTitle(bare, "口口口", 40, {}, true, light), 1.0);
        const Image shadow =
            Rendered(WithTitle(bare, "口口口", 40, {}, true, light, TextEffect::kShadow), 1.0);
        const Image paper = Rendered(bare, 1.0);
        // Shadow pixels: where the plain title left the paper as it was and the shadow darkened
        // it. How dark, against the paper.
        double darkest = 1;
        int soft = 0, count = 0;
        for (int y = 0; y < paper.height; ++y)
            for (int x = 0; x < paper.width; ++x) {
                if (plain.at(x, y) != paper.at(x, y) || shadow.at(x, y) == paper.at(x, y)) continue;
                const double ratio = double(Luma(shadow.at(x, y))) / Luma(paper.at(x, y));
                darkest = std::min(darkest, ratio);
                soft += ratio > 0.75 && ratio < 0.98;
                ++count;
            }
        ASSERT_GT(count, 100);
        if (light) {
            EXPECT_GT(darkest, 0.35) << "half dark at most";
            EXPECT_GT(soft, count / 4) << "a soft edge";
        } else {
            EXPECT_LT(darkest, 0.05) << "black";
        }
    }
}

}  // namespace
}  // namespace marevisk
