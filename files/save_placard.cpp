/*
 * The shared save dialog picks a name, and SaveTarget makes sure the name ends in ".jpg". The user
 * is asked before replacing a file that only the extended name would hit. The captured preview
 * bytes are then written whole, and a failed write is shown as a warning.
 */
#include "files/save_placard.h"

#include <QFileInfo>

#include "platform/io/whole_file.h"
#include "platform/qt/capture.h"
#include "platform/qt/error_words.h"
#include "platform/qt/file_dialog_control.h"
#include "platform/qt/message_box.h"
#include "platform/qt/window.h"

namespace marevisk {

QString SaveTarget(const QString& chosen) {
    // The test ignores case, so "a.JPG" stays as it is, while "a.jpeg" becomes "a.jpeg.jpg".
    return chosen.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".jpg");
}

void SavePlacardPicture(QWidget* preview) {
    FileDialogControl& dialog = Control<FileDialogControl>("通用对话框2");
    dialog.mode = FileDialogControl::Mode::Save;
    dialog.title = QStringLiteral("保存举牌图");
    // A cancelled dialog saves nothing.
    if (!dialog.open(TheWindow().widget())) return;

    const QString target = SaveTarget(dialog.fileName);
    // The dialog asked about the name it was given; a different final name is asked about here.
    if (target != dialog.fileName && QFileInfo::exists(target) &&
        !AskYesNo(QStringLiteral("“%1”已存在。\n要替换它吗？").arg(QFileInfo(target).fileName()),
                  QStringLiteral("保存举牌图")))
        return;

    const std::string bytes = CaptureWindow(preview, kPlacardWidth, kPlacardHeight);
    Failure why;
    if (!WriteWholeFile(target.toStdString(), bytes, &why))
        ShowWarning(QStringLiteral("无法保存“%1”：\n%2").arg(target, ErrorWords(why)));
}

}  // namespace marevisk
