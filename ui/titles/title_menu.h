// The menu a right press on a title opens: put it on the held sheet, choose its text effect,
// correct the sheet's corners, send it back to its place in the form, or hide it (typing in its
// row shows it again).
#pragma once
#include <QPoint>

namespace marevisk {

// Connects each title label's right press to its menu, and the titles' keys (title_keys.h). Call
// once the window's controls and its placard exist.
void InstallTitleMenus();

// Slot k's menu at `global` (screen pixels); `home` is the label's place in the form.
void ShowTitleMenu(int k, QPoint home, QPoint global);

}  // namespace marevisk
