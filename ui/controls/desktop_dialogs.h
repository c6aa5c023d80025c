// Whose file and colour dialogs the program shows: the desktop's own where the platform theme
// offers them (GNOME through Qt's GTK theme, any desktop through the portal theme), Qt's own
// where none is offered (Qt falls back by itself) and on the platforms that put nothing on a
// screen, where the tests run and drive Qt's dialogs as a person would.
#pragma once
#include <QGuiApplication>
#include <QString>

namespace marevisk {

inline bool UseDesktopDialogs() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace marevisk
