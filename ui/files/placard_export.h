// Full-quality pictures of the placard: rendered at the background picture's own resolution and
// written as real PNG or JPEG files.
#pragma once
#include <QString>
#include <string>

#include "core/document/placard.h"
#include "core/io/failure.h"
#include "core/work_progress.h"

namespace marevisk {

enum class ExportKind { Png, Jpeg };

// The file a chosen name is written to: as typed when it ends in .png, .jpg or .jpeg (any case),
// else with the chosen kind's extension added.
QString ExportTarget(const QString& chosen, ExportKind kind);
// The kind written to `target` (an ExportTarget): the one its extension names, whatever kind
// the dialog showed.
ExportKind ExportKindOf(const QString& target, ExportKind chosen);

// Renders `placard` at full quality and writes it to `path` through a temporary file, a band of
// rows at a time (never the whole picture in memory). On any failure or cancel nothing is left
// behind and an existing file is untouched.
Failure ExportPlacard(const Placard& placard, ExportKind kind, const std::string& path,
                      WorkProgress* progress = nullptr);

}  // namespace marevisk
