#include "ui/files/placard_export.h"

#include <QFileInfo>

#include "core/io/whole_file.h"
#include "render/placard_encode.h"
#include "render/placard_render.h"

namespace marevisk {

QString ExportTarget(const QString& chosen, ExportKind kind) {
    if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
    return chosen + (kind == ExportKind::Png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

Failure ExportPlacard(const Placard& placard, ExportKind kind, const std::string& path,
                      WorkProgress* progress) {
    const RenderView view = FullQualityView(placard);
    return WriteFileThrough(path, [&](std::FILE* file) {
        return EncodePlacard(file, placard, view,
                             kind == ExportKind::Jpeg ? EncodedKind::kJpeg : EncodedKind::kPng, {},
                             progress);
    });
}

}  // namespace marevisk
