#include "ui/views/title_views.h"

#include <QCoreApplication>
#include <QObject>
#include <QSignalBlocker>
#include <QWidget>

#include "render/title_look.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/titles/title_slots.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

// Where the add buttons and the picture row go once a fourth or fifth title row shows: below
// the revealed rows, so that row 5 never lies on the picture button. Tops in client pixels of
// "分组框1"; left, size and everything else stay.
struct ControlTop {
    const char* control;
    int top;
};
constexpr ControlTop kLayoutWithAddedTitles[] = {
    {"按钮2", 183},
    {"按钮4", 183},
    {"透明标签6", 215},
    {"按钮1", 212},
};
// Where the form has them (the history may hide rows 4 and 5 again).
constexpr ControlTop kLayoutAtStart[] = {
    {"按钮2", 119},
    {"按钮4", 119},
    {"透明标签6", 154},
    {"按钮1", 151},
};

void ShowLabel(const Placard& placard, int k) {
    auto& label = Control<TransparentLabel>(SlotOf(k).label);
    const TitleDrawing drawing = DrawingOf(placard, k);
    const Title& t = placard.title(k);
    label.setLook(drawing.look);
    label.setStart(QPoint(t.left, t.top));
    label.setBox(QRect(drawing.box.x, drawing.box.y, drawing.box.width, drawing.box.height));
    // A title cut to fit the sheet says so where the pointer rests on it.
    label.setToolTip(
        drawing.fits
            ? QString()
            : QCoreApplication::translate(
                  "TitleViews", "纸面放不下这个标题的全部文字：请缩短文字或减少纸上的标题"));
    label.setVisible(t.shown);
}

void ShowRow(const Placard& placard, int k) {
    const TitleSlot& slot = SlotOf(k);
    for (const char* name : {slot.caption, slot.edit, slot.picker, slot.font_button})
        Control<QWidget>(name).setVisible(placard.title(k).row_shown);
}

// The row's edit box and colour picker show the title's text and colour. While a person types,
// the box already holds what the placard does; after an undo it takes the placard's again.
void ShowRowContents(const Placard& placard, int k) {
    const Title& t = placard.title(k);
    auto& edit = Control<EditBox>(SlotOf(k).edit);
    const QString text = t.edited ? QString::fromStdString(t.text) : QString();
    if (edit.text() != text) {
        const QSignalBlocker quiet(edit);
        edit.setText(text);
    }
    auto& picker = Control<ColourPicker>(SlotOf(k).picker);
    if (picker.colour() != t.colour) picker.setColour(t.colour);
}

void Show(const Placard& now, const Placard* before) {
    const bool sheet_moved = !before || before->sheet != now.sheet;
    bool rows_changed = !before;
    // Titles fitted to the sheet share it: a change to any title may move them all.
    bool any_title_changed = !before;
    for (int k = 1; k <= kTitleCount && !any_title_changed; ++k)
        any_title_changed = before->title(k) != now.title(k);
    for (int k = 1; k <= kTitleCount; ++k) {
        const bool title_changed = !before || before->title(k) != now.title(k);
        const bool fitted = now.title(k).on_sheet && now.title(k).fit;
        if (title_changed || (sheet_moved && now.title(k).on_sheet) ||
            (fitted && any_title_changed))
            ShowLabel(now, k);
        if (title_changed) ShowRowContents(now, k);
        rows_changed = rows_changed || now.title(k).row_shown != before->title(k).row_shown;
    }
    if (!rows_changed) return;
    const bool added = now.title(4).row_shown || now.title(5).row_shown;
    for (const ControlTop& place : added ? kLayoutWithAddedTitles : kLayoutAtStart) {
        QWidget& w = Control<QWidget>(place.control);
        w.move(w.x(), place.top);
    }
    for (int k = 1; k <= kTitleCount; ++k) ShowRow(now, k);
}

}  // namespace

void InstallTitleViews(PlacardEditor& editor) {
    Show(editor.placard(), nullptr);
    QObject::connect(&editor, &PlacardEditor::changed, &editor,
                     [&editor](const Placard& before) { Show(editor.placard(), &before); });
}

}  // namespace marevisk
