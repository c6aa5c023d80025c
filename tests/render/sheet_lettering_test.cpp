// Lettering laid on the held sheet is the same lettering as drawn flat: on a level sheet of its
// own size the sheet's plane is the canvas, so nothing of the glyphs may go missing (the feet of
// tall Chinese glyphs, descenders, a fallback face's glyphs under a Latin one).
#include <QImage>

#include "render/placard_render.h"
#include "tests/window_fixture.h"

namespace marevisk::testing {
namespace {

struct Lettering {
    const char* name;
    const char* face;
    int pixels;
    bool bold;
    const char* text;
};

class SheetLetteringTest : public WindowTest, public ::testing::WithParamInterface<Lettering> {
  protected:
    // The ink of a rendering: how many pixels are darker than mid-grey, and the rows they span.
    struct Ink {
        long pixels = 0;
        int top = -1, bottom = -1;
    };
    static Ink InkOf(const Image& image) {
        Ink ink;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t c = image.row(y)[x].value;
                const int luma =
                    (299 * ((c >> 16) & 0xff) + 587 * ((c >> 8) & 0xff) + 114 * (c & 0xff)) / 1000;
                if (luma >= 128) continue;
                ++ink.pixels;
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
            }
        return ink;
    }
};

TEST_P(SheetLetteringTest, OnALevelSheetOfItsOwnSizeTheGlyphsAreTheFlatOnes) {
    const Lettering& l = GetParam();
    const TitleLayout& layout = this->layout();
    Placard flat = placard();
    flat.picture = nullptr;  // white paper: every dark pixel is ink
    flat.canvas_colour = 0xffffffffu;
    LogFont font;
    font.height = -l.pixels;
    font.weight = l.bold ? 700 : 400;
    font.face_name = l.face;
    flat = SetTitleFont(std::move(flat), 1, font, layout);
    flat = SetTitleText(std::move(flat), 1, l.text, layout);
    flat = SetTitleColour(std::move(flat), 1, Colour(0x000000), layout);
    // A level rectangle: the sheet's plane maps to the canvas one to one.
    const Quad level{PointF{10, 100}, PointF{278, 100}, PointF{278, 330}, PointF{10, 330}};
    Placard sheet = SetSheet(flat, level, SheetSource::kHandles, layout);
    sheet = PutTitleOnSheet(std::move(sheet), 1, true, layout);
    sheet = SetTitleFit(std::move(sheet), 1, false, layout);  // its own size, from its start
    ASSERT_TRUE(sheet.title(1).on_sheet);

    for (const bool full : {false, true}) {
        const auto view = [&](const Placard& p) {
            return full ? FullQualityView(p) : PreviewView(p);
        };
        const Ink a = InkOf(RenderPlacard(flat, view(flat)).image);
        const Ink b = InkOf(RenderPlacard(sheet, view(sheet)).image);
        const int scale = full ? 4 : 1;
        ASSERT_GT(a.pixels, 40 * scale * scale) << "full " << full;
        // Moved by a fraction of a pixel, the edges' grey falls otherwise: a few per cent.
        EXPECT_NEAR(double(b.pixels), double(a.pixels), 0.03 * double(a.pixels)) << "full " << full;
        EXPECT_NEAR(b.bottom - b.top, a.bottom - a.top, scale) << "full " << full;
    }
}

const Lettering kLetterings[] = {
    {"ChineseBold", "Noto Sans CJK SC", 20, true, "恭喜发财万事如意"},
    {"ChineseLarge", "Noto Sans CJK SC", 32, true, "喜事意"},  // the flat label is 48 high
    {"LatinDescenders", "Comic Neue", 30, false, "gjpqy Jg"},
    {"ChineseUnderALatinFace", "Comic Neue", 30, true, "恭喜gq意"},
};

INSTANTIATE_TEST_SUITE_P(Letterings, SheetLetteringTest, ::testing::ValuesIn(kLetterings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marevisk::testing
