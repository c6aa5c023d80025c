// The placard as the window's form has it at start: the preview canvas, the five title labels
// in their places with the form's font, titles 1 to 3 shown.
#pragma once
#include <memory>

#include "core/document/placard.h"
#include "core/document/title_layout.h"

namespace marevisk {

// The preview canvas's client area.
inline constexpr int kCanvasWidth = 288;
inline constexpr int kCanvasHeight = 416;

// A title label's place and size on the canvas in the form, and whether it starts shown.
struct FormTitle {
    int left, top, width, height;
    bool shown;
};
inline constexpr FormTitle kFormTitles[kTitleCount] = {
    {17, 200, 238, 48, true},  {16, 240, 239, 48, true},  {16, 280, 245, 48, true},
    {17, 318, 238, 48, false}, {18, 358, 238, 48, false},
};

// The title labels' font in the form: "Comic Sans MS", 16 pixels, bold.
LogFont FormTitleFont();

// The start: `picture` (the base photograph, or null for none) on a canvas of `canvas_colour`,
// its sheet known when it is the base photograph; the titles as the form places them, not yet
// edited (they show their placeholders).
Placard FormPlacard(Argb canvas_colour, std::shared_ptr<const BackgroundPicture> picture,
                    const TitleLayout& layout);

}  // namespace marevisk
