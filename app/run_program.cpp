#include "app/run_program.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "app/first_paint_exit.h"
#include "app/toolkit_setup.h"
#include "core/exit_routine.h"
#include "core/io/whole_file.h"
#include "render/font_mapping.h"
#include "ui/controls/window.h"
#include "ui/files/project_files.h"
#include "ui/files/recovery.h"
#include "ui/views/placard_editor.h"
#include "ui/window/main_window.h"
#include "ui/window/program_application.h"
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

int RunProgram(const char* file, const std::vector<std::string>& toolkit) {
    // The toolkit's command line: the program's name and the toolkit's own options. It keeps
    // pointers into it for as long as it runs.
    static std::vector<std::string> words;
    static std::vector<char*> argv;
    static int argc = 0;
    words = {"marevisk"};
    words.insert(words.end(), toolkit.begin(), toolkit.end());
    argv.clear();
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    argc = int(words.size());
    const QtMessageHandler previous = qInstallMessageHandler(OnToolkitMessage);
    std::unique_ptr<ProgramApplication> own;
    if (!QApplication::instance()) {
        StartReadingFontConfiguration();
        own = std::make_unique<ProgramApplication>(argc, argv.data());
    }
    QuitAfterFirstPaintIfAsked();
    PrepareWindowPictures(MainWindowDefinition());
    PrepareToolkit();
    UseGuiFontInEveryWidget();

    CreateProgramState();
    RegisterExitRoutine(ReleaseProgramState);
    // A full-quality export being written when the window is stopped leaves no partial file (the
    // recovery file, written whole, stays to be offered at the next start).
    RemoveTemporaryFilesOnInterrupt();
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
