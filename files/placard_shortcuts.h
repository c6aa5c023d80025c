// Keys that reach the placard's pictures from any control of the window.
#pragma once

class QWidget;

namespace marevisk {

// Ctrl+Shift+S: the save dialog with the full-quality PNG type chosen.
void InstallPlacardShortcuts(QWidget* window);

}  // namespace marevisk
