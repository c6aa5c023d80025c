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
    // A right press and release on slot k's title, a little inside its text's start, on its
    // letters where no other title's letters lie over them.
    void rightClick(int k) {
        QWidget* top = window_->widget();
        TransparentLabel& label = title(k);
        QPoint inside(6, 6);
        for (int y = 6; y < label.height(); y += 3) {
            int x = 6;
            while (x < label.width() &&
                   TitleAt(&preview(), label.mapTo(&preview(), QPointF(x, y))) != &label)
                x += 3;
            if (x < label.width()) {
                inside = QPoint(x, y);
                break;
            }
        }
        const QPoint at = label.mapTo(top, inside);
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
    // The pixels title k draws, as offsets: where its letters change colour with it (a colour
    // changes nothing of the fit).
    std::vector<std::size_t> inkOf(int k) {
        Placard red = placard(), blue = placard();
        red.title(k).colour = Colour(0x0000ff);
        blue.title(k).colour = Colour(0xff0000);
        const Image a = RenderPlacard(red, PreviewView(red)).image;
        const Image b = RenderPlacard(blue, PreviewView(blue)).image;
        std::vector<std::size_t> ink;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i]) ink.push_back(i);
        return ink;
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
    EXPECT_EQ(items, QStringList({"贴在纸上", "文字效果", "调整纸面…", "放回原处", "适应纸面",
                                  "竖排", "随纸面光影", "隐藏标题"}));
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
    choose(1, "适应纸面");  // off: at its own size, from where it was put
    ASSERT_FALSE(placard().title(1).fit);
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
    choose(1, "适应纸面");  // off: at its own size, so that it moves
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
    // Removed once control is back in the event loop.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return preview().findChild<QWidget*>("sheetHandles") == nullptr; }, 10000));
    EXPECT_TRUE(window_->widget()->isVisible());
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
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return preview().findChild<QWidget*>("sheetHandles") == nullptr; }, 10000));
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

// Put on the sheet, titles fit it: together they take the largest size the sheet holds, one
// below the other in title order, inside the sheet; they follow typing, and the menu turns the
// fit off and on again, each a step of the history.
TEST_F(TitleMenuTest, TitlesOnTheSheetFillItTogetherAndNeverOverlap) {
    Type(&control("编辑框5"), "恭喜发财");
    Type(&control("编辑框4"), "Hello");
    place(3, 16, 10);  // title 3 out of the way, level
    choose(1, "贴在纸上");
    ASSERT_TRUE(title(1).onSheet());
    bool checked = false;
    WhenMenuOpens({}, [&](QMenu* menu) {
        checked = Item(menu, "适应纸面")->isChecked();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    rightClick(1);
    EXPECT_TRUE(checked);
    const Quad q = sheet();
    const auto width_of = [&](const std::vector<std::size_t>& ink) {
        int lo = 1 << 20, hi = -1;
        for (const std::size_t i : ink) {
            const int x = int(i % std::size_t(preview().width()));
            lo = std::min(lo, x), hi = std::max(hi, x);
        }
        return hi - lo + 1;
    };
    const auto inside = [&](const std::vector<std::size_t>& ink) {
        int outside = 0;
        for (const std::size_t i : ink) {
            const double x = double(i % std::size_t(preview().width()));
            const double y = double(i / std::size_t(preview().width()));
            outside += !Contains(q, {x + 0.5, y + 0.5});
        }
        return outside;
    };
    // Alone, the short word spans most of the sheet's width, far more than at its own size.
    const std::vector<std::size_t> alone = inkOf(1);
    const double sheet_width = q[1].x - q[0].x;
    EXPECT_GT(width_of(alone), 0.7 * sheet_width);
    EXPECT_EQ(inside(alone), 0);
    EXPECT_EQ(rendered().pixels, grabbed().pixels);

    // Two on the sheet: scaled together, title 1 above title 2, apart, both inside.
    choose(2, "贴在纸上");
    const std::vector<std::size_t> one = inkOf(1);
    const std::vector<std::size_t> two = inkOf(2);
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    EXPECT_LT(one.back(), two.front());  // every pixel of title 1 on a row above title 2's
    EXPECT_EQ(inside(one), 0);
    EXPECT_EQ(inside(two), 0);
    EXPECT_LT(width_of(one), width_of(alone));  // it made room
    EXPECT_EQ(rendered().pixels, grabbed().pixels);

    // Typing re-fits them at once; undo brings the fit back.
    const QRect fitted = title(1).geometry();
    Type(&control("编辑框5"), "万事如意");
    EXPECT_NE(title(1).geometry(), fitted);
    EXPECT_EQ(rendered().pixels, grabbed().pixels);
    QTest::keyClick(&control("编辑框5"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title(1).geometry(), fitted);

    // Off, title 1 keeps its own size; one undo fits it again.
    choose(1, "适应纸面");
    EXPECT_FALSE(placard().title(1).fit);
    EXPECT_LT(width_of(inkOf(1)), width_of(one));
    EXPECT_EQ(rendered().pixels, grabbed().pixels);
    QTest::keyClick(&control("编辑框5"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(placard().title(1).fit);

    // A text the sheet cannot hold is cut, and the title says so where the pointer rests.
    EXPECT_TRUE(title(2).toolTip().isEmpty());
    // (Longer than a title's box takes: made as an opened project could hold it.)
    const std::string long_text = QString(" and a very long sentence").repeated(80).toStdString();
    edit([&](Placard p) { return SetTitleText(std::move(p), 2, long_text, layout()); });
    EXPECT_FALSE(title(2).toolTip().isEmpty());
    EXPECT_EQ(inside(inkOf(2)), 0);
}

// "竖排" writes the title in a column and "随纸面光影" (on once the title is on the sheet) lays
// its ink in the sheet's light; each is one step back, and the preview is what renders.
TEST_F(TitleMenuTest, ColumnsAndTheSheetsLightFromTheMenu) {
    Type(&control("编辑框5"), "恭喜发财");
    const auto extent = [&](const std::vector<std::size_t>& ink) {
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        for (const std::size_t i : ink) {
            const int x = int(i % std::size_t(preview().width()));
            const int y = int(i / std::size_t(preview().width()));
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        return QSize(right - left + 1, bottom - top + 1);
    };
    const QSize row = extent(inkOf(1));
    EXPECT_GT(row.width(), 2 * row.height());
    choose(1, "竖排");
    EXPECT_TRUE(placard().title(1).vertical);
    const QSize column = extent(inkOf(1));
    EXPECT_GT(column.height(), 2 * column.width());
    EXPECT_EQ(rendered().pixels, grabbed().pixels);
    QTest::keyClick(&control("编辑框5"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(placard().title(1).vertical);
    EXPECT_EQ(extent(inkOf(1)), row);

    // The light: off the sheet it cannot be chosen; on it, it is on.
    const auto light_item = [&](bool& enabled, bool& checked) {
        WhenMenuOpens({}, [&](QMenu* menu) {
            enabled = Item(menu, "随纸面光影")->isEnabled();
            checked = Item(menu, "随纸面光影")->isChecked();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        rightClick(1);
    };
    bool enabled = true, checked = true;
    light_item(enabled, checked);
    EXPECT_FALSE(enabled);
    choose(1, "贴在纸上");
    light_item(enabled, checked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    const Image lit = grabbed();
    choose(1, "随纸面光影");
    EXPECT_FALSE(placard().title(1).light);
    EXPECT_NE(grabbed().pixels, lit.pixels) << "flat colour looks otherwise";
    EXPECT_EQ(rendered().pixels, grabbed().pixels);
    QTest::keyClick(&control("编辑框5"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(placard().title(1).light);
    EXPECT_EQ(grabbed().pixels, lit.pixels);
}

}  // namespace
}  // namespace marevisk::testing
