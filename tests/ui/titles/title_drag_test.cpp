#include <QCursor>

#include "tests/window_fixture.h"
#include "ui/controls/timer.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

class TitleDragTest : public WindowTest {
  protected:
    TransparentLabel& title(const char* name) { return control<TransparentLabel>(name); }

    // Presses the left button on `label` at `at` (label pixels), with the pointer there. Press
    // and release go through the window, as the window system delivers them.
    void press(QWidget& label, QPoint at = {5, 5}) {
        pointer_ = label.mapToGlobal(at);
        QCursor::setPos(pointer_);
        QWidget* top = window_->widget();
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          top->mapFromGlobal(pointer_));
    }
    void movePointer(int dx, int dy) {
        pointer_ += QPoint(dx, dy);
        QCursor::setPos(pointer_);
    }
    // Releases the button wherever the pointer is, as the window system delivers it.
    void release() {
        QWidget* top = window_->widget();
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                            top->mapFromGlobal(pointer_));
    }

    // Waits, with a generous deadline, until the drag's timer has carried `label` to `at`.
    static bool arrives(const QWidget& label, QPoint at) {
        return QTest::qWaitFor([&] { return label.pos() == at; }, 10000);
    }

    QPoint pointer_;
};

TEST_F(TitleDragTest, TheTitleFollowsThePointersTravel) {
    TransparentLabel& t2 = title("透明标签1");
    ASSERT_EQ(t2.pos(), QPoint(16, 240));
    press(t2);
    EXPECT_EQ(control<Timer>("时钟2").period(), 50);
    movePointer(30, -10);
    EXPECT_TRUE(arrives(t2, QPoint(46, 230)));
    release();
    EXPECT_EQ(t2.pos(), QPoint(46, 230));
    EXPECT_EQ(control<Timer>("时钟2").period(), 0);
    // A second drag starts from where the title now is.
    press(t2);
    movePointer(-6, 4);
    EXPECT_TRUE(arrives(t2, QPoint(40, 234)));
    release();
    EXPECT_EQ(t2.pos(), QPoint(40, 234));
}

// On the sheet at its own size, the text's start follows the pointer's travel and the warped
// rectangle with it.
TEST_F(TitleDragTest, ATitleOnTheSheetFollowsThePointersTravelAlongTheSheet) {
    TransparentLabel& t1 = title("透明标签7");
    edit([&](Placard p) {
        // Centred on the base photograph's sheet; titles 2 and 3 would lie over it.
        p = PutTitleOnSheet(std::move(p), 1, true, layout());
        p = SetTitleFit(std::move(p), 1, false, layout());
        p = ShowTitle(std::move(p), 2, false, layout());
        return ShowTitle(std::move(p), 3, false, layout());
    });
    ASSERT_TRUE(t1.onSheet());
    const QPoint start(t1.left(), t1.top());
    const QRect before = t1.geometry();
    press(t1, {8, before.height() / 2});
    movePointer(-12, -9);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QPoint(t1.left(), t1.top()) == start + QPoint(-12, -9); }, 10000));
    release();
    EXPECT_EQ(QPoint(t1.left(), t1.top()), start + QPoint(-12, -9));
    EXPECT_TRUE(t1.onSheet());
    EXPECT_NE(t1.geometry(), before);
}

// Fitted to the sheet, the fit places the title: a drag leaves it where it is.
TEST_F(TitleDragTest, ATitleFittedToTheSheetStaysWhereTheFitPutsIt) {
    TransparentLabel& t1 = title("透明标签7");
    edit([&](Placard p) {
        p = PutTitleOnSheet(std::move(p), 1, true, layout());
        p = ShowTitle(std::move(p), 2, false, layout());
        return ShowTitle(std::move(p), 3, false, layout());
    });
    ASSERT_TRUE(placard().title(1).fit);
    const Placard before = placard();
    const QRect box = t1.geometry();
    press(t1, {box.width() / 2, box.height() / 2});
    movePointer(-12, -9);
    // The drag's timer ticks at least twice, each tick asking the title to follow.
    int ticks = 0;
    const auto counting =
        QObject::connect(&control<Timer>("时钟1"), &Timer::tick, [&] { ++ticks; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 10000));
    QObject::disconnect(counting);
    release();
    EXPECT_EQ(t1.geometry(), box);
    EXPECT_TRUE(placard() == before);
}

TEST_F(TitleDragTest, APressAndReleaseWithinOnePeriodMoveNothing) {
    TransparentLabel& t1 = title("透明标签7");
    press(t1);
    movePointer(40, 40);
    release();
    // Stopped at the release: no tick can follow the pointer any more.
    EXPECT_FALSE(control<Timer>("时钟1").running());
    Pump(1);
    EXPECT_EQ(t1.pos(), QPoint(17, 200));
    EXPECT_EQ(control<Timer>("时钟1").period(), 0);
}

TEST_F(TitleDragTest, AReleaseOutsideThePreviewStillEndsTheDrag) {
    TransparentLabel& t3 = title("透明标签2");
    press(t3);
    movePointer(400, 20);  // over the right half of the window
    EXPECT_TRUE(arrives(t3, QPoint(416, 300)));
    release();
    EXPECT_EQ(control<Timer>("时钟3").period(), 0);
    EXPECT_FALSE(control<Timer>("时钟3").running()) << "no longer following";
    const QPoint after = t3.pos();
    EXPECT_EQ(after, QPoint(416, 300));
    movePointer(-300, 0);
    Pump(1);
    EXPECT_EQ(t3.pos(), after) << "no longer following";
}

TEST_F(TitleDragTest, TitlesFourAndFiveEachFollowFromWhereTheyWerePressed) {
    // The two share one anchor; each press saves its own label's place into it.
    QTest::mouseClick(&control("按钮2"), Qt::LeftButton);
    QTest::mouseClick(&control("按钮4"), Qt::LeftButton);
    TransparentLabel& t4 = title("透明标签8");
    TransparentLabel& t5 = title("透明标签9");
    press(t4);
    movePointer(10, 5);
    EXPECT_TRUE(arrives(t4, QPoint(27, 323)));
    release();
    EXPECT_EQ(t4.pos(), QPoint(27, 323));
    press(t5);
    movePointer(-4, 6);
    EXPECT_TRUE(arrives(t5, QPoint(14, 364)));
    release();
    EXPECT_EQ(t5.pos(), QPoint(14, 364));
    EXPECT_EQ(t4.pos(), QPoint(27, 323)) << "title 4 stays";
}

TEST_F(TitleDragTest, ADraggedTitleWipesAStrokeAlongItsPath) {
    drawLine(0, 150, 287, 150, Colour(0x00ff00));  // above every title
    const Argb green = ArgbFromColour(Colour(0x00ff00));
    TransparentLabel& t1 = title("透明标签7");  // 17..254 x 200..247
    press(t1);
    movePointer(0, -60);  // up over the line: 140..187
    EXPECT_TRUE(arrives(t1, QPoint(17, 140)));
    release();
    ASSERT_EQ(t1.pos(), QPoint(17, 140));
    EXPECT_NE(previewPixel(100, 150), green) << "under the new place";
    EXPECT_EQ(previewPixel(5, 150), green) << "left of the path";
    EXPECT_EQ(previewPixel(270, 150), green) << "right of the path";
}

TEST(TimerTest, PeriodRules) {
    Timer t(nullptr);
    int ticks = 0;
    QObject::connect(&t, &Timer::tick, [&] { ++ticks; });
    t.setPeriod(-5);
    EXPECT_EQ(t.period(), 0);
    EXPECT_FALSE(t.running());
    t.setPeriod(30);
    EXPECT_TRUE(t.running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, 10000));
    // The same value does not restart it: the next tick comes no later than it would have.
    const int due = t.remainingMs();
    t.setPeriod(30);
    EXPECT_TRUE(t.running());
    EXPECT_LE(t.remainingMs(), due);
    t.setPeriod(0);
    EXPECT_FALSE(t.running()) << "no tick can come";
}

}  // namespace
}  // namespace marevisk::testing
