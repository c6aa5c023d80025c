/*
 * Decides whether the window may close. It asks about an unsaved placard in an application-modal
 * box with save, don't-save and cancel buttons, then turns the clicked button into a yes or no,
 * with save handed to the project's Ctrl+S save.
 */
#include "ui/files/close_question.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ui/controls/message_box.h"
#include "ui/files/project_files.h"
#include "ui/views/placard_editor.h"

namespace marevisk {

bool MayCloseWindow() {
    // Without a placard editor there is nothing to lose.
    if (!HasPlacard() || ThePlacard().saved()) return true;
    QMessageBox box(
        QMessageBox::Question, DefaultMessageCaption(),
        QCoreApplication::translate("CloseQuestion", "举牌图还没有保存为工程，要保存吗？"),
        QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* save = box.addButton(QCoreApplication::translate("CloseQuestion", "保存(&S)"),
                                      QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("CloseQuestion", "不保存(&N)"),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("CloseQuestion", "取消"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Esc is the cancel button, so a box closed without a click also falls through to false.
    if (box.clickedButton() == discard) return true;
    if (box.clickedButton() == save) return SaveProjectFile();
    return false;
}

}  // namespace marevisk
