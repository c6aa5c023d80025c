// The placard renderer against the window: at scale 1 it gives what the preview shows with its
// labels, after any mix of strokes, traces, titles and backgrounds; scaled, titles and wiped
// strokes stay where the preview has them.
#include "render/placard_render.h"

#include <QCursor>
#include <QFontDialog>
#include <QPixmap>
#include <QTemporaryDir>
#include <functional>

#include "codecs/bmp_writer.h"
#include "core/io/whole_file.h"
#include "core/pixels/area_scaler.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/window_fixture.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"
#include "ui/files/capture.h"
#include "ui/titles/title_slots.h"

namespace marevisk::testing {
namespace {

class PlacardRenderTest : public WindowTest {
  protected:
    Image rendered(const RenderView* view = nullptr) {
        const Placard& s = placard();
        RenderedPlacard r = RenderPlacard(s, view ? *view : PreviewView(s));
        EXPECT_FALSE(r.failure.failed());
        return r.image;
    }
    static int Differences(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return -1;
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    }
    // A picture of its own size with a colour per quarter.
  public:
    QTemporaryDir dir_;
    static std::string Quarters(int w, int h) {
        std::vector<std::uint32_t> px(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[std::size_t(y) * w + x] = (x < w / 2) == (y < h / 2) ? 0x40a0c0u : 0xc0a040u;
        return fixtures::MakeBmp({w, h}, px);
    }
};

TEST_F(PlacardRenderTest, AtScaleOneABusyPreviewIsRenderedPixelForPixel) {
    EXPECT_EQ(Differences(rendered(), grabbed()), 0) << "start";
    stroke({{40, 100}, {90, 130}, {140, 110}, {100, 90}, {60, 150}});
    stamp("芯片ABC");
    EXPECT_EQ(Differences(rendered(), grabbed()), 0) << "stroke and trace";
    Type(&control("编辑框5"), "Hello 举牌");
    place(2, 60, 95);                                      // over the stroke
    QTest::mouseClick(&control("按钮2"), Qt::LeftButton);  // title 4 shows
    Type(&control("编辑框4"), "second");
    EXPECT_EQ(Differences(rendered(), grabbed()), 0) << "titles over the drawing";
    stroke({{10, 10}, {270, 400}, {200, 20}});
    ASSERT_TRUE(useBackground(Quarters(500, 300)));
    stroke({{8, 200},
            {250, 210},
            {250, 260},
            {30, 250},
            {100, 230}});  // pressed beside the titles: a right press on one opens its menu
    stamp("再来");
    place(2, 60, 190);  // across the new stroke
    EXPECT_EQ(Differences(rendered(), grabbed()), 0) << "a new background and more";
    // The saved capture goes through the renderer and is what scaling the window's pixels gives.
    EXPECT_EQ(CaptureWindow(&preview(), 222, 389), EncodeBmp24(ScaleArea(grabbed(), 222, 389)));
}

// One user action of the table below, done as a person does it.
struct Action {
    const char* what;
    std::function<void()> act;
};

// After each action of a session, driven through the window's controls, the renderer at scale 1
// draws exactly what the preview shows.
TEST_F(PlacardRenderTest, AfterEveryKindOfActionThePreviewIsTheRenderAtScaleOne) {
    // A point of title k's letters near their start, where a person presses the title.
    const auto letters = [this](int k) {
        QWidget& label = control(SlotOf(k).label);
        for (int y = 5; y < label.height(); y += 3)
            for (int x = 5; x < label.width(); x += 3)
                if (TitleAt(&preview(), label.mapTo(&preview(), QPointF(x, y))) == &label)
                    return QPoint(x, y);
        ADD_FAILURE() << "title " << k << " shows no letters";
        return QPoint(5, 5);
    };
    const auto menu = [this, letters](int k, const QString& item, const QString& sub = {}) {
        WhenMenuOpens({}, [item, sub](QMenu* m) {
            if (!sub.isEmpty()) WhenMenuOpens(item, [sub](QMenu* s) { Click(s, Item(s, sub)); });
            Click(m, Item(m, item));
        });
        QWidget* top = window_->widget();
        const QPoint at = control(SlotOf(k).label).mapTo(top, letters(k));
        QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, at);
        Pump(1);
    };
    const Action actions[] = {
        {"typing", [this] { Type(&control("编辑框5"), "举牌 Hello"); }},
        {"a font from the dialog",
         [this] {
             WhenModalOpens([](QWidget* w) {
                 auto* dialog = qobject_cast<QFontDialog*>(w);
                 ASSERT_NE(dialog, nullptr);
                 QFont f(QStringLiteral("Noto Sans CJK SC"));
                 f.setPointSize(20);
                 f.setItalic(true);
                 dialog->setCurrentFont(f);
                 dialog->accept();
             });
             QTest::mouseClick(&control("超级按钮2"), Qt::LeftButton);
         }},
        {"a colour from the palette",
         [this] {
             WhenOpens<QMenu>([](QMenu* m) {
                 for (QAction* a : m->actions())
                     if (a->text() == "红色") a->trigger();
                 m->close();
             });
             QTest::mouseClick(&control("颜色选择器1"), Qt::LeftButton);
         }},
        {"rows 4 and 5",
         [this] {
             QTest::mouseClick(&control("按钮2"), Qt::LeftButton);
             QTest::mouseClick(&control("按钮4"), Qt::LeftButton);
             Type(&control("编辑框2"), "四");
         }},
        {"a stroke",
         [this] {
             stroke({{30, 60}, {250, 330}, {60, 380}, {200, 90}});
         }},
        {"a trace", [this] { stamp("芯片"); }},
        {"a drag",
         [this, letters] {
             QWidget& label = control(SlotOf(2).label);
             QPoint pointer = label.mapToGlobal(letters(2));
             QCursor::setPos(pointer);
             QWidget* top = window_->widget();
             const int from = placard().title(2).top;
             QTest::mousePress(top->windowHandle(), Qt::LeftButton, {},
                               top->mapFromGlobal(pointer));
             pointer += QPoint(20, -70);  // up over the stroke
             QCursor::setPos(pointer);
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return placard().title(2).top == from - 70; }, 10000));
             QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {},
                                 top->mapFromGlobal(pointer));
         }},
        {"on the sheet", [menu] { menu(1, "贴在纸上"); }},
        {"an effect", [menu] { menu(1, "文字效果", "描边"); }},
        {"another effect", [menu] { menu(2, "文字效果", "阴影"); }},
        {"a new background",
         [this] {
             const QString path = dir_.filePath("quarters.bmp");
             ASSERT_TRUE(WriteWholeFile(path.toStdString(), Quarters(500, 300)));
             AnswerFileDialog(path);
             QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
         }},
        {"more drawing after it",
         [this] {
             stroke({{10, 200}, {270, 210}});
         }},
    };
    for (const Action& a : actions) {
        a.act();
        Pump(1);
        EXPECT_EQ(Differences(rendered(), grabbed()), 0) << "after " << a.what;
    }
}

TEST_F(PlacardRenderTest, ScaledTitlesKeepTheirPlaceAndColourAndWipedStrokesStayWiped) {
    ASSERT_TRUE(useBackground(Quarters(288 * 3, 416 * 3)));
    stroke({{20, 360}, {270, 360}});  // a stroke across the lower part, below the other titles
    auto& title = control<TransparentLabel>("透明标签7");
    edit([&](Placard p) { return SetTitleColour(std::move(p), 1, Colour(0x0000ff), layout()); });
    place(1, 17, 340);  // over the stroke: the stroke is wiped under it
    const RenderView view = FullQualityView(placard());
    EXPECT_EQ(view.width, 864);
    EXPECT_EQ(view.height, 1248);
    const Image big = rendered(&view);
    ASSERT_EQ(big.width, 864);
    // Red text inside the title's rectangle times three, none of the stroke's glow there.
    const QRect g = title.geometry();
    int red = 0, glow = 0, outside_glow = 0;
    for (int y = g.top() * 3; y < (g.bottom() + 1) * 3; ++y)
        for (int x = g.left() * 3; x < (g.right() + 1) * 3; ++x) {
            const Argb p = big.at(x, y);
            red += RedOf(p) > 200 && GreenOf(p) < 60 && BlueOf(p) < 60;
            glow += p == 0xffffffffu || (GreenOf(p) == 0 && BlueOf(p) == 0 && RedOf(p) < 200);
        }
    for (int x = (g.right() + 1) * 3; x < 270 * 3; ++x)
        outside_glow += big.at(x, 360 * 3 + 1) == 0xffffffffu;
    EXPECT_GT(red, 200);
    EXPECT_EQ(glow, 0);
    EXPECT_GT(outside_glow, 20) << "the stroke is there beside the title";
}

}  // namespace
}  // namespace marevisk::testing
