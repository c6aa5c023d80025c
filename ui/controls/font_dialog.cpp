/*
 * Runs a QFontDialog subclass that hides list sizes outside the requested range and refuses OK on
 * an out-of-range typed size, then converts the chosen font into the log-font record. The size
 * list is filtered again whenever its model is reset.
 */
#include "ui/controls/font_dialog.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QListView>
#include <QStringListModel>
#include <QWidget>
#include <cmath>

#include "render/log_font.h"
#include "ui/controls/message_box.h"

namespace marevisk {
namespace {

// The toolkit's dialog, held to a size range: sizes outside it are not listed and not accepted.
class RangedFontDialog : public QFontDialog {
  public:
    RangedFontDialog(const QFont& initial, QWidget* owner, int min, int max)
        : QFontDialog(initial, owner), min_(min), max_(max) {
        // Forced non-native: the list views searched below exist only in Qt's own dialog.
        setOption(QFontDialog::DontUseNativeDialog);
        setWindowTitle(QCoreApplication::translate("FontDialog", "字体"));
        for (QListView* list : findChildren<QListView*>()) {
            auto* model = qobject_cast<QStringListModel*>(list->model());
            if (!model) continue;
            // Each reset refills the list, so the hiding has to be redone.
            connect(model, &QAbstractItemModel::modelReset, list,
                    [this, list, model] { hideOutOfRange(list, model); });
            hideOutOfRange(list, model);
        }
    }

    void done(int result) override {
        const double size = currentFont().pointSizeF();
        // The 1e-9 slack lets sizes exactly on a bound pass despite floating-point point sizes.
        if (result == Accepted && (size < min_ - 1e-9 || size > max_ + 1e-9)) {
            ShowWarning(QCoreApplication::translate("FontDialog", "字号必须在 %1 到 %2 磅之间。")
                            .arg(min_)
                            .arg(max_),
                        QCoreApplication::translate("FontDialog", "字体"));
            // Returning without calling the base keeps the dialog open for another choice.
            return;
        }
        QFontDialog::done(result);
    }

  private:
    // Only the list of sizes holds nothing but numbers.
    void hideOutOfRange(QListView* list, QStringListModel* model) {
        const QStringList items = model->stringList();
        // An empty list, or any entry that is not a positive integer, such as family or style
        // names, is left alone.
        bool numbers = !items.isEmpty();
        for (const QString& s : items) numbers = numbers && s.toInt() > 0;
        if (!numbers) return;
        for (int i = 0; i < items.size(); ++i) {
            const int size = items[i].toInt();
            list->setRowHidden(i, size < min_ || size > max_);
        }
    }

    int min_, max_;
};

}  // namespace

bool RunFontDialog(ChooseFontRequest& request) {
    LogFont& lf = *request.log_font;
    // An empty face name starts from the default font instead of converting the record.
    QFont initial = lf.face_name.empty() ? QFont() : FontFromLogFont(lf);
    initial.setPointSizeF(request.point_size_tenths / 10.0);
    RangedFontDialog dialog(initial, static_cast<QWidget*>(request.owner), request.size_min,
                            request.size_max);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    lf.face_name = chosen.family().toStdString();
    // 12 pt at 96 pixels per inch: 12 * 96 / 72 = 16, stored as -16.
    lf.height = -int(std::lround(chosen.pointSizeF() * ScreenPixelsPerInch() / 72.0));
    lf.weight = chosen.weight();
    lf.italic = chosen.italic() ? 1 : 0;
    lf.underline = chosen.underline() ? 1 : 0;
    lf.strike_out = chosen.strikeOut() ? 1 : 0;
    // Stored in tenths: 10.5 pt becomes 105.
    request.point_size_tenths = int(std::lround(chosen.pointSizeF() * 10));
    return true;
}

}  // namespace marevisk
