// Titles written in columns, as the renderer draws them: level, on the sheet at their own size,
// and fitted to the sheet with others. Checked by where their ink lands.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <string>

#include "core/document/placard_edits.h"
#include "core/sheet/base_photo_sheet.h"
#include "render/label_text.h"
#include "render/placard_render.h"
#include "render/preview_photo.h"
#include "render/title_look.h"

namespace marevisk {
namespace {

constexpr Colour kRed(0x0000ff), kBlue(0xff0000);

Placard BasePlacard() {
    Placard p;
    p.canvas_width = 283, p.canvas_height = 410;
    p.picture = BasePhotoBackground(283, 410, 0xff000000u);
    p.sheet = BasePhotoSheet();
    p.sheet_source = SheetSource::kBasePhoto;
    return p;
}

Placard WithTitle(Placard p, int k, const char* text, Colour colour, bool vertical, bool on_sheet,
                  bool fit = true) {
    Title& t = p.title(k);
    t.text = text;
    t.edited = true;
    t.font.height = -24;
    t.font.face_name = "Noto Sans CJK SC";
    t.colour = colour;
    t.shown = t.row_shown = true;
    t.left = 20, t.top = 20 + 60 * (k - 1);
    t.box_width = 238, t.box_height = 48;
    const TitleLayout& layout = TitleFonts();
    p = SetTitleVertical(std::move(p), k, vertical, layout);
    if (on_sheet) {
        p = PutTitleOnSheet(std::move(p), k, true, layout);
        p = SetTitleFit(std::move(p), k, fit, layout);
        p = SetTitleLight(std::move(p), k, false, layout);
    }
    return p;
}

// Where the title's ink of the colour lies: the bounds of the strongly coloured pixels that differ
// from the placard without titles (the photograph has red books of its own).
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    int off_sheet = 0;  // pixels whose centre lies off the sheet
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
Ink InkOf(const Image& image, const Image& bare, Colour colour, double scale = 1.0) {
    const Quad sheet = BasePhotoSheet();
    Ink ink;
    const bool red = colour == kRed;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Argb a = image.at(x, y);
            if (a == bare.at(x, y)) continue;
            const int mine = red ? RedOf(a) : BlueOf(a), other = red ? BlueOf(a) : RedOf(a);
            if (mine < 150 || other > 90 || GreenOf(a) > 90) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
            ink.off_sheet += !Contains(sheet, {(x + 0.5) / scale, (y + 0.5) / scale});
        }
    return ink;
}

Image Rendered(const Placard& p, double scale = 1.0) {
    const RenderView view = {
        0, 0, scale, scale, int(p.canvas_width * scale), int(p.canvas_height * scale)};
    return RenderPlacard(p, view).image;
}

// A column is tall and narrow where a row is wide and low, level and on the sheet, and it lies in
// the rectangle the edits restore under.
TEST(VerticalTitles, AColumnStandsWhereARowLies) {
    for (const bool on_sheet : {false, true}) {
        SCOPED_TRACE(on_sheet ? "on the sheet" : "level");
        const Placard rows = WithTitle(BasePlacard(), 1, "恭喜发财", kRed, false, on_sheet, false);
        const Placard columns =
            WithTitle(BasePlacard(), 1, "恭喜发财", kRed, true, on_sheet, false);
        const Image bare = Rendered(BasePlacard());
        const Ink row = InkOf(Rendered(rows), bare, kRed);
        const Ink column = InkOf(Rendered(columns), bare, kRed);
        ASSERT_GT(row.count, 100);
        ASSERT_GT(column.count, 100);
        EXPECT_GT(row.width(), 3 * row.height());
        EXPECT_GT(column.height(), 3 * column.width());
        // About the same amount of ink: the same glyphs, stood one under another.
        EXPECT_NEAR(double(column.count) / row.count, 1.0, 0.15);
        const Rect box = TitleBox(columns, 1, TitleFonts());
        EXPECT_TRUE(
            (Rect{column.left, column.top, column.width(), column.height()}).intersected(box) ==
            (Rect{column.left, column.top, column.width(), column.height()}));
    }
}

// Fitted to the sheet, columns run right to left in title order, fill the sheet's height and
// never overlap; with a title in rows on the same sheet, neither overlaps the other. The same at
// twice the scale.
TEST(VerticalTitles, FittedColumnsRunRightToLeftAndNeverOverlap) {
    const struct Case {
        const char* name;
        bool second_vertical;
    } cases[] = {{"two columns", true}, {"a column and a row", false}};
    for (const Case& c : cases)
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << scale);
            Placard p = WithTitle(BasePlacard(), 1, "恭喜发财万事如意", kRed, true, true);
            p = WithTitle(std::move(p), 2, "新年快乐", kBlue, c.second_vertical, true);
            const Image image = Rendered(p, scale), bare = Rendered(BasePlacard(), scale);
            const Ink first = InkOf(image, bare, kRed, scale);
            const Ink second = InkOf(image, bare, kBlue, scale);
            ASSERT_GT(first.count, 100);
            ASSERT_GT(second.count, 100);
            // The letters drawn, on the canvas: no glyph of one title meets one of the other.
            QPainterPath letters[2];
            for (int k = 1; k <= 2; ++k) {
                const TitleDrawing d = DrawingOf(p, k);
                for (const TextLayer& layer :
                     LabelTextOutlines(d.look, QRect(0, 0, d.box.width, d.box.height)))
                    letters[k - 1].addPath(layer.path.translated(d.box.x, d.box.y));
            }
            EXPECT_FALSE(letters[0].intersects(letters[1])) << "the titles overlap";
            if (c.second_vertical) {
                EXPECT_GT(first.left, second.right) << "title 1 is the right column";
                // The sheet's face is some 110 pixels high on the base photograph.
                EXPECT_GT(first.height(), int(60 * scale)) << "the column fills the sheet";
            }
            EXPECT_EQ(first.off_sheet, 0);
            EXPECT_EQ(second.off_sheet, 0);
        }
}

}  // namespace
}  // namespace marevisk
