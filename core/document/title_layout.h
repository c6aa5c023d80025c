// What the edits need to know of a title's text that only fonts can tell: how big it is when it
// is written on the held sheet. The renderer answers with the fonts it draws with, so the edits
// restore the background under exactly the rectangle the title is drawn in.
#pragma once
#include <optional>

#include "core/pixels/geometry.h"
#include "core/sheet/quad.h"

namespace marevisk {

struct Placard;

class TitleLayout {
  public:
    virtual ~TitleLayout() = default;
    // The rectangle (canvas pixels) that holds title k's text as `placard` has it (font, text,
    // effect) written level on `sheet` from `start`, warped by the sheet's perspective, with room
    // for its effect; for a title fitted to the sheet, where the fit puts it (`start` unused).
    // Nothing when the text cannot be laid there (a sheet folded over).
    virtual std::optional<Rect> sheetBox(const Placard& placard, int k, const Quad& sheet,
                                         PointF start) const = 0;
    // Where title k's text starts when it is centred on `sheet`; nothing for a sheet folded over.
    virtual std::optional<PointF> centredStart(const Placard& placard, int k,
                                               const Quad& sheet) const = 0;
    // The rectangle of title k's level text where its size follows its text (written in a
    // column); nothing for the form's box at the title's place.
    virtual std::optional<Rect> levelBox(const Placard& placard, int k) const {
        (void)placard, (void)k;
        return std::nullopt;
    }
};

}  // namespace marevisk
