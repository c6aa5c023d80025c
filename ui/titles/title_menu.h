// The menu a right press on a title opens: put it on the held sheet, choose its text effect,
// correct the sheet's corners, or send it back to its place in the form.
#pragma once
#include <QPoint>

namespace marevisk {

// Connects each title label's right press to its menu. Call once the window's controls exist,
// while the titles are at their places in the form.
void InstallTitleMenus();

// Slot k's menu at `global` (screen pixels); `home` is the label's place in the form.
void ShowTitleMenu(int k, QPoint home, QPoint global);

}  // namespace marevisk
