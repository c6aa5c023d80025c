/*
 * Opens and saves placard projects for the window. Opening reads the bytes, checks them with
 * OpenProject and against the current placard's canvas size, then replaces the placard in one
 * history step and remembers the file. A file that is not a project goes the background picture
 * way instead. Saving snapshots the placard, writes it through WorkWithProgress and marks it saved
 * only if nothing changed meanwhile, while Ctrl+S reuses the remembered file or falls back to the
 * save dialog.
 */
#include "ui/files/project_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

#include "core/io/whole_file.h"
#include "render/error_words.h"
#include "render/placard_project.h"
#include "ui/controls/canvas.h"
#include "ui/controls/message_box.h"
#include "ui/controls/window.h"
#include "ui/controls/work_with_progress.h"
#include "ui/files/background_import.h"
#include "ui/files/save_placard.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

const QString& Extension() {
    // Built once from kProjectExtension and reused by every name check.
    static const QString extension = QString::fromLatin1(kProjectExtension);
    return extension;
}

void RefuseOpening(const QString& path, const QString& reason) {
    ShowWarning(QCoreApplication::translate("ProjectFiles", "无法打开工程“%1”：\n%2")
                    .arg(QFileInfo(path).fileName(), reason));
}

}  // namespace

bool IsProjectFile(const QString& name, std::string_view bytes) {
    return name.endsWith(Extension(), Qt::CaseInsensitive) ||
           bytes.starts_with(std::string_view("PK\3\4", 4)) ||
           bytes.starts_with(std::string_view("PK\5\6", 4));
}

bool OpenProjectBytes(const std::string& bytes, Failure read, const QString& path) {
    if (bytes.empty()) {
        // A failed read gives its own reason; bytes that are merely empty are reported as kEmpty.
        RefuseOpening(path, ErrorWords(read.failed() ? read : Failure(ErrorCode::kEmpty)));
        return false;
    }
    const OpenedProject opened = OpenProject(bytes);
    if (!opened.ok()) {
        RefuseOpening(path, ProjectWords(opened));
        return false;
    }
    PlacardEditor& editor = ThePlacard();
    const Placard& now = editor.placard();
    // The preview shows the placard pixel for pixel; a canvas of another size has no place in it.
    if (opened.placard->canvas_width != now.canvas_width ||
        opened.placard->canvas_height != now.canvas_height) {
        RefuseOpening(path, QCoreApplication::translate(
                                "ProjectFiles", "工程的画布大小（%1×%2）与预览区（%3×%4）不同")
                                .arg(opened.placard->canvas_width)
                                .arg(opened.placard->canvas_height)
                                .arg(now.canvas_width)
                                .arg(now.canvas_height));
        return false;
    }
    editor.endTyping();
    // The opened placard replaces the current one whole as a single step, so undo brings the
    // previous placard back.
    editor.apply([&](const Placard&) { return *opened.placard; }, {StepKind::kOpenProject});
    // Set after applying, so the remembered file and the saved mark describe the placard just
    // opened; a later Ctrl+S writes back to `path`.
    editor.setProjectFile(path);
    editor.markSaved();
    return true;
}

bool OpenPlacardFile(const QString& path) {
    Failure why;
    const std::string bytes = ReadWholeFile(path.toStdString(), &why);
    // The file is read once and the same bytes serve either kind. On a failed read the bytes are
    // empty, so only the name can make it a project.
    if (IsProjectFile(path, bytes)) return OpenProjectBytes(bytes, why, path);
    return UseBackgroundPicture(bytes, why, QFileInfo(path).fileName());
}

bool SaveProjectFileAs(const QString& chosen) {
    // A name already ending in the extension, in any case, is kept; any other name gets the
    // extension appended, so "poster" becomes "poster" followed by the extension.
    const QString target =
        chosen.endsWith(Extension(), Qt::CaseInsensitive) ? chosen : chosen + Extension();
    // The dialog asked about the name it was given; a different final name is asked about here.
    if (target != chosen && QFileInfo::exists(target) &&
        !AskYesNo(QCoreApplication::translate("ProjectFiles", "“%1”已存在。\n要替换它吗？")
                      .arg(QFileInfo(target).fileName()),
                  QCoreApplication::translate("ProjectFiles", "保存举牌图工程")))
        return false;
    PlacardEditor& editor = ThePlacard();
    // The placard as it is now; the window may change while the file is written.
    const auto placard = std::make_shared<const Placard>(editor.placard());
    const std::string path = target.toStdString();
    // Set by the work when SaveProject gives no bytes, so the message below can name that cause
    // instead of the generic kTooLarge words.
    auto too_much = std::make_shared<bool>(false);
    const Failure why =
        WorkWithProgress(TheWindow().widget(),
                         QCoreApplication::translate("ProjectFiles", "正在保存“%1”……")
                             .arg(QFileInfo(target).fileName()),
                         [placard, path, too_much](WorkProgress&) {
                             const std::string bytes = SaveProject(*placard);
                             if (bytes.empty())
                                 return *too_much = true, Failure(ErrorCode::kTooLarge);
                             Failure failure;
                             if (WriteWholeFile(path, bytes, &failure)) return Failure();
                             return failure;
                         });
    if (why.failed()) {
        ShowWarning(QCoreApplication::translate("ProjectFiles", "无法保存“%1”：\n%2")
                        .arg(target, *too_much ? QCoreApplication::translate(
                                                     "ProjectFiles",
                                                     "举牌图的涂鸦记录或图片过大，无法保存为工程")
                                               : ErrorWords(why)));
        return false;
    }
    editor.setProjectFile(target);
    // Saved as it was when the save began; a change made meanwhile is still unsaved.
    if (editor.placard() == *placard) editor.markSaved();
    return true;
}

bool SaveProjectFile() {
    const QString file = ThePlacard().projectFile();
    // With no project file set, the save dialog opens with the project type preselected.
    return file.isEmpty() ? SavePlacardProject(&ThePlacard().preview()) : SaveProjectFileAs(file);
}

}  // namespace marevisk
