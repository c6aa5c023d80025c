// Keys that reach the placard's pictures from any control of the window.
#pragma once

class QWidget;

namespace marevisk {

// Ctrl+Shift+S: the save dialog with the full-quality PNG type chosen. Ctrl+Shift+C: the
// full-quality placard onto the clipboard.
void InstallPlacardShortcuts(QWidget* window, QWidget* preview);

}  // namespace marevisk
