/*
 * ExportTarget gives a bare chosen name an extension. ExportPlacard renders the snapshot at full
 * quality and then encodes it as PNG or JPEG into the file. Rendering reports the first half of
 * the progress and encoding the second half.
 */
#include "files/placard_export.h"

#include <QFileInfo>

#include "platform/codecs/jpeg_writer.h"
#include "platform/codecs/png_writer.h"
#include "platform/io/whole_file.h"
#include "platform/qt/placard_render.h"
#include "platform/qt/work_with_progress.h"

namespace marevisk {

QString ExportTarget(const QString& chosen, ExportKind kind) {
    // Any suffix is kept, even one that does not match the kind: "a.bmp" stays as it is, and "a"
    // becomes "a.png" or "a.jpg".
    if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
    return chosen + (kind == ExportKind::Png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

Failure ExportPlacard(const PlacardSnapshot& snapshot, ExportKind kind, const std::string& path,
                      WorkProgress* progress) {
    // Render first: a picture that no longer decodes must not cost the target a temporary file.
    ProgressPart rendering(progress, 0.0, 0.5), encoding(progress, 0.5, 1.0);
    RenderedPlacard placard = RenderPlacard(snapshot, FullQualityView(snapshot), &rendering);
    if (placard.failure.failed()) return placard.failure;
    return WriteFileThrough(path, [&](std::FILE* file) {
        // Any kind other than Png is written as JPEG at kJpegExportQuality.
        return kind == ExportKind::Png
                   ? WritePng(file, placard.image, &encoding)
                   : WriteJpeg(file, placard.image, kJpegExportQuality, &encoding);
    });
}

}  // namespace marevisk
