// Presses go to what the titles draw, and the titles from the keyboard, driven as a person would:
// a press on one title's letters through another title's empty rectangle takes the title whose
// letters are there, a press beside every title's letters reaches the picture; a clicked title is
// chosen, Tab goes through the shown titles, the arrows move the chosen one, Shift+F10 and the
// Menu key open its menu; "隐藏标题" hides a title until its row is typed in.
#include <QCursor>
#include <QToolTip>
#include <optional>

#include "codecs/bmp_writer.h"
#include "core/pixels/area_scaler.h"
#include "render/placard_render.h"
#include "tests/window_fixture.h"
#include "ui/controls/timer.h"
#include "ui/controls/transparent_label.h"
#include "ui/files/capture.h"
#include "ui/files/save_placard.h"
#include "ui/titles/title_slots.h"

namespace marevisk::testing {
namespace {

// Counts the menus that open while it lives, closing each at once.
class MenuWatch {
  public:
    MenuWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                ++opened;
                menu->close();
            }
        });
        timer_.start(5);
    }
    int opened = 0;

  private:
    QTimer timer_;
};

// Pixels of the preview that titles draw.
class InkMap {
  public:
    InkMap(const std::vector<QPoint>& ink, int width, int height)
        : width_(width), height_(height), ink_(std::size_t(width) * std::size_t(height), 0) {
        for (const QPoint p : ink) ink_[index(p.x(), p.y())] = 1;
    }
    // Whether one lies within `r` pixels of `p`, across and down.
    bool near(QPoint p, int r) const {
        for (int y = std::max(0, p.y() - r); y <= std::min(height_ - 1, p.y() + r); ++y)
            for (int x = std::max(0, p.x() - r); x <= std::min(width_ - 1, p.x() + r); ++x)
                if (ink_[index(x, y)]) return true;
        return false;
    }

  private:
    std::size_t index(int x, int y) const {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }
    int width_, height_;
    std::vector<char> ink_;
};

class TitleClicksTest : public WindowTest {
  protected:
    TransparentLabel& title(int k) { return control<TransparentLabel>(SlotOf(k).label); }
    QUndoStack& history() { return ThePlacard().history(); }
    static Image Rendered(const Placard& s) { return RenderPlacard(s, PreviewView(s)).image; }
    Image rendered() { return Rendered(placard()); }

    // Where title k draws on the preview: the pixels that change with its colour.
    std::vector<QPoint> inkOf(int k) {
        Placard red = placard(), blue = placard();
        red.title(k).colour = Colour(0x0000ff);
        blue.title(k).colour = Colour(0xff0000);
        const Image a = Rendered(red), b = Rendered(blue);
        std::vector<QPoint> ink;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.at(x, y) != b.at(x, y)) ink.push_back({x, y});
        return ink;
    }
    InkMap map(const std::vector<QPoint>& ink) {
        return InkMap(ink, preview().image().width, preview().image().height);
    }
    // Every shown title's ink.
    std::vector<QPoint> allInk() {
        std::vector<QPoint> all;
        for (int k = 1; k <= kTitleSlotCount; ++k)
            if (placard().title(k).shown)
                for (const QPoint p : inkOf(k)) all.push_back(p);
        return all;
    }
    // The first of `points` well inside `box` that `keep` takes.
    template <class Keep>
    static std::optional<QPoint> First(const std::vector<QPoint>& points, QRect box, Keep keep) {
        for (const QPoint p : points)
            if (box.adjusted(2, 2, -2, -2).contains(p) && keep(p)) return p;
        return std::nullopt;
    }
    // A point of title k's letters where no other title draws near and k's label is on top.
    QPoint lettersOf(int k) {
        std::vector<QPoint> others;
        for (int j = 1; j <= kTitleSlotCount; ++j)
            if (j != k && placard().title(j).shown)
                for (const QPoint p : inkOf(j)) others.push_back(p);
        const InkMap around = map(others);
        const auto at = First(inkOf(k), title(k).geometry() & preview().rect(), [&](QPoint p) {
            return preview().childAt(p) == &title(k) && !around.near(p, 5);
        });
        EXPECT_TRUE(at.has_value()) << "title " << k << " shows nowhere alone";
        return at.value_or(QPoint());
    }
    // The sizes of things drawn are known only as pixels: the box around a set of them.
    static QRect Around(const std::vector<QPoint>& points) {
        QRect box;
        for (const QPoint p : points) box |= QRect(p, QSize(1, 1));
        return box;
    }
    // Their middle.
    static QPointF Middle(const std::vector<QPoint>& points) {
        QPointF sum;
        for (const QPoint p : points) sum += p;
        return points.empty() ? sum : sum / double(points.size());
    }
    // The pixels where the preview differs from the renderer's picture of the placard.
    std::vector<QPoint> beyondThePlacard() {
        const Image shown = grabbed(), drawn = rendered();
        std::vector<QPoint> out;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if (shown.at(x, y) != drawn.at(x, y)) out.push_back({x, y});
        return out;
    }

    // The pointer at preview pixel `p` as the window system and the screen both see it.
    void press(Qt::MouseButton button, QPoint p) {
        QCursor::setPos(preview().mapToGlobal(p));
        QTest::mousePress(win(), button, {}, inWindow(p.x(), p.y()));
    }
    void release(Qt::MouseButton button, QPoint p) {
        QTest::mouseRelease(win(), button, {}, inWindow(p.x(), p.y()));
    }
    void click(Qt::MouseButton button, QPoint p) {
        press(button, p);
        release(button, p);
    }
    // A key as the window system delivers it: to the control with the focus.
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(win(), Qt::Key(key), mods);
    }
    void chooseOnceOpen(const QString& item) {
        WhenMenuOpens({}, [item](QMenu* menu) { Click(menu, Item(menu, item)); });
    }
    bool drags(int k) { return control<Timer>(SlotOf(k).timer).period() != 0; }
};

// Title 2's label lies over title 1's letters with the empty right part of its rectangle, above
// it: the window system gives title 2's label every press there.
TEST_F(TitleClicksTest, APressTakesTheTitleWhoseLettersAreUnderThePointer) {
    place(1, 150, 200);
    place(2, 16, 205);
    const std::vector<QPoint> ink1 = inkOf(1), ink2 = inkOf(2);
    const InkMap map1 = map(ink1), map2 = map(ink2), all = map(allInk());
    const QRect over = title(2).geometry() & preview().rect();
    const auto through = First(ink1, over, [&](QPoint p) { return !map2.near(p, 5); });
    const auto own = First(ink2, over, [&](QPoint p) { return !map1.near(p, 5); });
    std::optional<QPoint> empty;
    for (int y = over.top() + 2; y < over.bottom() - 2 && !empty; ++y)
        for (int x = over.left() + 2; x < over.right() - 2 && !empty; ++x)
            if (!all.near({x, y}, 5)) empty = QPoint(x, y);
    ASSERT_TRUE(through && own && empty);
    for (const QPoint p : {*through, *own, *empty}) ASSERT_EQ(preview().childAt(p), &title(2));

    struct Case {
        const char* what;
        QPoint at;
        int title;  // the title the press takes; 0: the picture
    };
    const Case cases[] = {
        {"title 1's letters through title 2's rectangle", *through, 1},
        {"title 2's letters", *own, 2},
        {"beside every title's letters", *empty, 0},
    };
    const QPoint by(12, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The left button drags the title it takes; on the picture it does nothing.
        const QPoint before[] = {title(1).pos(), title(2).pos(), title(3).pos()};
        press(Qt::LeftButton, c.at);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(drags(k), k == c.title) << k;
        if (c.title) {
            QCursor::setPos(preview().mapToGlobal(c.at + by));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return title(c.title).pos() == before[c.title - 1] + by; }));
        }
        release(Qt::LeftButton, c.at + by);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_FALSE(drags(k)) << k;
            if (k != c.title) {
                EXPECT_EQ(title(k).pos(), before[k - 1]) << k;
            }
        }
        if (c.title) {
            key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(title(c.title).pos(), before[c.title - 1]);
        }

        // The right button opens the menu of the title it takes: its items act on that title.
        // On the picture it starts a stroke.
        if (c.title) {
            chooseOnceOpen("隐藏标题");
            click(Qt::RightButton, c.at);
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(title(k).isVisible(), k != c.title) << k;
            key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(title(c.title).isVisible());
        } else {
            const Image plain = grabbed();
            MenuWatch menus;
            stroke({c.at, c.at + QPoint(30, 8), c.at + QPoint(45, 20)});
            EXPECT_EQ(menus.opened, 0);
            EXPECT_NE(grabbed().pixels, plain.pixels) << "a stroke shows";
            EXPECT_EQ(grabbed().pixels, rendered().pixels);
        }
    }
}

// A press with the mouse chooses a title without a frame; the keyboard shows the frame round
// the chosen title's letters, on the screen only.
TEST_F(TitleClicksTest, TabGoesThroughTheShownTitlesWithAFrameOnlyOnTheScreen) {
    click(Qt::LeftButton, lettersOf(1));
    ASSERT_EQ(QApplication::focusWidget(), &preview());
    EXPECT_TRUE(beyondThePlacard().empty()) << "no frame for the mouse";

    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int framed;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, 2},
        {Qt::Key_Tab, Qt::NoModifier, 3},
        {Qt::Key_Backtab, Qt::ShiftModifier, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framed);
        key(c.key, c.mods);
        const std::vector<QPoint> frame = beyondThePlacard();
        ASSERT_FALSE(frame.empty());
        EXPECT_TRUE(title(c.framed).geometry().contains(Around(frame)));
        EXPECT_TRUE(Around(frame).contains(Around(inkOf(c.framed)))) << "round the letters";
        // The classic save captures the placard as the renderer draws it.
        const Image shown = grabbed();
        EXPECT_EQ(CaptureWindow(&preview(), kPlacardWidth, kPlacardHeight),
                  EncodeBmp24(ScaleArea(rendered(), kPlacardWidth, kPlacardHeight)));
        EXPECT_NE(CaptureWindow(&preview(), kPlacardWidth, kPlacardHeight),
                  EncodeBmp24(ScaleArea(shown, kPlacardWidth, kPlacardHeight)));
    }
    // The mouse hides the frame again.
    click(Qt::LeftButton, lettersOf(2));
    EXPECT_TRUE(beyondThePlacard().empty());
    // Past the last shown title Tab goes on to the next control.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &preview());
    EXPECT_TRUE(beyondThePlacard().empty());
}

TEST_F(TitleClicksTest, ArrowsMoveTheChosenTitleABurstOfThemOneStep) {
    click(Qt::LeftButton, lettersOf(1));
    key(Qt::Key_Tab);  // title 2
    const QPoint start = title(2).pos(), other = title(1).pos();
    const std::vector<QPoint> ink = inkOf(2);
    const int steps = history().count();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QPoint by;
    };
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {1, 0}},     {Qt::Key_Down, Qt::NoModifier, {0, 1}},
        {Qt::Key_Left, Qt::NoModifier, {-1, 0}},     {Qt::Key_Up, Qt::NoModifier, {0, -1}},
        {Qt::Key_Right, Qt::ShiftModifier, {10, 0}}, {Qt::Key_Down, Qt::ShiftModifier, {0, 10}},
        {Qt::Key_Right, Qt::ShiftModifier, {10, 0}}, {Qt::Key_Up, Qt::ShiftModifier, {0, -10}},
        {Qt::Key_Left, Qt::ShiftModifier, {-10, 0}}, {Qt::Key_Down, Qt::NoModifier, {0, 1}},
    };
    QPoint at = start;
    for (const Case& c : cases) {
        key(c.key, c.mods);
        at += c.by;
        EXPECT_EQ(title(2).pos(), at);
        EXPECT_EQ(title(1).pos(), other);
    }
    // Its letters show moved by as much (the faintest edge pixels vary with the picture under
    // them: their middle is compared).
    const QPointF moved = Middle(inkOf(2)) - Middle(ink);
    EXPECT_NEAR(moved.x(), at.x() - start.x(), 0.3);
    EXPECT_NEAR(moved.y(), at.y() - start.y(), 0.3);
    EXPECT_EQ(history().count(), steps + 1) << "one step for the burst";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title(2).pos(), start);
    EXPECT_EQ(inkOf(2), ink);
    // After the undo, an arrow makes a step of its own.
    key(Qt::Key_Left);
    EXPECT_EQ(history().index(), steps + 1);
    EXPECT_EQ(title(2).pos(), start + QPoint(-1, 0));
}

TEST_F(TitleClicksTest, ATitleFittedToTheSheetStaysWhereTheFitPutsIt) {
    edit([&](Placard p) {
        p = PutTitleOnSheet(std::move(p), 1, true, layout());
        p = ShowTitle(std::move(p), 2, false, layout());
        return ShowTitle(std::move(p), 3, false, layout());
    });
    ASSERT_TRUE(placard().title(1).fit);
    click(Qt::LeftButton, lettersOf(1));
    const QRect box = title(1).geometry();
    const int steps = history().count();
    for (const int k : {Qt::Key_Left, Qt::Key_Up}) key(k, Qt::ShiftModifier);
    EXPECT_EQ(title(1).geometry(), box);
    EXPECT_EQ(history().count(), steps);
}

TEST_F(TitleClicksTest, ShiftF10AndTheMenuKeyOpenTheChosenTitlesMenu) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        {"the Menu key", Qt::Key_Menu, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(Qt::LeftButton, lettersOf(1));
        key(Qt::Key_Tab);  // title 2
        chooseOnceOpen("隐藏标题");
        key(c.key, c.mods);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(title(k).isVisible(), k != 2) << k;
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(title(2).isVisible());
    }
}

TEST_F(TitleClicksTest, HiddenFromItsMenuATitleShowsAgainByUndoOrByTypingInItsRow) {
    const Placard start = placard();
    const Image shown = grabbed();
    Placard without = start;
    without.title(1).shown = false;
    const int steps = history().count();

    chooseOnceOpen("隐藏标题");
    click(Qt::RightButton, lettersOf(1));
    EXPECT_FALSE(title(1).isVisible());
    EXPECT_EQ(grabbed().pixels, Rendered(without).pixels);
    EXPECT_EQ(history().count(), steps + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(title(1).isVisible());
    EXPECT_EQ(grabbed().pixels, shown.pixels);

    chooseOnceOpen("隐藏标题");
    click(Qt::RightButton, lettersOf(1));
    ASSERT_FALSE(title(1).isVisible());
    Type(&control(SlotOf(1).edit), "Hi");
    EXPECT_TRUE(title(1).isVisible());
    EXPECT_EQ(title(1).text(), "Hi");
    EXPECT_EQ(grabbed().pixels, rendered().pixels);
    // Shown again in the typing's own step: its undo hides the title again.
    EXPECT_EQ(history().count(), steps + 2);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(title(1).isVisible());
    EXPECT_EQ(grabbed().pixels, Rendered(without).pixels);
}

// A title cut to fit the sheet says so where the pointer rests on its letters, not beside them.
TEST_F(TitleClicksTest, ACutTitlesTooltipShowsOnItsLetters) {
    const std::string long_text = QString(" and a very long sentence").repeated(80).toStdString();
    edit([&](Placard p) {
        p = SetTitleText(std::move(p), 1, long_text, layout());
        p = PutTitleOnSheet(std::move(p), 1, true, layout());
        p = ShowTitle(std::move(p), 2, false, layout());
        return ShowTitle(std::move(p), 3, false, layout());
    });
    const QString says = title(1).toolTip();
    ASSERT_FALSE(says.isEmpty());
    const InkMap ink = map(inkOf(1));
    const QRect box = title(1).geometry() & preview().rect();
    std::optional<QPoint> beside;
    for (int y = box.top() + 2; y < box.bottom() - 2 && !beside; ++y)
        for (int x = box.left() + 2; x < box.right() - 2 && !beside; ++x)
            if (!ink.near({x, y}, 5)) beside = QPoint(x, y);
    ASSERT_TRUE(beside.has_value());
    ASSERT_EQ(preview().childAt(*beside), &title(1));

    struct Case {
        const char* what;
        QPoint at;
        bool tip;
    };
    const Case cases[] = {
        {"on its letters", lettersOf(1), true},
        {"beside them", *beside, false},
        {"on them again", lettersOf(1) + QPoint(1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseMove(win(), inWindow(c.at.x(), c.at.y()));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return c.tip ? QToolTip::isVisible() && QToolTip::text() == says
                         : !QToolTip::isVisible();
        }));
    }
}

}  // namespace
}  // namespace marevisk::testing
