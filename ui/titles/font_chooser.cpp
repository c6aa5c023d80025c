/*
 * Runs the font dialog from a fixed 12-point, weight-400 starting record and, when a font is
 * chosen, turns the record into a screen font and applies it to one title slot as one history
 * step.
 */
#include "ui/titles/font_chooser.h"

#include "core/document/placard_edits.h"
#include "render/log_font.h"
#include "ui/controls/font_dialog.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"

namespace marevisk {

std::optional<FontRecord> ChooseTitleFont() {
    LogFont initial;  // every field 0 and no face: the dialog starts the same each time
    initial.weight = 400;
    ChooseFontRequest request;
    request.log_font = &initial;
    // Tenths of a point, so 120 is 12 points; the field is read again after the dialog to build
    // the record.
    request.point_size_tenths = 120;
    request.size_min = 10;
    request.size_max = 72;
    request.owner = TheWindow().widget();
    if (!RunFontDialog(request)) return std::nullopt;
    return RecordFromChoice(initial, request.point_size_tenths);
}

void ApplyTitleFont(int k) {
    const std::optional<FontRecord> record = ChooseTitleFont();
    if (!record) return;
    // Converted at the screen's pixels per inch, so the point size becomes pixels on the preview.
    const LogFont font = LogFontFromRecord(*record, ScreenPixelsPerInch());
    PlacardEditor& placard = ThePlacard();
    placard.apply([&](Placard p) { return SetTitleFont(std::move(p), k, font, placard.layout()); },
                  {StepKind::kFont, k});
}

}  // namespace marevisk
