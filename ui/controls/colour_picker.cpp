/*
 * A button that shows its current colour as a framed swatch with a drop-down arrow. A click pops
 * up a menu of sixteen named colours and an entry that opens a colour dialog. Picking from either
 * goes through choose(), which stores the colour, repaints and emits colourChosen; setColour alone
 * stores and repaints without the signal.
 */
#include "ui/controls/colour_picker.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "ui/controls/desktop_dialogs.h"

namespace marevisk {
namespace {

struct NamedColour {
    // QT_TRANSLATE_NOOP only marks the text for extraction; menu() translates it in the same
    // context when it builds the entries.
    const char* name;  // a source text of the "ColourPicker" translation context
    // Blue is in the low byte's opposite end, so red reads 0x0000ff and blue 0xff0000.
    Colour colour;     // 0x00BBGGRR
};

constexpr NamedColour kPalette[] = {
    {QT_TRANSLATE_NOOP("ColourPicker", "黑色"), Colour(0x000000)},
    {QT_TRANSLATE_NOOP("ColourPicker", "白色"), Colour(0xffffff)},
    {QT_TRANSLATE_NOOP("ColourPicker", "红色"), Colour(0x0000ff)},
    {QT_TRANSLATE_NOOP("ColourPicker", "绿色"), Colour(0x008000)},
    {QT_TRANSLATE_NOOP("ColourPicker", "蓝色"), Colour(0xff0000)},
    {QT_TRANSLATE_NOOP("ColourPicker", "黄色"), Colour(0x00ffff)},
    {QT_TRANSLATE_NOOP("ColourPicker", "青色"), Colour(0xffff00)},
    {QT_TRANSLATE_NOOP("ColourPicker", "品红"), Colour(0xff00ff)},
    {QT_TRANSLATE_NOOP("ColourPicker", "橙色"), Colour(0x00a5ff)},
    {QT_TRANSLATE_NOOP("ColourPicker", "紫色"), Colour(0x800080)},
    {QT_TRANSLATE_NOOP("ColourPicker", "粉红"), Colour(0xcbc0ff)},
    {QT_TRANSLATE_NOOP("ColourPicker", "棕色"), Colour(0x2a2aa5)},
    {QT_TRANSLATE_NOOP("ColourPicker", "深红"), Colour(0x000080)},
    {QT_TRANSLATE_NOOP("ColourPicker", "深绿"), Colour(0x006400)},
    {QT_TRANSLATE_NOOP("ColourPicker", "深蓝"), Colour(0x800000)},
    {QT_TRANSLATE_NOOP("ColourPicker", "灰色"), Colour(0x808080)},
};

QIcon Swatch(Colour c) {
    QPixmap pixmap(14, 14);
    pixmap.fill(QColor::fromRgb(ArgbFromColour(c).value));
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

}  // namespace

ColourPicker::ColourPicker(QWidget* parent) : QAbstractButton(parent) {
    // The menu opens with its top-left at the button's bottom-left corner; exec blocks until an
    // item is picked or the menu is dismissed.
    connect(this, &QAbstractButton::clicked, this,
            [this] { menu().exec(mapToGlobal(QPoint(0, height()))); });
}

// Made at the first click: nothing of it shows before, and the window starts sooner without
// five menus of swatches.
QMenu& ColourPicker::menu() {
    // The menu is built once and parented to the button, so later clicks reuse it.
    if (menu_) return *menu_;
    menu_ = new QMenu(this);
    for (const NamedColour& entry : kPalette) {
        const Colour c = entry.colour;
        // Each action captures its colour by value, so a pick needs no lookup in the palette.
        menu_->addAction(Swatch(c), QCoreApplication::translate("ColourPicker", entry.name), this,
                         [this, c] { choose(c); });
    }
    menu_->addSeparator();
    menu_->addAction(QCoreApplication::translate("ColourPicker", "其他颜色…"), this,
                     [this] { chooseOther(); });
    return *menu_;
}

void ColourPicker::setColour(Colour colour) {
    colour_ = colour.rgb();
    update();
}

void ColourPicker::choose(Colour colour) {
    setColour(colour);
    emit colourChosen();
}

void ColourPicker::chooseOther() {
    QColorDialog dialog(QColor::fromRgb(ArgbFromColour(colour_).value), window());
    dialog.setWindowTitle(QCoreApplication::translate("ColourPicker", "选择颜色"));
    dialog.setOption(QColorDialog::DontUseNativeDialog, !UseDesktopDialogs());
    // A cancelled dialog leaves the colour as it was and emits nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    const QColor c = dialog.selectedColor();
    choose(ColourFromArgb(c.rgb()));
}

void ColourPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(),
               isDown() ? pal.color(QPalette::Button).darker(115) : pal.color(QPalette::Button));
    p.setPen(hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The swatch leaves 3 pixels at the left, top and bottom and 10 at the right for the arrow: a
    // 40x20 button gets a 27x14 swatch at (3,3), and the arrow centres on x=32.
    const QRect swatch(3, 3, width() - 13, height() - 6);
    p.fillRect(swatch, QColor::fromRgb(ArgbFromColour(colour_).value));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    // The drop-down arrow.
    const int ax = width() - 8, ay = height() / 2 - 1;
    p.setBrush(pal.color(QPalette::ButtonText));
    p.setPen(Qt::NoPen);
    // A downward triangle 5 pixels wide and 3 high.
    const QPoint arrow[3] = {{ax - 2, ay}, {ax + 3, ay}, {ax, ay + 3}};
    p.drawPolygon(arrow, 3);
}

}  // namespace marevisk
