#include "ui/files/background_import.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "codecs/background_picture.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "render/error_words.h"
#include "ui/controls/file_dialog_control.h"
#include "ui/controls/message_box.h"
#include "ui/controls/window.h"
#include "ui/files/project_files.h"
#include "ui/views/placard_editor.h"

namespace marevisk {

void ImportBackgroundPicture() {
    FileDialogControl& dialog = Control<FileDialogControl>("通用对话框1");
    // Several patterns in one entry are separated by ';'. The content decides the kind, whatever
    // the name says.
    //: Pairs of a name and its patterns, separated by '|'; translate the names only.
    // Every kind the program reads comes first and is shown: no picture is hidden at the start.
    dialog.filter = QCoreApplication::translate(
        "BackgroundImport",
        "所有支持的图片|*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.heic;*.heif;*.avif;*.ico;*.cur;*."
        "pcx;*.marevisk|"
        "JPG图片|*.jpg|JPEG图片|*.jpeg|GIF图片|*.gif|BMP位图|*.bmp|PNG图片|*.png|WebP图片|*.webp|"
        "HEIC/AVIF图片|*.heic;*.heif;*.avif|举牌图工程|*.marevisk|"
        "所有文件|*");
    dialog.filterIndex = 1;
    dialog.title = QCoreApplication::translate("BackgroundImport", "选择自己喜欢的图片~");
    if (!dialog.open(TheWindow().widget())) return;

    OpenPlacardFile(dialog.fileName);
}

bool UseBackgroundPicture(const std::string& bytes, Failure read, const QString& name) {
    Failure why = read;
    if (!bytes.empty()) {
        PlacardEditor& placard = ThePlacard();
        const Placard& now = placard.placard();
        MadeBackground made =
            MakeBackgroundPicture(bytes, now.canvas_width, now.canvas_height, now.canvas_colour);
        why = made.failure;
        if (made.picture)
            placard.apply(
                [&](Placard p) {
                    return SetBackground(std::move(p), std::move(made.picture), placard.layout());
                },
                {StepKind::kBackground});
        // Shown as far as it was read, and said so: the rest of the picture is not there.
        if (made.damage != ErrorCode::kNone) {
            ShowWarning(QCoreApplication::translate("BackgroundImport",
                                                    "图片“%1”不完整：%2。\n只显示了读出的部分。")
                            .arg(name, DamageWords(made.damage)));
            return true;
        }
    } else if (!why.failed()) {
        why = ErrorCode::kEmpty;
    }
    if (!why.failed()) return true;
    ShowWarning(QCoreApplication::translate("BackgroundImport", "无法使用图片“%1”：\n%2")
                    .arg(name, ErrorWords(why)));
    return false;
}

}  // namespace marevisk
