// Recovery after a crash, with real programs: each run is a process of its own, started as the
// program starts and driven as a person drives it; one is killed as a crash would end it, and the
// next start is asked about what it left. The test process itself never starts the toolkit, so
// that it can fork cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <thread>

#include "app/run_program.h"
#include "core/io/whole_file.h"
#include "tests/window_fixture.h"

namespace marevisk::testing {
namespace {

const QString kRecoveryQuestion = "上次的举牌图没有正常关闭，要恢复吗？";
const QString kCloseQuestion = "举牌图还没有保存为工程，要保存吗？";

QString g_state;  // XDG_STATE_HOME of every program the tests start

QString Folder() {
    return g_state + "/marevisk";
}
QString Shared(const QString& name) {
    return g_state + "/" + name;
}

// The folder's files with `suffix` (".marevisk", ".lock"), by name.
QStringList Files(const QString& suffix) {
    return QDir(Folder()).entryList({"*" + suffix}, QDir::Files, QDir::Name);
}

// Polls `done` until it holds or a generous deadline passes. This process runs no event loop
// (it forks the programs), so it looks again every few milliseconds.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The same, inside a program, with its event loop turning meanwhile.
bool WaitInProgram(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 90000);
}

// One run of the program.
struct Session {
    // What the person does once the window is up and any question at start is answered.
    std::function<void()> work;
    // The button pressed in a question with this text; empty: no question was expected.
    std::function<QString(const QString& text)> answer = [](const QString&) { return QString(); };
};

// Starts `run` in a process of its own. The process ends with status 0 when the program closed
// and every check in it passed.
pid_t Start(Session run) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    static int argc = 1;
    static char name[] = "marevisk";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    bool worked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            const QString text = box->text();
            const QString pick = run.answer(text);
            for (QAbstractButton* button : box->buttons())
                if (!pick.isEmpty() && button->text() == pick) return button->click();
            ADD_FAILURE() << "unexpected question: " << text.toStdString() << " / "
                          << pick.toStdString();
            std::_Exit(3);
        }
        // The program's own event loop, not a dialog's at start.
        if (!worked && QThread::currentThread()->loopLevel() == 1 && HasPlacard() &&
            !QApplication::activeModalWidget()) {
            worked = true;
            QApplication::setActiveWindow(TheWindow().widget());
            // From a timer of its own: a timer never fires inside its own call, and the work
            // may open a question this one must answer.
            QTimer::singleShot(0, run.work);
        }
    });
    poll.start(20);
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not end";
        std::_Exit(4);
    });
    guard.start(120000);
    RunProgram();
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// How a started program ended: its exit status, or 128 and the signal that ended it.
int Finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// This program's recovery file, once written.
QString OwnFile() {
    const QStringList own = QDir(Folder()).entryList({QString::number(getpid()) + "-*.marevisk"},
                                                     QDir::Files, QDir::Name);
    return own.isEmpty() ? QString() : Folder() + "/" + own.front();
}

QImage Preview() {
    return Control<QWidget>("画板1").grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget& box = Control<QWidget>("编辑框5");
    box.setFocus();
    QTest::keyClick(&box, key, modifiers);
}

// A program that types `text` and scribbles, waits until its placard is written aside, keeps
// what its preview shows in before.png, says so with the file `ready`, and runs on until killed.
Session ChangedAndLeft(const QString& text, const QString& ready) {
    return {[text, ready] {
        Type(&Control<QWidget>("编辑框5"), text);
        QWidget& canvas = Control<QWidget>("画板1");
        QWindow* win = TheWindow().widget()->windowHandle();
        const auto at = [&](int x, int y) {
            return canvas.mapTo(TheWindow().widget(), QPoint(x, y));
        };
        QTest::mousePress(win, Qt::RightButton, {}, at(30, 40));
        for (int i = 1; i <= 12; ++i) QTest::mouseMove(win, at(30 + 6 * i, 40 + 4 * i));
        QTest::mouseRelease(win, Qt::RightButton, {}, at(102, 88));
        ASSERT_TRUE(WaitInProgram([] { return !OwnFile().isEmpty(); }));
        ASSERT_TRUE(Preview().save(Shared("before.png")));
        ASSERT_TRUE(WriteWholeFile(Shared(ready).toStdString(), "ready"));
    }};
}

// Starts a program that changes its placard and kills it once the change is written aside.
void CrashAfterTyping(const QString& text) {
    const pid_t pid = Start(ChangedAndLeft(text, "ready"));
    ASSERT_TRUE(WaitFor([] { return QFileInfo::exists(Shared("ready")); }));
    kill(pid, SIGKILL);
    EXPECT_EQ(Finish(pid), 128 + SIGKILL);
    QFile::remove(Shared("ready"));
    ASSERT_EQ(Files(".marevisk").size(), 1);
}

class RecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(Folder()).removeRecursively();
        QFile::remove(Shared("before.png"));
    }
};

TEST_F(RecoveryTest, AKilledProgramsPlacardComesBackWhenAsked) {
    CrashAfterTyping("恢复我");
    const QString left = Files(".marevisk").front();

    Session restore;
    restore.answer = [](const QString& text) {
        if (text == kRecoveryQuestion) return QString("恢复(&R)");
        if (text == kCloseQuestion) return QString("不保存(&N)");
        return QString();
    };
    restore.work = [left] {
        EXPECT_EQ(Control<EditBox>("编辑框5").text(), "恢复我");
        EXPECT_TRUE(Preview() ==
                    QImage(Shared("before.png")).convertToFormat(QImage::Format_RGB32));
        // The left file is taken over: the placard is in this program's file now.
        EXPECT_FALSE(QFileInfo::exists(Folder() + "/" + left));
        EXPECT_FALSE(OwnFile().isEmpty());
        // Restored work is unsaved: undo does not take it away, and closing asks.
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Control<EditBox>("编辑框5").text(), "恢复我");
        Press(Qt::Key_Escape);
    };
    EXPECT_EQ(Finish(Start(restore)), 0);
    // A normal close leaves nothing behind.
    EXPECT_EQ(Files(".marevisk"), QStringList());
    EXPECT_EQ(Files(".lock"), QStringList());
}

TEST_F(RecoveryTest, ADiscardedPlacardIsGoneForGood) {
    CrashAfterTyping("丢掉我");
    Session discard;
    discard.answer = [](const QString& text) {
        return text == kRecoveryQuestion ? QString("丢弃(&D)") : QString();
    };
    discard.work = [] {
        EXPECT_NE(Control<EditBox>("编辑框5").text(), "丢掉我");
        EXPECT_FALSE(Preview() ==
                     QImage(Shared("before.png")).convertToFormat(QImage::Format_RGB32));
        Press(Qt::Key_Escape);  // nothing changed: no question
    };
    EXPECT_EQ(Finish(Start(discard)), 0);
    EXPECT_EQ(Files(".marevisk"), QStringList());

    // The next start asks nothing.
    Session plain;
    plain.work = [] { Press(Qt::Key_Escape); };
    EXPECT_EQ(Finish(Start(plain)), 0);
}

TEST_F(RecoveryTest, TwoProgramsNeverTouchEachOthersFiles) {
    const pid_t first = Start(ChangedAndLeft("甲", "first-ready"));
    ASSERT_TRUE(WaitFor([] { return QFileInfo::exists(Shared("first-ready")); }));
    const QStringList firsts = Files(".marevisk");
    ASSERT_EQ(firsts.size(), 1);
    const std::string first_bytes = ReadWholeFile((Folder() + "/" + firsts.front()).toStdString());

    // A second program while the first runs: not asked about the first one's placard.
    Session second;
    second.work = [] {
        Type(&Control<QWidget>("编辑框5"), "乙");
        ASSERT_TRUE(WaitInProgram([] { return !OwnFile().isEmpty(); }));
        // Back to where it started: nothing to recover any more.
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(WaitInProgram([] { return OwnFile().isEmpty(); }));
        Press(Qt::Key_Escape);
    };
    EXPECT_EQ(Finish(Start(second)), 0);

    EXPECT_EQ(Files(".marevisk"), firsts);
    EXPECT_TRUE(ReadWholeFile((Folder() + "/" + firsts.front()).toStdString()) == first_bytes);
    kill(first, SIGKILL);
    Finish(first);
}

}  // namespace
}  // namespace marevisk::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir state;
    marevisk::testing::g_state = state.path();
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    // The programs it starts remember their window's place there too, never in the user's
    // settings.
    qputenv("XDG_CONFIG_HOME", state.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    return RUN_ALL_TESTS();
}
