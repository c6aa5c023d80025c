/*
 * Builds the starting placard: a canvas of the form's size with an empty drawing record, each
 * title placed, sized and shown as kFormTitles gives it, in the form's font, then the background
 * set by SetBackground, which also finds the sheet.
 */
#include "core/document/form.h"

#include "core/document/placard_edits.h"

namespace marevisk {

LogFont FormTitleFont() {
    LogFont font;
    font.height = -16;
    font.weight = 700;
    font.face_name = "Comic Sans MS";
    return font;
}

Placard FormPlacard(Argb canvas_colour, std::shared_ptr<const BackgroundPicture> picture,
                    const TitleLayout& layout) {
    Placard p;
    p.canvas_width = kCanvasWidth;
    p.canvas_height = kCanvasHeight;
    p.canvas_colour = canvas_colour;
    p.record = DrawRecord(kCanvasWidth, kCanvasHeight);
    // Titles are numbered 1 to kTitleCount, so title k takes entry k - 1 of kFormTitles.
    for (int k = 1; k <= kTitleCount; ++k) {
        const FormTitle& form = kFormTitles[k - 1];
        Title& t = p.title(k);
        t.font = FormTitleFont();
        t.left = form.left, t.top = form.top;
        t.box_width = form.width, t.box_height = form.height;
        t.shown = t.row_shown = form.shown;
    }
    return SetBackground(std::move(p), std::move(picture), layout);
}

}  // namespace marevisk
