// Starts the program as RunProgram does and stops once the window is shown and painted; prints
// the milliseconds from entering main. Time whole runs from outside for the full figure:
//   for i in 1 2 3 4 5 6 7; do /usr/bin/time -f %e build/bin/startup_time; done
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "app/toolkit_setup.h"
#include "render/font_mapping.h"
#include "ui/controls/window.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    marevisk::StartReadingFontConfiguration();
    QApplication app(argc, argv);
    marevisk::PrepareWindowPictures(marevisk::MainWindowDefinition());
    marevisk::PrepareToolkit();
    marevisk::UseGuiFontInEveryWidget();
    marevisk::CreateProgramState();
    {
        auto window = marevisk::ShowMainWindow();
        QApplication::processEvents();  // the first paint
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%.1f\n", ms);
    }
    marevisk::ReleaseProgramState();
    return 0;
}
