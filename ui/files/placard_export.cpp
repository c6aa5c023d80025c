#include "ui/files/placard_export.h"

#include <QFileInfo>

#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "core/io/whole_file.h"
#include "render/placard_render.h"

namespace marevisk {

QString ExportTarget(const QString& chosen, ExportKind kind) {
    if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
    return chosen + (kind == ExportKind::Png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

namespace {

// Rows per band: a multiple of the encoders' row groups (16 for JPEG's 4:2:0 blocks and the PNG
// writer's compression bands), small enough for a band to stay in the processor's cache between
// the two threads.
constexpr int kBandRows = 32;

}  // namespace

Failure ExportPlacard(const Placard& placard, ExportKind kind, const std::string& path,
                      WorkProgress* progress) {
    const RenderView view = FullQualityView(placard);
    return WriteFileThrough(path, [&](std::FILE* file) -> Failure {
        if (kind == ExportKind::Jpeg) {
            JpegRowWriter writer;
            if (const Failure f = writer.start(file, view.width, view.height); f.failed()) return f;
            const Failure f = RenderPlacardInBands(
                placard, view, kBandRows, [&](Image& band, int) { return writer.write(band); },
                progress);
            return f.failed() ? f : writer.finish();
        }
        PngRowWriter writer;
        if (const Failure f = writer.start(file, view.width, view.height); f.failed()) return f;
        const Failure f = RenderPlacardInBands(
            placard, view, kBandRows, [&](Image& band, int) { return writer.write(band); },
            progress);
        return f.failed() ? f : writer.finish();
    });
}

}  // namespace marevisk
