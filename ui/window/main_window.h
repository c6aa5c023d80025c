// The main window: its control table, its event bindings and the created event.
#pragma once
#include <memory>
#include <span>

#include "ui/controls/window.h"
#include "ui/controls/window_definition.h"

namespace marevisk {

std::span<const ControlDef> MainWindowControls();
std::span<const Binding> MainWindowBindings();
const WindowDefinition& MainWindowDefinition();

// Records the preview canvas and puts the focus into title 1's edit box.
void MainWindowCreated();

// Builds the main window (not yet shown).
std::unique_ptr<Window> BuildMainWindow();

enum class WindowPlace {
    kCentred,     // at the form's size, centred on the primary screen
    kAsLastTime,  // where it was when it last closed, remembering where it is when it closes
};
// Builds the main window and shows it, as the program starts: the display maps the empty window
// while its controls are made.
std::unique_ptr<Window> ShowMainWindow(WindowPlace place = WindowPlace::kCentred);

}  // namespace marevisk
