#include "files/placard_export.h"

#include <QFileInfo>

#include "platform/codecs/jpeg_writer.h"
#include "platform/codecs/png_writer.h"
#include "platform/io/whole_file.h"
#include "platform/qt/placard_render.h"

namespace marevisk {

QString ExportTarget(const QString& chosen, ExportKind kind) {
    if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
    return chosen + (kind == ExportKind::Png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

Failure ExportPlacard(const PlacardSnapshot& snapshot, ExportKind kind, const std::string& path,
                      WorkProgress* progress) {
    // Render first: a picture that no longer decodes must not cost the target a temporary file.
    RenderedPlacard placard = RenderPlacard(snapshot, FullQualityView(snapshot), progress);
    if (placard.failure.failed()) return placard.failure;
    return WriteFileThrough(path, [&](std::FILE* file) {
        return kind == ExportKind::Png
                   ? WritePng(file, placard.image, progress)
                   : WriteJpeg(file, placard.image, kJpegExportQuality, progress);
    });
}

}  // namespace marevisk
