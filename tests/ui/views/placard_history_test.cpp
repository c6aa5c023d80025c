// The placard's history, driven as a person would: one undo step per thing done (a burst of
// typing, a drag, a stroke from press to release, ...), undo and redo from the keyboard anywhere
// in the window, the rows' boxes, pickers and visibility following, and long random sessions that
// undo back to the start and redo to the end pixel for pixel.
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDialog>
#include <QTemporaryDir>
#include <random>

#include "codecs/bmp_writer.h"
#include "core/io/whole_file.h"
#include "tests/window_fixture.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/timer.h"
#include "ui/controls/transparent_label.h"
#include "ui/titles/title_slots.h"

namespace marevisk::testing {
namespace {

class HistoryTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ThePlacard().setClock([this] { return now_ms_; });
    }
    QUndoStack& history() { return ThePlacard().history(); }
    void key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QTest::keyClick(w, Qt::Key(key), mods);
    }
    void undo(QWidget* w) { key(w, Qt::Key_Z); }
    void redo(QWidget* w) { key(w, Qt::Key_Y); }
    // Title k's menu item (and sub-item), chosen with the mouse, pressed on the title's letters
    // (not beyond the preview, not under another title's). Nothing when they show nowhere.
    void menu(int k, const QString& item, const QString& sub = {}) {
        QWidget& label = control(SlotOf(k).label);
        QPoint inside(-1, -1);
        for (int y = 6; y < label.height() && inside.x() < 0; y += 4)
            for (int x = 6; x < label.width() && inside.x() < 0; x += 4) {
                const QPoint p = label.mapTo(&preview(), QPoint(x, y));
                if (preview().rect().contains(p) && TitleAt(&preview(), p) == &label)
                    inside = QPoint(x, y);
            }
        if (inside.x() < 0) return;
        WhenMenuOpens({}, [item, sub](QMenu* m) {
            if (!sub.isEmpty()) WhenMenuOpens(item, [sub](QMenu* s) { Click(s, Item(s, sub)); });
            Click(m, Item(m, item));
        });
        QWidget* top = window_->widget();
        const QPoint at = label.mapTo(top, inside);
        QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, at);
        Pump(1);
    }
    // A colour from slot k's palette.
    void colour(int k, const QString& name) {
        WhenOpens<QMenu>([name](QMenu* m) {
            for (QAction* a : m->actions())
                if (a->text() == name) a->trigger();
            m->close();
        });
        QTest::mouseClick(&control(SlotOf(k).picker), Qt::LeftButton);
    }
    // Title k dragged by (dx, dy): press, the pointer moved, the slot's timer ticking (the
    // timer's tick stands for the 50 ms passing), release.
    void drag(int k, int dx, int dy) {
        QWidget& label = control(SlotOf(k).label);
        QWidget* top = window_->widget();
        // Pressed on the title's letters on the preview, as a person presses it.
        QPoint inside(-1, -1);
        for (int y = 4; y < label.height() && inside.x() < 0; y += 4)
            for (int x = 4; x < label.width() && inside.x() < 0; x += 4) {
                const QPoint p = label.mapTo(&preview(), QPoint(x, y));
                if (preview().rect().contains(p) && TitleAt(&preview(), p) == &label)
                    inside = QPoint(x, y);
            }
        if (inside.x() < 0) return;
        QPoint pointer = label.mapToGlobal(inside);
        // Pressed and released inside the window, as a person's pointer is.
        const QRect window(top->mapToGlobal(QPoint(0, 0)), top->size());
        if (!window.contains(pointer) || !window.contains(pointer + QPoint(dx, dy))) return;
        QCursor::setPos(pointer);
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, top->mapFromGlobal(pointer));
        for (int i = 1; i <= 3; ++i) {
            QCursor::setPos(pointer + QPoint(dx * i / 3, dy * i / 3));
            emit control<Timer>(SlotOf(k).timer).tick();
        }
        pointer += QPoint(dx, dy);
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, top->mapFromGlobal(pointer));
    }
    void importPicture(const Image& picture) {
        const QString path = dir_.filePath("picture.bmp");
        ASSERT_TRUE(WriteWholeFile(path.toStdString(), EncodeBmp24(picture)));
        AnswerFileDialog(path);
        QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    }

    std::int64_t now_ms_ = 1000000;
    QTemporaryDir dir_;
};

struct StepCase {
    const char* what;
    std::function<void()> act;
};

// Every kind of thing a person does is one step: undone, the preview, the titles' boxes, pickers
// and rows are as before it; redone, as after it.
TEST_F(HistoryTest, EveryKindOfActionIsOneStepUndoneAndRedone) {
    stroke({{20, 20}, {60, 30}});  // something drawn, for the titles' restores to act on
    history().clear();
    Image plain(300, 200, MakeArgb(200, 220, 240));
    const StepCase cases[] = {
        {"a burst of typing", [this] { Type(&control("编辑框5"), "Hello 举牌"); }},
        {"a colour", [this] { colour(2, "红色"); }},
        {"a font",
         [this] {
             WhenModalOpens([](QWidget* w) {
                 auto* dialog = qobject_cast<QFontDialog*>(w);
                 ASSERT_NE(dialog, nullptr);
                 QFont f(QStringLiteral("Noto Sans CJK SC"));
                 f.setPointSize(18);
                 dialog->setCurrentFont(f);
                 dialog->accept();
             });
             QTest::mouseClick(&control("超级按钮3"), Qt::LeftButton);
         }},
        {"rows 4 and 5, one step each",
         [this] { QTest::mouseClick(&control("按钮2"), Qt::LeftButton); }},
        {"a drag", [this] { drag(2, 30, -40); }},
        {"a stroke, press to release",
         [this] {
             stroke({{40, 100}, {90, 130}, {140, 110}, {100, 90}, {60, 150}});
         }},
        {"a chip trace", [this] { stamp("芯片"); }},
        {"on the sheet", [this] { menu(1, "贴在纸上"); }},
        {"an effect", [this] { menu(3, "文字效果", "阴影"); }},
        {"back to its place", [this] { menu(2, "放回原处"); }},
        {"the sheet's corners dragged",
         [this] {
             menu(3, "调整纸面…");
             auto* handles = preview().findChild<QWidget*>("sheetHandles");
             ASSERT_NE(handles, nullptr);
             const Quad q = *placard().sheet;
             const QPoint from(int(std::lround(q[0].x)), int(std::lround(q[0].y)));
             QTest::mousePress(handles, Qt::LeftButton, {}, from);
             QTest::mouseMove(handles, from + QPoint(-5, -4));
             QTest::mouseMove(handles, from + QPoint(-12, -9));
             QTest::mouseRelease(handles, Qt::LeftButton, {}, from + QPoint(-12, -9));
             QTest::keyClick(handles, Qt::Key_Escape);
             Pump(1);
         }},
        {"a new background", [this, plain] { importPicture(plain); }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Placard before = placard();
        const Image shown = grabbed();
        const QString box = control<QLineEdit>("编辑框5").text();
        const Colour picked = control<ColourPicker>("颜色选择器2").colour();
        const int steps = history().count();
        c.act();
        Pump(1);
        ASSERT_NE(placard(), before) << "the action changed nothing";
        EXPECT_EQ(history().count(), steps + 1);
        const Placard after = placard();
        const Image done = grabbed();
        undo(&control("编辑框6"));
        EXPECT_TRUE(placard() == before);
        EXPECT_EQ(grabbed().pixels, shown.pixels);
        EXPECT_EQ(control<QLineEdit>("编辑框5").text(), box);
        EXPECT_EQ(control<ColourPicker>("颜色选择器2").colour(), picked);
        EXPECT_EQ(control("编辑框2").isVisible(), before.title(4).row_shown);
        redo(&control("编辑框6"));
        EXPECT_TRUE(placard() == after);
        EXPECT_EQ(grabbed().pixels, done.pixels);
    }
}

// Revealed rows go again when their step is undone, and the buttons and the picture row go back.
TEST_F(HistoryTest, UndoingAddedTitlesHidesTheirRowsAgain) {
    QTest::mouseClick(&control("按钮4"), Qt::LeftButton);
    ASSERT_TRUE(control("编辑框2").isVisible());
    ASSERT_TRUE(control("编辑框3").isVisible());
    ASSERT_EQ(control("按钮1").y(), 212);
    undo(window_->widget());  // both rows came in one step
    EXPECT_FALSE(control("编辑框2").isVisible());
    EXPECT_FALSE(control("编辑框3").isVisible());
    EXPECT_FALSE(control("透明标签8").isVisible());
    EXPECT_FALSE(control("透明标签9").isVisible());
    EXPECT_EQ(control("按钮1").y(), 151);
    EXPECT_EQ(control("按钮2").y(), 119);
}

struct BurstCase {
    const char* what;
    std::function<void()> between;  // between two keys typed in title 1
    int steps;
};

// Keys typed in one title are one step, until its box loses the focus, a second passes, or
// something else is done.
TEST_F(HistoryTest, TypingIsOneStepPerBurst) {
    const BurstCase cases[] = {
        {"nothing", [] {}, 1},
        {"under a second", [this] { now_ms_ += 900; }, 1},
        {"a pause over a second", [this] { now_ms_ += 1100; }, 2},
        {"the focus elsewhere and back",
         [this] {
             control("编辑框4").setFocus();
             control("编辑框5").setFocus();
         },
         2},
        {"a colour chosen", [this] { colour(1, "红色"); }, 3},
        {"typing in another title", [this] { Type(&control("编辑框4"), "x"); }, 3},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.what);
        history().clear();
        auto& box = control<QLineEdit>("编辑框5");
        box.setFocus();
        Type(&box, "ab");
        c.between();
        box.setFocus();
        Type(&box, "cd");
        EXPECT_EQ(history().count(), c.steps);
        while (history().canUndo()) undo(&box);
        box.clear();
        ThePlacard().endTyping();
    }
}

// Ctrl+Z in a title's box undoes the placard's last step, not the box's own typing; Ctrl+Shift+Z
// and Ctrl+Y redo; the box's context menu offers the same.
TEST_F(HistoryTest, TheKeysReachTheHistoryFromAnyControl) {
    auto& box = control<QLineEdit>("编辑框5");
    Type(&box, "text");
    colour(1, "红色");
    box.setFocus();
    undo(&box);
    EXPECT_EQ(box.text(), "text") << "the colour went, not the typing";
    EXPECT_EQ(placard().title(1).colour, Colour(0));
    key(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(placard().title(1).colour, Colour(0x0000ff));
    undo(&control("按钮3"));
    undo(&box);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(control<TransparentLabel>("透明标签7").text(), "自定义标题1") << "the placeholder";
    redo(window_->widget());
    EXPECT_EQ(box.text(), "text");
    // The box's own menu undoes the placard's step.
    WhenOpens<QMenu>([](QMenu* m) {
        for (QAction* a : m->actions())
            if (a->objectName() == "edit-undo") a->trigger();
        m->close();
    });
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 box.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&box, &menu_event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.text().isEmpty(); }, 10000));
}

// Long random sessions of everything a person does, through the window: undoing every step
// gives the first preview back pixel for pixel, redoing every step the last.
TEST_F(HistoryTest, RandomSessionsUndoToTheStartAndRedoToTheEnd) {
    std::mt19937 random(20261213);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* const boxes[] = {"编辑框5", "编辑框4", "编辑框1", "编辑框2", "编辑框3"};
    const QStringList colours = {"红色", "蓝色", "绿色", "黑色"};
    for (int session = 0; session < 200; ++session) {
        SCOPED_TRACE(session);
        history().clear();
        const Image start = grabbed();
        const int actions = 20 + pick(41);
        for (int a = 0; a < actions; ++a) {
            now_ms_ += pick(2) ? 300 : 1500;
            std::vector<int> rows;  // the titles whose rows show
            for (int t = 1; t <= kTitleCount; ++t)
                if (placard().title(t).row_shown && placard().title(t).shown) rows.push_back(t);
            const int k = rows[std::size_t(pick(int(rows.size())))];
            switch (pick(12)) {
                case 0:
                case 1:
                case 2:
                    Type(&control(boxes[k - 1]), QString(QChar(u'a' + pick(26))));
                    break;
                case 3:
                    control(boxes[k - 1]).setFocus();
                    QTest::keyClick(&control(boxes[k - 1]), Qt::Key_Backspace);
                    break;
                case 4:
                    colour(k, colours[pick(colours.size())]);
                    break;
                case 5:
                    QTest::mouseClick(&control(pick(2) ? "按钮2" : "按钮4"), Qt::LeftButton);
                    break;
                case 6: {
                    // Pressed beside the titles: a right press on one opens its menu.
                    int x = 0, y = 0;
                    do x = 10 + pick(260), y = 10 + pick(390);
                    while (preview().childAt(x, y));
                    stroke({{x, y}, {x + pick(40) - 20, y + pick(40) - 20}, {x + 5, y + 30}});
                    break;
                }
                case 7:
                    stamp(QString(QChar(u'A' + pick(26))));
                    break;
                case 8:
                case 9:
                    drag(k, pick(60) - 30, pick(60) - 30);
                    break;
                case 10:
                    menu(k, "文字效果", pick(2) ? "描边" : "无");
                    break;
                default:
                    menu(k, "贴在纸上");
                    break;
            }
        }
        Pump(1);
        const Image end = grabbed();
        while (history().canUndo()) undo(window_->widget());
        ASSERT_EQ(grabbed().pixels, start.pixels) << "undone to the start";
        while (history().canRedo()) redo(window_->widget());
        ASSERT_EQ(grabbed().pixels, end.pixels) << "redone to the end";
    }
}

}  // namespace
}  // namespace marevisk::testing
