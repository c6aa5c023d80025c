// Every change a person can make to the placard, each one function from a placard to the next.
// A change to a shown title has the background painted again under the title's old and new
// rectangles first, as a label's change does on the preview, so drawings there are gone.
// Titles are numbered 1..5. Positions are limited to -32627..32627, as the classic window system
// limits a label's.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/document/placard.h"
#include "core/document/title_layout.h"

namespace marevisk {

inline constexpr int kTitlePositionLimit = 32627;

// The rectangle title k's label covers (shown or not): the form's box at its place for level
// text, the box of the warped text on the sheet. A change to one title fitted to the sheet may
// move every other fitted title: the edits paint the background again under each that moved.
Rect TitleBox(const Placard& placard, int k, const TitleLayout& layout);

// The row's text, from then on the title's (the placeholder is gone).
Placard SetTitleText(Placard placard, int k, std::string text, const TitleLayout& layout);
Placard SetTitleColour(Placard placard, int k, Colour colour, const TitleLayout& layout);
Placard SetTitleFont(Placard placard, int k, const LogFont& font, const TitleLayout& layout);
Placard SetTitleEffect(Placard placard, int k, TextEffect effect, const TitleLayout& layout);
// The label's left or top; on the sheet, where the text starts. A title fitted to the sheet is
// placed by the fit and does not move.
Placard SetTitleLeft(Placard placard, int k, int left, const TitleLayout& layout);
Placard SetTitleTop(Placard placard, int k, int top, const TitleLayout& layout);
// Shows or hides the label on the preview.
Placard ShowTitle(Placard placard, int k, bool shown, const TitleLayout& layout);
// Shows the title's row of controls (rows 4 and 5 start hidden); nothing hides one again.
Placard ShowTitleRow(Placard placard, int k);
// On: the text is written level on the sheet from where it starts when that lies on the sheet,
// else centred on it, fitted to the sheet and taking its light; nothing changes without a sheet or
// with one folded over. Off: level text where it started on the sheet.
Placard PutTitleOnSheet(Placard placard, int k, bool on, const TitleLayout& layout);
// Whether title k, on the sheet, is fitted to it with the other fitted titles (on) or keeps its
// own size and place there (off). Kept for when the title is on the sheet again.
Placard SetTitleFit(Placard placard, int k, bool fit, const TitleLayout& layout);
// Whether title k is written in columns.
Placard SetTitleVertical(Placard placard, int k, bool vertical, const TitleLayout& layout);
// Whether title k, on the sheet, takes the sheet's light with what covers the paper in front of
// it (on), or is drawn in flat colour (off). Kept for when the title is on the sheet again.
Placard SetTitleLight(Placard placard, int k, bool light, const TitleLayout& layout);

// A new held sheet (kept inside the canvas), or none: titles on the sheet keep their place on it,
// and become level text without one.
Placard SetSheet(Placard placard, std::optional<Quad> sheet, SheetSource source,
                 const TitleLayout& layout);
// A new background picture (null: the canvas colour alone): what was drawn is gone; the sheet is
// the base photograph's own, or found in the picture.
Placard SetBackground(Placard placard, std::shared_ptr<const BackgroundPicture> picture,
                      const TitleLayout& layout);

// A move of the glow stroke in progress reached points.back() (the stroke's points so far), with
// the pens of `base_width`.
Placard ExtendStroke(Placard placard, const SharedList<StrokePoint>& points, int base_width);
// The segments of a chip-font trace, in the order drawn.
Placard AddTrace(Placard placard, SharedList<TraceSegment, 256> segments);
// The background painted again over `area`.
Placard RestoreBackground(Placard placard, const Rect& area);

// The pens of the glow stroke over a base width (0 for the whole run): a band 5 pixels wider that
// keeps only the red of what lies beneath, and a white core of the base width (0: one pixel).
Pen GlowPen(int base_width);
Pen CorePen(int base_width);

// The sheet of the base photograph where `picture` lies (its artwork's corners, scaled).
Quad BasePhotoSheetAt(const Rect& place);

}  // namespace marevisk
