// One offscreen application for every window test in this binary; any toolkit warning fails
// the test it happens in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <mutex>

#include "app/toolkit_setup.h"
#include "tests/qt_warnings.h"
#include "ui/controls/window.h"
#include "ui/window/program_application.h"

namespace marevisk::testing {
namespace {

// What the offscreen platform and a bare test environment always say; not about the program.
const char* const kPlatformNotices[] = {
    "This plugin does not support ",            // the offscreen platform's missing features
    "QStandardPaths: XDG_RUNTIME_DIR not set",  // no desktop session around the tests
};

std::mutex g_lock;
QStringList g_expected;  // for the current test only
QtMessageHandler g_print = nullptr;

bool Passes(const QString& message) {
    for (const char* notice : kPlatformNotices)
        if (message.startsWith(QLatin1String(notice))) return true;
    std::lock_guard<std::mutex> hold(g_lock);
    for (const QString& start : g_expected)
        if (message.startsWith(start)) return true;
    return false;
}

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !Passes(message))
        ADD_FAILURE() << "toolkit warning: " << message.toStdString();
    if (g_print) g_print(type, context, message);
}

class ForgetExpectedWarnings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> hold(g_lock);
        g_expected.clear();
    }
};

}  // namespace

void ExpectQtWarning(const QString& start) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_expected.push_back(start);
}

}  // namespace marevisk::testing

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window tests read the Chinese texts, whatever the locale of the machine they run on.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // A program run in a test keeps its recovery files in a folder of its own, never the user's.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    // Nor settings: the window's remembered size and place are the test's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new marevisk::testing::ForgetExpectedWarnings);
    marevisk::testing::g_print = qInstallMessageHandler(marevisk::testing::OnToolkitMessage);
    marevisk::ProgramApplication app(argc, argv);
    marevisk::PrepareToolkit();
    marevisk::UseGuiFontInEveryWidget();
    return RUN_ALL_TESTS();
}
