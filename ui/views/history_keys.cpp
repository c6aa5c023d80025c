/*
 * Filters every event in the application and keeps only those of widgets in one window, so the
 * undo and redo keys reach the placard's history wherever the focus is. HistoryKeys is parented to
 * the placard editor and lives as long as it does; InstallHistoryKeys only creates it. Key events
 * pass through IsUndo and IsRedo. An edit box losing the focus ends the typing burst. An edit
 * box's context menu is rebuilt so that its Undo and Redo run the history.
 */
#include "ui/views/history_keys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "ui/controls/edit_box.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

bool IsUndo(const QKeyEvent& key) {
    return key.matches(QKeySequence::Undo);
}

// Besides the platform's Redo sequence, Ctrl+Shift+Z and Ctrl+Y are compared directly, so both of
// them redo whatever the platform binds.
bool IsRedo(const QKeyEvent& key) {
    const int combo = key.keyCombination().toCombined();
    return key.matches(QKeySequence::Redo) ||
           combo == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined() ||
           combo == (Qt::CTRL | Qt::Key_Y).toCombined();
}

class HistoryKeys : public QObject {
  public:
    HistoryKeys(QWidget* window, PlacardEditor& placard)
        : QObject(&placard), window_(window), placard_(placard) {
        // An application-wide filter sees each event before the widget it is sent to, including
        // edit boxes deep inside the scrolling column.
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Objects that are not widgets, and widgets of other windows, pass through untouched.
        if (!widget || widget->window() != window_) return false;
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                // Undo is tested first, so a key that matches both counts as undo.
                const bool undo = IsUndo(*key), redo = !undo && IsRedo(*key);
                if (!undo && !redo) return false;
                // Taken here before the edit box's own undo sees it.
                if (event->type() == QEvent::ShortcutOverride) return event->accept(), true;
                // Accepting the ShortcutOverride above keeps any window shortcut from claiming the
                // key, so the same key arrives again as a KeyPress, and the history step runs
                // here.
                if (undo)
                    placard_.history().undo();
                else
                    placard_.history().redo();
                return true;
            }
            case QEvent::FocusOut:
                // Returns false so the box still handles its own focus loss; the next key typed in
                // any title starts a new burst.
                if (qobject_cast<EditBox*>(watched)) placard_.endTyping();
                return false;
            case QEvent::ContextMenu:
                if (auto* box = qobject_cast<EditBox*>(watched))
                    return showBoxMenu(*box, static_cast<QContextMenuEvent*>(event)), true;
                return false;
            default:
                return false;
        }
    }

  private:
    // The box's own menu, its Undo and Redo those of the placard. The toolkit puts them first in
    // the menu of a box that can be edited.
    void showBoxMenu(EditBox& box, QContextMenuEvent* event) {
        QMenu* menu = box.createStandardContextMenu();
        QUndoStack& history = placard_.history();
        const QList<QAction*> actions = menu->actions();
        if (!box.isReadOnly() && actions.size() >= 2) {
            const struct {
                QAction* action;
                const char* name;
                bool can;
                void (QUndoStack::*act)();
            } items[] = {{actions[0], "edit-undo", history.canUndo(), &QUndoStack::undo},
                         {actions[1], "edit-redo", history.canRedo(), &QUndoStack::redo}};
            for (const auto& item : items) {
                // Dropping the actions' existing connections keeps the box's own undo from also
                // running. Enabled states are read from the history at the moment the menu opens.
                item.action->disconnect();
                item.action->setObjectName(QLatin1String(item.name));
                item.action->setEnabled(item.can);
                connect(item.action, &QAction::triggered, &history, item.act);
            }
        }
        // The menu deletes itself once it closes, because popup returns at once without waiting.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    QWidget* window_;
    PlacardEditor& placard_;
};

}  // namespace

void InstallHistoryKeys(QWidget* window, PlacardEditor& placard) {
    new HistoryKeys(window, placard);
}

}  // namespace marevisk
