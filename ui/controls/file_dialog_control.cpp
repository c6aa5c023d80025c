/*
 * Converts the stored pipe-separated filter into Qt name filters and runs a QFileDialog from the
 * stored fields, writing the confirmed path and the 1-based filter number back for the next run.
 */
#include "ui/controls/file_dialog_control.h"

#include <QFileDialog>
#include <algorithm>

#include "ui/controls/desktop_dialogs.h"

namespace marevisk {

QStringList FileDialogControl::NameFilters(const QString& filter) {
    // Trailing empty parts from a closing "||" are dropped before pairing.
    QStringList parts = filter.split(QLatin1Char('|'));
    while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    QStringList out;
    // An odd leftover name is skipped; "JPG|*.jpg;*.jpeg" becomes "JPG (*.jpg *.jpeg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out;
}

bool FileDialogControl::open(QWidget* owner) {
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !UseDesktopDialogs());
    dialog.setOption(QFileDialog::ReadOnly, false);
    const bool save = mode == Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An out-of-range filterIndex, including 0, falls back to the first filter.
        dialog.selectNameFilter(filters.value(filterIndex - 1, filters.first()));
    }
    // mid(1) strips the dot: ".jpg" gives the suffix "jpg".
    if (!defaultExtension.isEmpty()) dialog.setDefaultSuffix(defaultExtension.mid(1));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = chosen.first();
    chosenFilter = 0;
    // A selected filter not in the list gives indexOf -1, which is clamped to 1.
    if (!filters.isEmpty())
        chosenFilter = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

}  // namespace marevisk
