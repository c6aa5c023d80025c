// The title menu, through a real right press on a title: its items, text effects for all five
// titles, putting a title on the held sheet (in the sheet's perspective, inside it, following
// its upper edge), correcting the sheet with the handles, and back to the form's place.
#include <QPixmap>
#include <cmath>

#include "codecs/bmp_writer.h"
#include "core/pixels/area_scaler.h"
#include "render/placard_render.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/window_fixture.h"
#include "ui/controls/transparent_label.h"
#include "ui/files/capture.h"
#include "ui/titles/title_slots.h"

namespace marevisk::testing {
namespace {

class TitleMenuTest : public WindowTest {
  protected:
    TransparentLabel& title(int k) { return control<TransparentLabel>(SlotOf(k).label); }
    // A right press and release on slot k's title, a little inside its text's start.
    void rightClick(int k) {
        QWidget* top = window_->widget();
        const QPoint at = title(k).mapTo(top, QPoint(6, 6));
        QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, at);
        Pump(1);
    }
    // Slot k's menu item `text`, chosen with the mouse.
    void choose(int k, const QString& text) {
        WhenMenuOpens({}, [text](QMenu* menu) { Click(menu, Item(menu, text)); });
        rightClick(k);
    }
    void chooseEffect(int k, const QString& text) {
        WhenMenuOpens({}, [text](QMenu* menu) {
            WhenMenuOpens("文字效果", [text](QMenu* sub) { Click(sub, Item(sub, text)); });
            Click(menu, Item(menu, "文字效果"));
        });
        rightClick(k);
    }
    // The preview rendered, with or without slot k's title.
    Image rendered(int without = 0) {
        Placard s = placard();
        if (without) s.title(without).shown = false;
        return RenderPlacard(s, PreviewView(s)).image;
    }
    // The base photograph's sheet on the preview.
    Quad sheet() { return placard().sheet.value_or(Quad{}); }
};

TEST_F(TitleMenuTest, ARightPressOnATitleOpensItsMenuAndDrawsNothing) {
    const Image before = grabbed();
    QStringList items;
    WhenMenuOpens({}, [&](QMenu* menu) {
        for (QAction* a : menu->actions()) items << a->text();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    rightClick(1);
    EXPECT_EQ(items, QStringList({"贴在纸上", "文字效果", "调整纸面…", "放回原处"}));
    EXPECT_TRUE(window_->widget()->isVisible());  // Esc closed the menu, not the window
    EXPECT_EQ(grabbed().pixels, before.pixels);   // no stroke started
}

TEST_F(TitleMenuTest, EveryTitlesEffectIsChosenFromItsMenu) {
    QTest::mouseClick(&control("按钮2"), Qt::LeftButton);
    QTest::mouseClick(&control("按钮4"), Qt::LeftButton);
    for (int k = 1; k <= kTitleSlotCount; ++k) {
        SCOPED_TRACE(k);
        Type(&control(SlotOf(k).edit), "MENU");
        const auto dark = [&](const Image& im) {
            int n = 0;
            const QRect g = title(k).geometry();
            for (int y = g.top(); y <= g.bottom(); ++y)
                for (int x = g.left(); x <= g.right(); ++x) n += im.at(x, y) == 0xff000000u;
            return n;
        };
        edit([&](Placard p) {  // white text: the shadow is what is black
            return SetTitleColour(std::move(p), k, Colour(0xffffff), layout());
        });
        const int plain = dark(grabbed());
        chooseEffect(k, "阴影");
        EXPECT_EQ(title(k).effect(), TextEffect::kShadow);
        EXPECT_GT(dark(grabbed()), plain + 20);
        chooseEffect(k, "无");
        EXPECT_EQ(dark(grabbed()), plain);
    }
}

// The stored sheet of the base photograph: its bottom edge is level, its upper edge rises to the
// right, so text high on the sheet runs along the upper edge.
TEST_F(TitleMenuTest, ATitlePutOnTheSheetLiesInsideItAlongItsUpperEdge) {
    const Quad q = sheet();
    ASSERT_LT(UpperEdgeDegrees(q), -5.0);
    Type(&control("编辑框5"), "HHHHHH");
    place(2, 16, 10);  // titles 2 and 3 lie above title 1: out of the way of its press
    place(3, 16, 60);
    auto& t = title(1);
    // A place in the upper part of the sheet.
    const PointF at{q[0].x + 0.12 * (q[1].x - q[0].x) + 0.06 * (q[3].x - q[0].x),
                    q[0].y + 0.12 * (q[1].y - q[0].y) + 0.06 * (q[3].y - q[0].y)};
    place(1, int(at.x), int(at.y));
    const QRect level = t.geometry();
    choose(1, "贴在纸上");
    ASSERT_TRUE(t.onSheet());
    EXPECT_EQ(t.left(), int(at.x));  // it stayed where it was
    EXPECT_NE(t.geometry(), level);  // its rectangle holds the warped text

    const Image with = rendered(), without = rendered(1);
    EXPECT_EQ(with.pixels, grabbed().pixels);
    double lx = 0, ly = 0, rx = 0, ry = 0;
    int ln = 0, rn = 0, outside = 0, min_x = with.width, max_x = 0;
    std::vector<QPoint> text;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            if (with.at(x, y) == without.at(x, y)) continue;
            text.push_back({x, y});
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            bool touches = false;  // some corner of the pixel lies on the sheet
            for (const PointF c : {PointF{x + 0.0, y + 0.0}, PointF{x + 1.0, y + 0.0},
                                   PointF{x + 0.0, y + 1.0}, PointF{x + 1.0, y + 1.0}})
                touches = touches || Contains(q, c);
            outside += !touches;
        }
    ASSERT_GT(text.size(), 50u);
    EXPECT_EQ(outside, 0);
    // The direction from the first letter to the last (their pixels' centres).
    const int third = (max_x - min_x) / 4;
    for (const QPoint p : text) {
        if (p.x() <= min_x + third) lx += p.x(), ly += p.y(), ++ln;
        if (p.x() >= max_x - third) rx += p.x(), ry += p.y(), ++rn;
    }
    const double degrees =
        std::atan2(ry / rn - ly / ln, rx / rn - lx / ln) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(degrees, UpperEdgeDegrees(q), 3.0);

    // The saved picture is the preview with the title on the sheet, shrunk.
    chooseEffect(1, "描边");
    EXPECT_EQ(CaptureWindow(&preview(), 222, 389), EncodeBmp24(ScaleArea(grabbed(), 222, 389)));

    // The full-quality export draws it again at the photograph's own resolution, on the sheet.
    {
        Placard s = placard();
        const RenderView view = FullQualityView(s);
        ASSERT_GT(view.sx, 3.0);
        const Image big = RenderPlacard(s, view).image;
        s.title(1).shown = false;
        const Image bare = RenderPlacard(s, view).image;
        const Quad scaled =
            ScaledQuad(q, view.sx, view.sy, {-view.origin_x * view.sx, -view.origin_y * view.sy});
        int drawn = 0, off_sheet = 0;
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x) {
                if (big.at(x, y) == bare.at(x, y)) continue;
                ++drawn;
                off_sheet += !Contains(scaled, {x + 0.5, y + 0.5}) &&
                             !Contains(scaled, {x - 1.0, y - 1.0}) &&
                             !Contains(scaled, {x + 2.0, y + 2.0});
            }
        EXPECT_GT(drawn, int(text.size()) * 8);
        EXPECT_EQ(off_sheet, 0);
    }

    // Off the sheet again: level text where it started.
    choose(1, "贴在纸上");
    EXPECT_FALSE(t.onSheet());
    EXPECT_EQ(t.geometry(), level);
}

TEST_F(TitleMenuTest, ATitleOffTheSheetIsCentredOnItAndDragsAlongIt) {
    auto& t = title(1);  // at its form place, left of the sheet
    choose(1, "贴在纸上");
    ASSERT_TRUE(t.onSheet());
    const Quad q = sheet();
    EXPECT_TRUE(Contains(q, {double(t.left()), double(t.top())}));
    // Moved by the pointer's travel, as a drag moves it: the text starts where it is put.
    const QRect before = t.geometry();
    place(1, t.left() + 10, t.top());
    EXPECT_NE(t.geometry(), before);
    EXPECT_EQ(rendered().pixels, grabbed().pixels);
}

TEST_F(TitleMenuTest, HandlesMoveTheSheetsCornersAndTitlesOnItFollow) {
    auto& t = title(1);
    choose(1, "贴在纸上");
    const QRect on_sheet = t.geometry();
    const Quad before = sheet();
    choose(1, "调整纸面…");
    auto* handles = preview().findChild<QWidget*>("sheetHandles");
    ASSERT_NE(handles, nullptr);
    const QPoint from(int(std::lround(before[0].x)), int(std::lround(before[0].y)));
    const QPoint to = from + QPoint(-20, -15);
    QTest::mousePress(handles, Qt::LeftButton, {}, from);
    QTest::mouseMove(handles, from + QPoint(-10, -8));
    QTest::mouseMove(handles, to);
    QTest::mouseRelease(handles, Qt::LeftButton, {}, to);
    const Quad after = sheet();
    EXPECT_NEAR(after[0].x, to.x(), 0.5);
    EXPECT_NEAR(after[0].y, to.y(), 0.5);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_NE(t.geometry(), on_sheet);  // the title followed the sheet
    // A corner is never pulled off the canvas.
    QTest::mousePress(handles, Qt::LeftButton, {}, to);
    QTest::mouseMove(handles, QPoint(-40, -40));
    QTest::mouseRelease(handles, Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_EQ(sheet()[0], (PointF{0, 0}));
    // Esc ends the adjusting and leaves the window open; the handles were never in the pixels.
    QTest::keyClick(handles, Qt::Key_Escape);
    Pump(5);
    EXPECT_TRUE(window_->widget()->isVisible());
    EXPECT_EQ(preview().findChild<QWidget*>("sheetHandles"), nullptr);
    EXPECT_EQ(rendered().pixels, grabbed().pixels);
}

TEST_F(TitleMenuTest, WithoutASheetTheItemIsDisabledAndSaysWhy) {
    std::vector<std::uint32_t> dark(std::size_t(120) * 90, 0x202020u);
    ASSERT_TRUE(useBackground(fixtures::MakeBmp({120, 90}, dark)));
    bool enabled = true;
    QString why;
    WhenMenuOpens({}, [&](QMenu* menu) {
        QAction* item = Item(menu, "贴在纸上");
        enabled = item->isEnabled();
        why = item->toolTip();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    rightClick(1);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(why.contains("调整纸面"));
    // Setting the sheet by hand enables it.
    choose(1, "调整纸面…");
    auto* handles = preview().findChild<QWidget*>("sheetHandles");
    ASSERT_NE(handles, nullptr);
    // A press beside the sheet ends the adjusting as Enter would.
    QTest::mouseClick(handles, Qt::LeftButton, {}, QPoint(4, 4));
    Pump(5);
    EXPECT_EQ(preview().findChild<QWidget*>("sheetHandles"), nullptr);
    choose(1, "贴在纸上");
    EXPECT_TRUE(title(1).onSheet());
}

TEST_F(TitleMenuTest, BackToItsPlaceReturnsATitleToTheForm) {
    auto& t = title(2);
    const QPoint home = t.pos();
    place(2, 40, 60);
    choose(2, "放回原处");
    EXPECT_EQ(t.pos(), home);
    choose(2, "贴在纸上");
    choose(2, "放回原处");
    EXPECT_FALSE(t.onSheet());
    EXPECT_EQ(t.pos(), home);
}

}  // namespace
}  // namespace marevisk::testing
