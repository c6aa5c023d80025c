// Keys that reach the placard's pictures from any control of the window.
#pragma once

class QWidget;

namespace marevisk {

// Ctrl+S: the placard saved as its project (the save dialog asks for a name the first time).
// Ctrl+Shift+S: the save dialog with the full-quality PNG type chosen. Ctrl+O: the picture dialog,
// which opens pictures and projects. Ctrl+Shift+C: the full-quality placard onto the clipboard.
void InstallPlacardShortcuts(QWidget* window, QWidget* preview);

}  // namespace marevisk
