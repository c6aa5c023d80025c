/*
 * Picks the export file's name and kind from the typed name and renders the placard into it at
 * full quality.
 */
#include "ui/files/placard_export.h"

#include <QFileInfo>
#include <optional>

#include "core/io/whole_file.h"
#include "render/placard_encode.h"
#include "render/placard_render.h"

namespace marevisk {

namespace {

std::optional<ExportKind> NamedKind(const QString& name) {
    // QFileInfo's suffix is the part after the last dot, lowercased here. "a.png.txt" gives "txt",
    // which names no kind, so with PNG chosen ExportTarget makes it "a.png.txt.png".
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("png")) return ExportKind::Png;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return ExportKind::Jpeg;
    return std::nullopt;
}

}  // namespace

QString ExportTarget(const QString& chosen, ExportKind kind) {
    if (NamedKind(chosen)) return chosen;
    return chosen + (kind == ExportKind::Png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

ExportKind ExportKindOf(const QString& target, ExportKind chosen) {
    // A name from ExportTarget always names a kind, so the dialog's kind only decides for other
    // names.
    return NamedKind(target).value_or(chosen);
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
