#include "ui/files/capture.h"

#include <QImage>
#include <QPixmap>

#include "codecs/bmp_writer.h"
#include "core/pixels/area_scaler.h"
#include "render/placard_render.h"
#include "ui/controls/canvas.h"
#include "ui/views/placard_editor.h"

namespace marevisk {

std::string CaptureWindow(QWidget* window, int width, int height) {
    if (!window) return {};
    // The preview canvas shows the placard: the renderer draws it at its own size, the same
    // pixels the window shows.
    if (HasPlacard() && window == &ThePlacard().preview()) {
        const Placard& placard = ThePlacard().placard();
        return EncodeBmp24(
            ScaleArea(RenderPlacard(placard, PreviewView(placard)).image, width, height));
    }
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) return {};
    auto row = [&](int y) { return reinterpret_cast<const Argb*>(shot.constScanLine(y)); };
    if (width > 0 && height > 0 && width <= shot.width() && height <= shot.height()) {
        // Reduced straight from the toolkit's rows, without a copy of the whole capture.
        AreaScaler scaler(shot.width(), shot.height(), Orientation{}, width, height);
        for (int y = 0; y < shot.height(); ++y) scaler.addRow(y, row(y));
        return EncodeBmp24(scaler.finish(0xff000000u));
    }
    Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) std::copy_n(row(y), shot.width(), image.row(y));
    return EncodeBmp24(ScaleArea(image, width, height));
}

}  // namespace marevisk
