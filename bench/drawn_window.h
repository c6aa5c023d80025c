// Benchmarks measure in the state the program runs in: the toolkit up, the main window built,
// shown and drawn once. Construct one of these first in main(), after the QApplication.
#pragma once
#include <QApplication>
#include <memory>

#include "app/toolkit_setup.h"
#include "ui/controls/window.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

namespace marevisk {

class DrawnWindow {
  public:
    DrawnWindow() {
        PrepareToolkit();
        UseGuiFontInEveryWidget();
        CreateProgramState();
        window_ = BuildMainWindow();
        window_->show();
        QApplication::processEvents();  // the first paint
    }
    ~DrawnWindow() {
        window_.reset();
        ReleaseProgramState();
    }
    DrawnWindow(const DrawnWindow&) = delete;
    DrawnWindow& operator=(const DrawnWindow&) = delete;

  private:
    std::unique_ptr<Window> window_;
};

}  // namespace marevisk
