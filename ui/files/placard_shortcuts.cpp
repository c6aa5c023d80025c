#include "ui/files/placard_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "ui/files/picture_transfer.h"
#include "ui/files/save_placard.h"

namespace marevisk {

void InstallPlacardShortcuts(QWidget* window, QWidget* preview) {
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window);
    save->setContext(Qt::WindowShortcut);
    QObject::connect(save, &QShortcut::activated, window,
                     [preview] { SaveFullQualityPlacard(preview); });
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), window);
    copy->setContext(Qt::WindowShortcut);
    QObject::connect(copy, &QShortcut::activated, window,
                     [preview] { CopyPlacardToClipboard(preview); });
}

}  // namespace marevisk
