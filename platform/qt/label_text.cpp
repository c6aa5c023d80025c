#include "platform/qt/label_text.h"

#include <QPainter>

namespace marevisk {

void DrawLabelText(QPainter& p, const LabelLook& look, const QRect& rect) {
    if (look.text.isEmpty()) return;
    p.setFont(look.font);
    p.setPen(QColor::fromRgb(ArgbFromColour(look.colour).value));
    const int align =
        Qt::AlignLeft | Qt::TextSingleLine | (look.centred ? Qt::AlignVCenter : Qt::AlignTop);
    if (look.escapement != 0) {
        // Turned text starts at the top-left corner and is cut at the label's edges.
        p.translate(rect.topLeft());
        p.rotate(-look.escapement / 10.0);
        p.drawText(QRect(0, 0, 4 * rect.width() + 4 * rect.height(), rect.height()), align,
                   look.text);
        return;
    }
    p.drawText(rect, align, look.text);
}

}  // namespace marevisk
