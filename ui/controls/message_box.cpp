/*
 * Shows application-modal QMessageBoxes over the active window through one helper; the public
 * functions differ only in icon and buttons, and a null caption is swapped for the translated
 * default.
 */
#include "ui/controls/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace marevisk {
namespace {

int Run(QMessageBox::Icon icon, const QString& text, const QString& caption,
        QMessageBox::StandardButtons buttons) {
    // isNull, not isEmpty: an explicitly empty caption stays empty.
    QMessageBox box(icon, caption.isNull() ? DefaultMessageCaption() : caption, text, buttons,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

}  // namespace

QString DefaultMessageCaption() {
    return QCoreApplication::translate("MessageBox", "信息：");
}

void ShowMessage(const QString& text, const QString& caption) {
    Run(QMessageBox::NoIcon, text, caption, QMessageBox::Ok);
}

void ShowWarning(const QString& text, const QString& caption) {
    Run(QMessageBox::Warning, text, caption, QMessageBox::Ok);
}

bool AskYesNo(const QString& text, const QString& caption) {
    // Any result other than Yes counts as no.
    return Run(QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace marevisk
