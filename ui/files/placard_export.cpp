#include "ui/files/placard_export.h"

#include <QFileInfo>

#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "core/io/whole_file.h"
#include "render/placard_render.h"
#include "ui/controls/work_with_progress.h"

namespace marevisk {

QString ExportTarget(const QString& chosen, ExportKind kind) {
    if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
    return chosen + (kind == ExportKind::Png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

namespace {

// Rows per band of a JPEG written while it is rendered: a multiple of the encoder's 16-row
// groups, small enough for a band to stay in the processor's cache between the two threads.
constexpr int kJpegBandRows = 32;

// Renders and encodes at the same time, a band at a time, without holding the whole picture.
Failure ExportJpegInBands(const PlacardSnapshot& snapshot, const RenderView& view,
                          const std::string& path, WorkProgress* progress) {
    return WriteFileThrough(path, [&](std::FILE* file) {
        JpegRowWriter writer;
        if (const Failure f = writer.start(file, view.width, view.height); f.failed()) return f;
        const Failure f = RenderPlacardInBands(
            snapshot, view, kJpegBandRows, [&](Image& band, int) { return writer.write(band); },
            progress);
        return f.failed() ? f : writer.finish();
    });
}

}  // namespace

Failure ExportPlacard(const PlacardSnapshot& snapshot, ExportKind kind, const std::string& path,
                      WorkProgress* progress) {
    const RenderView view = FullQualityView(snapshot);
    if (kind == ExportKind::Jpeg && RendersInBands(snapshot, view))
        return ExportJpegInBands(snapshot, view, path, progress);
    // Render first: a picture that no longer decodes must not cost the target a temporary file.
    ProgressPart rendering(progress, 0.0, 0.5), encoding(progress, 0.5, 1.0);
    RenderedPlacard placard = RenderPlacard(snapshot, view, &rendering);
    if (placard.failure.failed()) return placard.failure;
    return WriteFileThrough(path, [&](std::FILE* file) {
        return kind == ExportKind::Png
                   ? WritePng(file, placard.image, &encoding)
                   : WriteJpeg(file, placard.image, kJpegExportQuality, &encoding);
    });
}

}  // namespace marevisk
