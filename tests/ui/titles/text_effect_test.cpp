// Title text effects, in the preview and in the renderer at other scales: the shadow and the
// emboss lie beside the letters at offsets that grow with the scale, the outline rings the
// letters in the contrasting colour, and the preview equals the renderer at scale 1.
#include <QPixmap>

#include "render/placard_render.h"
#include "tests/window_fixture.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

class TextEffectTest : public WindowTest {
  protected:
    TransparentLabel& title() { return control<TransparentLabel>("透明标签7"); }
    void colour(Colour c) {
        edit([&](Placard p) { return SetTitleColour(std::move(p), 1, c, layout()); });
    }
    void effect(TextEffect e) {
        edit([&](Placard p) { return SetTitleEffect(std::move(p), 1, e, layout()); });
    }
    void SetUp() override {
        WindowTest::SetUp();
        Type(&control("编辑框5"), "WMH");
    }
    // `with_title` false: everything but the title under test.
    Image render(double scale, bool with_title = true) {
        Placard s = placard();
        if (!with_title) s.title(1).shown = false;
        const RenderView view{
            0, 0, scale, scale, int(s.canvas_width * scale), int(s.canvas_height * scale)};
        RenderedPlacard r = RenderPlacard(s, view);
        EXPECT_FALSE(r.failure.failed());
        return r.image;
    }
};

struct OffsetCase {
    TextEffect effect;
    bool lighter;  // the effect's colour is white (else black)
    int offset;    // pixels right and down at scale 1
};

// Beside the letters, where a pixel fully covered by the red text has a neighbour `offset` right
// and down that the text does not fully cover, the effect's colour shows through there: the
// neighbour's green turns towards white (emboss) or black (shadow). The offset grows with the
// scale.
TEST_F(TextEffectTest, ShadowAndEmbossLieBesideTheLettersAtEveryScale) {
    const Argb red = 0xffff0000u;
    colour(Colour(0x0000ff));
    for (const OffsetCase c :
         {OffsetCase{TextEffect::kShadow, false, 2}, OffsetCase{TextEffect::kEmboss, true, 1}}) {
        for (const double scale : {1.0, 3.0}) {
            SCOPED_TRACE(::testing::Message() << int(c.effect) << " at " << scale);
            effect(TextEffect::kNone);
            const Image flat = render(scale);
            effect(c.effect);
            const Image effect = render(scale);
            const int d = int(c.offset * scale);
            int checked = 0, right = 0;
            for (int y = 0; y + d < flat.height; ++y)
                for (int x = 0; x + d < flat.width; ++x) {
                    if (flat.at(x, y) != red || flat.at(x + d, y + d) == red) continue;
                    ++checked;
                    const int before = GreenOf(flat.at(x + d, y + d));
                    const int after = GreenOf(effect.at(x + d, y + d));
                    right += c.lighter ? after > before : after < before;
                }
            EXPECT_GT(checked, 10);
            EXPECT_GE(right, checked * 80 / 100);
        }
    }
}

struct OutlineCase {
    Colour text;
    Argb ring;
};

// Bare pixels next to one the letters touch take the ring's colour: black around light text, white
// around dark text. The live preview shows exactly what the renderer draws.
TEST_F(TextEffectTest, OutlineRingsTheLettersInTheContrastingColour) {
    for (const OutlineCase c : {OutlineCase{Colour(0x00ffff), 0xff000000u},     // yellow
                                OutlineCase{Colour(0x800000), 0xffffffffu}}) {  // dark blue
        SCOPED_TRACE(c.ring);
        colour(c.text);
        effect(TextEffect::kNone);
        const Image flat = render(1);
        const Image bare = render(1, false);
        effect(TextEffect::kOutline);
        const Image ringed = render(1);
        EXPECT_EQ(ringed.pixels, grabbed().pixels);
        int checked = 0, right = 0;
        for (int y = 1; y + 1 < flat.height; ++y)
            for (int x = 1; x + 1 < flat.width; ++x) {
                if (flat.at(x, y) != bare.at(x, y)) continue;
                const auto touched = [&](int u, int v) { return flat.at(u, v) != bare.at(u, v); };
                const bool by_letter = touched(x - 1, y) || touched(x + 1, y) ||
                                       touched(x, y - 1) || touched(x, y + 1);
                if (!by_letter) continue;
                ++checked;
                right += ringed.at(x, y) == c.ring;
            }
        EXPECT_GT(checked, 20);
        EXPECT_GE(right, checked * 80 / 100);
    }
}

}  // namespace
}  // namespace marevisk::testing
