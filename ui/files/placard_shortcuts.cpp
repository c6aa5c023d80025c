/*
 * Binds the placard's file keys to the window; each key calls one file action and ignores its
 * result.
 */
#include "ui/files/placard_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "ui/files/background_import.h"
#include "ui/files/picture_transfer.h"
#include "ui/files/project_files.h"
#include "ui/files/save_placard.h"

namespace marevisk {

namespace {

template <class Action>
void Key(QWidget* window, QKeySequence keys, Action action) {
    auto* shortcut = new QShortcut(keys, window);
    // WindowShortcut makes the key work wherever the focus is inside the window. The shortcut is
    // the window's child, and with the window as context the connection ends with it.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

}  // namespace

void InstallPlacardShortcuts(QWidget* window, QWidget* preview) {
    Key(window, QKeySequence(Qt::CTRL | Qt::Key_S), [] { SaveProjectFile(); });
    Key(window, QKeySequence(Qt::CTRL | Qt::Key_O), [] { ImportBackgroundPicture(); });
    Key(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [preview] { SaveFullQualityPlacard(preview); });
    Key(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        [preview] { CopyPlacardToClipboard(preview); });
}

}  // namespace marevisk
