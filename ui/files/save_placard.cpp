#include "ui/files/save_placard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

#include "core/io/whole_file.h"
#include "render/error_words.h"
#include "ui/controls/file_dialog_control.h"
#include "ui/controls/message_box.h"
#include "ui/controls/window.h"
#include "ui/controls/work_with_progress.h"
#include "ui/files/capture.h"
#include "ui/files/placard_export.h"
#include "ui/files/project_files.h"
#include "ui/views/placard_editor.h"

namespace marevisk {

namespace {

// The state of the preview at the moment of the click, rendered at full quality.
bool SaveFullQuality(const QString& chosen, ExportKind shown, QWidget* preview) {
    // The typed name decides between the full-quality kinds: "x.jpg" is JPEG whatever type the
    // dialog showed.
    const QString target = ExportTarget(chosen, shown);
    const ExportKind kind = ExportKindOf(target, shown);
    if (target != chosen && QFileInfo::exists(target) &&
        !AskYesNo(QCoreApplication::translate("SavePlacard", "“%1”已存在。\n要替换它吗？")
                      .arg(QFileInfo(target).fileName()),
                  QCoreApplication::translate("SavePlacard", "保存举牌图")))
        return false;
    // The placard as it is now; the window may change while the picture is made.
    if (!preview) return false;
    const auto placard = std::make_shared<const Placard>(ThePlacard().placard());
    const std::string path = target.toStdString();
    const Failure why =
        WorkWithProgress(TheWindow().widget(),
                         QCoreApplication::translate("SavePlacard", "正在保存“%1”……")
                             .arg(QFileInfo(target).fileName()),
                         [placard, kind, path](WorkProgress& progress) {
                             return ExportPlacard(*placard, kind, path, &progress);
                         });
    if (why.failed()) {
        ShowWarning(QCoreApplication::translate("SavePlacard", "无法保存“%1”：\n%2")
                        .arg(target, ErrorWords(why)));
        return false;
    }
    if (ThePlacard().placard() == *placard) ThePlacard().markSaved();
    return true;
}

}  // namespace

QString SaveTarget(const QString& chosen) {
    return chosen.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".jpg");
}

namespace {

enum FileType { kPlacardType = 1, kPngType = 2, kJpegType = 3, kProjectType = 4 };

// True when something was saved.
bool SaveWithType(int type, QWidget* preview) {
    FileDialogControl& dialog = Control<FileDialogControl>("通用对话框2");
    dialog.mode = FileDialogControl::Mode::Save;
    dialog.title = QCoreApplication::translate("SavePlacard", "保存举牌图");
    //: Pairs of a name and its patterns, separated by '|'; translate the names only.
    dialog.filter = QCoreApplication::translate("SavePlacard",
                                                "举牌图 222×389|*.jpg|高清 PNG 图片|*.png|高清 "
                                                "JPEG 图片|*.jpg;*.jpeg|举牌图工程|*.marevisk");
    dialog.filterIndex = type;
    if (!dialog.open(TheWindow().widget())) return false;
    if (dialog.chosenFilter == kProjectType) return SaveProjectFileAs(dialog.fileName);
    if (dialog.chosenFilter == kPngType || dialog.chosenFilter == kJpegType)
        return SaveFullQuality(dialog.fileName,
                               dialog.chosenFilter == kPngType ? ExportKind::Png : ExportKind::Jpeg,
                               preview);

    const QString target = SaveTarget(dialog.fileName);
    // The dialog asked about the name it was given; a different final name is asked about here.
    if (target != dialog.fileName && QFileInfo::exists(target) &&
        !AskYesNo(QCoreApplication::translate("SavePlacard", "“%1”已存在。\n要替换它吗？")
                      .arg(QFileInfo(target).fileName()),
                  QCoreApplication::translate("SavePlacard", "保存举牌图")))
        return false;

    const std::string bytes = CaptureWindow(preview, kPlacardWidth, kPlacardHeight);
    Failure why;
    if (!WriteWholeFile(target.toStdString(), bytes, &why)) {
        ShowWarning(QCoreApplication::translate("SavePlacard", "无法保存“%1”：\n%2")
                        .arg(target, ErrorWords(why)));
        return false;
    }
    ThePlacard().markSaved();
    return true;
}

}  // namespace

void SavePlacardPicture(QWidget* preview) {
    SaveWithType(kPlacardType, preview);
}

void SaveFullQualityPlacard(QWidget* preview) {
    SaveWithType(kPngType, preview);
}

bool SavePlacardProject(QWidget* preview) {
    return SaveWithType(kProjectType, preview);
}

}  // namespace marevisk
