#include "app/run_program.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "app/first_paint_exit.h"
#include "app/toolkit_setup.h"
#include "core/exit_routine.h"
#include "render/font_mapping.h"
#include "ui/controls/window.h"
#include "ui/files/project_files.h"
#include "ui/files/recovery.h"
#include "ui/views/placard_editor.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

namespace marevisk {
namespace {

// The toolkit's warnings say that something did not happen (a connection, a font, a file):
// they go to standard error with the critical messages. Debug and info messages are dropped.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    switch (type) {
        case QtFatalMsg:
            FailFatally(message.toLocal8Bit().constData());
        case QtCriticalMsg:
        case QtWarningMsg:
            std::fprintf(stderr, "marevisk: %s\n", message.toLocal8Bit().constData());
            break;
        case QtDebugMsg:
        case QtInfoMsg:
            break;
    }
}

// The file the program was started with, opened as the picture dialog would, as where its
// history begins.
void OpenAtStart(const QString& file) {
    if (OpenPlacardFile(file)) ThePlacard().history().clear();
}

}  // namespace

int RunProgram(const char* file) {
    // The toolkit wants a command line; the program itself takes none.
    static int argc = 1;
    static char name[] = "marevisk";
    static char* argv[] = {name, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(OnToolkitMessage);
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
        StartReadingFontConfiguration();
        own = std::make_unique<QApplication>(argc, argv);
    }
    QuitAfterFirstPaintIfAsked();
    PrepareWindowPictures(MainWindowDefinition());
    PrepareToolkit();
    UseGuiFontInEveryWidget();

    CreateProgramState();
    RegisterExitRoutine(ReleaseProgramState);
    {
        std::unique_ptr<Window> window = ShowMainWindow(WindowPlace::kAsLastTime);
        // Gone before the window: a normal close removes this program's recovery file.
        PlacardRecovery recovery;
        // A file to open is what the person asked for; a left placard waits for a plain start.
        if (file)
            OpenAtStart(QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath());
        else
            recovery.offerLeftPlacard();
        QApplication::exec();
    }  // closing destroyed the window with its controls and timers
    RunExitRoutine();
    qInstallMessageHandler(previous);
    return 0;
}

}  // namespace marevisk
