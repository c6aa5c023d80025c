// Closing the window: with work not yet saved, Esc and the close button ask whether to save the
// project first, and no answer loses anything; saved work, or no work at all, closes at once.
#include "ui/files/close_question.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <vector>

#include "render/placard_project.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

// The types of the save dialog, as its type box lists them.
enum SaveType { kPlacardType, kPngType, kJpegType, kProjectType };

const QString kQuestion = "举牌图还没有保存为工程，要保存吗？";
const QString kSave = "保存(&S)";
const QString kDontSave = "不保存(&N)";
const QString kCancel = "取消";
const QString kEsc;  // Esc pressed in the question instead of a button
const QString kProjectFilter = "举牌图工程 (*.marevisk)";

// What a person met while closing the window.
struct Closing {
    struct Box {
        QString title, text, default_button;
        QStringList buttons;           // sorted
        bool over_the_window = false;  // the window was still on screen under it
    };
    std::vector<Box> boxes;
    int save_dialogs = 0;
    FileDialogSeen save_dialog;
};

// While it lives, answers what closing brings up, as a person would, once it is open: the close
// question with the button `answer` (Esc when empty), a save dialog by typing `save_as` with the
// project type (cancelled when empty), any other message with Esc. Unlike WhenOpens, nothing has
// to open: it keeps what it met for the test to look at.
class Answerer {
  public:
    Answerer(QString answer, QString save_as, Closing& met)
        : answer_(std::move(answer)), save_as_(std::move(save_as)), met_(met) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerWhatIsOpen(); });
        timer_.start(10);
    }

  private:
    void answerWhatIsOpen() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (dialog == last_dialog_) return;  // being answered
            last_dialog_ = dialog;
            ++met_.save_dialogs;
            return AnswerSaveDialog(save_as_, kProjectType, &met_.save_dialog);
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        Closing::Box seen{box->windowTitle(),
                          box->text(),
                          box->defaultButton() ? box->defaultButton()->text() : QString(),
                          {},
                          HasWindow() && TheWindow().widget()->isVisible()};
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        seen.buttons.sort();
        met_.boxes.push_back(seen);
        QAbstractButton* chosen = nullptr;
        if (seen.text == kQuestion && !answer_.isEmpty())
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer_) chosen = b;
        if (chosen) {
            QTest::mouseClick(chosen, Qt::LeftButton);
        } else {
            QWidget* focus = box->focusWidget();
            QTest::keyClick(focus ? focus : box, Qt::Key_Escape);
        }
    }

    QString answer_, save_as_;
    Closing& met_;
    QTimer timer_;
    QPointer<QFileDialog> last_dialog_;
};

// The ways a person closes the window.
enum class CloseWay { kEscInATitleBox, kEscOnAButton, kCloseButton };

const char* NameOf(CloseWay way) {
    switch (way) {
        case CloseWay::kEscInATitleBox:
            return "EscInATitleBox";
        case CloseWay::kEscOnAButton:
            return "EscOnAButton";
        case CloseWay::kCloseButton:
            return "CloseButton";
    }
    return "?";
}

void PrintTo(CloseWay way, std::ostream* os) {
    *os << NameOf(way);
}

const CloseWay kCloseWays[] = {CloseWay::kEscInATitleBox, CloseWay::kEscOnAButton,
                               CloseWay::kCloseButton};

class CloseQuestionTest : public FilesTest {
  public:
    // For the tables below, which act on the window as a test would.
    using FilesTest::files;
    using FilesTest::path;
    using WindowTest::control;
    using WindowTest::stroke;

    // The window is active again once a dialog has closed, as the desktop makes it.
    void activate() { QApplication::setActiveWindow(window_->widget()); }
    // `key` pressed in title 2's box.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        activate();
        QWidget& box = control("编辑框4");
        box.setFocus();
        QTest::keyClick(&box, key, modifiers);
    }
    // Closes the window `way`, answering what that brings up as Answerer does; what was met.
    Closing close(CloseWay way, const QString& answer, const QString& save_as = QString()) {
        Closing met;
        const Answerer answerer(answer, save_as, met);
        closeBy(way);
        return met;
    }
    void closeBy(CloseWay way) {
        activate();
        switch (way) {
            case CloseWay::kEscInATitleBox: {
                QWidget& box = control("编辑框5");
                box.setFocus();
                QTest::keyClick(&box, Qt::Key_Escape);
                break;
            }
            case CloseWay::kEscOnAButton: {
                QWidget& button = control("按钮3");
                button.setFocus();
                QTest::keyClick(&button, Qt::Key_Escape);
                break;
            }
            case CloseWay::kCloseButton:
                // What the desktop sends when the close button on the frame is pressed.
                win()->close();
                break;
        }
    }
    bool open() { return window_->widget()->isVisible(); }
    void typeTitles(const QString& first, const QString& second) {
        Type(&control("编辑框5"), first);
        Type(&control("编辑框4"), second);
    }
    QString titleText(const char* box) { return control<EditBox>(box).text(); }
    // A new program, with `name` opened by Ctrl+O.
    void startAgainWith(const QString& name) {
        window_.reset();
        ReleaseProgramState();
        CreateProgramState();
        window_ = ShowMainWindow();
        activate();
        QApplication::processEvents();
        AnswerFileDialog(path(name));
        press(Qt::Key_O, Qt::ControlModifier);
    }
    // The placard a project file holds; fails the test when it opens to none.
    Placard projectIn(const QString& name) {
        const OpenedProject opened = OpenProject(read(name));
        EXPECT_TRUE(opened.ok()) << name.toStdString();
        return opened.ok() ? *opened.placard : Placard();
    }
};

// A way to have the placard count as saved (or never changed) when the window is closed.
struct SavedState {
    const char* name;
    std::function<void(CloseQuestionTest&)> make;
};
void PrintTo(const SavedState& s, std::ostream* os) {
    *os << s.name;
}

class SavedWorkTest : public CloseQuestionTest,
                      public ::testing::WithParamInterface<std::tuple<SavedState, CloseWay>> {};

TEST_P(SavedWorkTest, ClosesAtOnceWithoutAQuestion) {
    std::get<SavedState>(GetParam()).make(*this);
    ASSERT_TRUE(open());
    const QStringList written = files();
    // A question, if one opened, would keep the window open and be seen.
    const Closing met = close(std::get<CloseWay>(GetParam()), kCancel);
    EXPECT_EQ(met.boxes.size(), 0u) << met.boxes.front().text.toStdString();
    EXPECT_EQ(met.save_dialogs, 0);
    EXPECT_FALSE(open());
    EXPECT_EQ(files(), written);
}

const SavedState kSavedStates[] = {
    {"NothingChanged", [](CloseQuestionTest&) {}},
    {"ChangeUndone",
     [](CloseQuestionTest& t) {
         t.typeTitles("gone", "");
         t.press(Qt::Key_Z, Qt::ControlModifier);
         ASSERT_EQ(t.titleText("编辑框5"), "");
     }},
    {"PictureSaved",
     [](CloseQuestionTest& t) {
         t.typeTitles("举牌", "picture");
         AnswerSaveDialog(t.path("sign"), kPlacardType);
         QTest::mouseClick(&t.control("按钮3"), Qt::LeftButton);
         ASSERT_EQ(t.files(), QStringList{"sign.jpg"});
     }},
    {"Exported",
     [](CloseQuestionTest& t) {
         t.typeTitles("举牌", "export");
         AnswerSaveDialog(t.path("big.png"), kPngType);
         t.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
         ASSERT_EQ(t.files(), QStringList{"big.png"});
     }},
    {"ProjectSaved",
     [](CloseQuestionTest& t) {
         t.typeTitles("举牌", "project");
         AnswerSaveDialog(t.path("p"), kProjectType);
         t.press(Qt::Key_S, Qt::ControlModifier);
         ASSERT_EQ(t.files(), QStringList{"p.marevisk"});
     }},
    {"ChangedThenSaved",
     [](CloseQuestionTest& t) {
         t.typeTitles("one", "");
         AnswerSaveDialog(t.path("p"), kProjectType);
         t.press(Qt::Key_S, Qt::ControlModifier);
         t.typeTitles(" two", "more");
         t.stroke({{30, 30}, {60, 50}, {90, 40}});
         t.press(Qt::Key_S, Qt::ControlModifier);  // to the same file, no dialog
         ASSERT_EQ(t.files(), QStringList{"p.marevisk"});
     }},
};

INSTANTIATE_TEST_SUITE_P(States, SavedWorkTest,
                         ::testing::Combine(::testing::ValuesIn(kSavedStates),
                                            ::testing::ValuesIn(kCloseWays)),
                         [](const auto& info) {
                             return std::string(std::get<SavedState>(info.param).name) +
                                    NameOf(std::get<CloseWay>(info.param));
                         });

// An answer to the close question, and what follows from it.
struct Answer {
    const char* name;
    QString button;   // kEsc: Esc in the question
    QString save_as;  // typed into the save dialog, when it opens; empty: cancelled
    bool closes;
    bool writes;  // the project file
};
void PrintTo(const Answer& s, std::ostream* os) {
    *os << s.name;
}

class AnswerTest : public CloseQuestionTest,
                   public ::testing::WithParamInterface<std::tuple<Answer, CloseWay>> {};

TEST_P(AnswerTest, DoesWhatItSaysAndLosesNothing) {
    const Answer& answer = std::get<Answer>(GetParam());
    typeTitles("举牌图", "Hello");
    const Placard made = placard();
    const Image pixels = preview().image();

    const Closing met = close(std::get<CloseWay>(GetParam()), answer.button,
                              answer.save_as.isEmpty() ? QString() : path(answer.save_as));
    ASSERT_EQ(met.boxes.size(), 1u);
    const Closing::Box& asked = met.boxes.front();
    EXPECT_EQ(asked.title, "信息：");
    EXPECT_EQ(asked.text, kQuestion);
    QStringList buttons{kSave, kDontSave, kCancel};
    buttons.sort();
    EXPECT_EQ(asked.buttons, buttons);
    EXPECT_EQ(asked.default_button, kSave);
    EXPECT_TRUE(asked.over_the_window);
    EXPECT_EQ(met.save_dialogs, answer.button == kSave ? 1 : 0);
    if (met.save_dialogs) {
        EXPECT_EQ(met.save_dialog.selected_filter, kProjectFilter);
    }

    EXPECT_EQ(open(), !answer.closes);
    EXPECT_EQ(files(), answer.writes ? QStringList{answer.save_as + ".marevisk"} : QStringList{});
    // What the window shows is what it showed before the question.
    EXPECT_TRUE(placard() == made);
    EXPECT_TRUE(preview().image().pixels == pixels.pixels);
    EXPECT_EQ(titleText("编辑框5"), "举牌图");
    EXPECT_EQ(titleText("编辑框4"), "Hello");

    if (open()) {
        // Still unsaved: closing again asks again.
        EXPECT_EQ(close(CloseWay::kEscInATitleBox, kDontSave).boxes.size(), 1u);
        EXPECT_FALSE(open());
    }
    if (answer.writes) {
        EXPECT_TRUE(projectIn(answer.save_as + ".marevisk") == made);
        startAgainWith(answer.save_as + ".marevisk");
        EXPECT_EQ(titleText("编辑框5"), "举牌图");
        EXPECT_EQ(titleText("编辑框4"), "Hello");
        EXPECT_EQ(control<TransparentLabel>("透明标签7").text(), "举牌图");
        EXPECT_EQ(control<TransparentLabel>("透明标签1").text(), "Hello");
    }
}

const Answer kAnswers[] = {
    {"DontSave", kDontSave, "", true, false},
    {"Cancel", kCancel, "", false, false},
    {"EscInTheQuestion", kEsc, "", false, false},
    {"SaveButTheDialogCancelled", kSave, "", false, false},
    {"SaveWithAName", kSave, "placard", true, true},
};

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest,
                         ::testing::Combine(::testing::ValuesIn(kAnswers),
                                            ::testing::ValuesIn(kCloseWays)),
                         [](const auto& info) {
                             return std::string(std::get<Answer>(info.param).name) +
                                    NameOf(std::get<CloseWay>(info.param));
                         });

// A change made after the work was saved, by a person's hand.
struct Change {
    const char* name;
    std::function<void(CloseQuestionTest&)> make;
};
void PrintTo(const Change& s, std::ostream* os) {
    *os << s.name;
}

class ChangeAfterSavingTest : public CloseQuestionTest,
                              public ::testing::WithParamInterface<std::tuple<SavedState, Change>> {
};

TEST_P(ChangeAfterSavingTest, AsksAgain) {
    std::get<SavedState>(GetParam()).make(*this);
    std::get<Change>(GetParam()).make(*this);
    const Placard changed = placard();
    const Closing met = close(CloseWay::kEscInATitleBox, kCancel);
    ASSERT_EQ(met.boxes.size(), 1u);
    EXPECT_EQ(met.boxes.front().text, kQuestion);
    EXPECT_TRUE(open());
    EXPECT_TRUE(placard() == changed);
}

const Change kChanges[] = {
    {"Typing", [](CloseQuestionTest& t) { t.typeTitles("", " more"); }},
    {"Scribble",
     [](CloseQuestionTest& t) {
         t.stroke({{40, 40}, {80, 70}, {120, 60}});
     }},
    // Undoing back past the save is a change from what was saved.
    {"Undo", [](CloseQuestionTest& t) { t.press(Qt::Key_Z, Qt::ControlModifier); }},
    {"TitleRowAdded",
     [](CloseQuestionTest& t) { QTest::mouseClick(&t.control("按钮2"), Qt::LeftButton); }},
};

// Every state but the first two has saved work, which a change makes unsaved again.
INSTANTIATE_TEST_SUITE_P(Changes, ChangeAfterSavingTest,
                         ::testing::Combine(::testing::ValuesIn(kSavedStates + 2,
                                                                std::end(kSavedStates)),
                                            ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                             return std::string(std::get<SavedState>(info.param).name) +
                                    std::get<Change>(info.param).name;
                         });

TEST_F(CloseQuestionTest, SaveAfterAProjectSaveWritesTheSameFileWithoutADialog) {
    typeTitles("one", "");
    AnswerSaveDialog(path("p"), kProjectType);
    press(Qt::Key_S, Qt::ControlModifier);
    typeTitles(" two", "second");
    const Placard changed = placard();

    const Closing met = close(CloseWay::kCloseButton, kSave);
    EXPECT_EQ(met.boxes.size(), 1u);
    EXPECT_EQ(met.save_dialogs, 0);
    EXPECT_FALSE(open());
    EXPECT_EQ(files(), QStringList{"p.marevisk"});
    EXPECT_TRUE(projectIn("p.marevisk") == changed);
    startAgainWith("p.marevisk");
    EXPECT_EQ(titleText("编辑框5"), "one two");
    EXPECT_EQ(titleText("编辑框4"), "second");
}

TEST_F(CloseQuestionTest, ASaveThatFailsSaysWhyAndKeepsTheWindowOpen) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("gone"));
    typeTitles("kept", "");
    AnswerSaveDialog(path("gone/p"), kProjectType);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(path("gone/p.marevisk")));
    ASSERT_TRUE(QDir(path("gone")).removeRecursively());
    typeTitles(" and changed", "");
    const Placard changed = placard();

    const Closing met = close(CloseWay::kEscInATitleBox, kSave);
    ASSERT_EQ(met.boxes.size(), 2u);
    EXPECT_EQ(met.boxes[0].text, kQuestion);
    EXPECT_TRUE(met.boxes[1].text.startsWith("无法保存“" + path("gone/p.marevisk") + "”：\n"))
        << met.boxes[1].text.toStdString();
    EXPECT_TRUE(open());
    EXPECT_TRUE(placard() == changed);
    EXPECT_EQ(titleText("编辑框5"), "kept and changed");
}

}  // namespace
}  // namespace marevisk::testing
