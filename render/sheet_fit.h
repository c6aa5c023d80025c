// Titles fitted to the held sheet's face: broken into lines, stacked in title order, scaled
// together to the largest size that fits the sheet less a margin, laid level on the sheet's plane
// (the rectangle (0, 0)-NaturalSize(sheet), y down, in plane pixels) and carried onto the
// picture by SheetPlaneToCanvas (render/sheet_layout.h).
#pragma once
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>
#include <vector>

#include "core/sheet/quad.h"

namespace marevisk {

// A title to fit: its text and its font (face, weight, style, and its size relative to the other
// titles; a size in points counts at the screen's resolution).
struct TitleToFit {
    QFont font;
    QString text;
};

// One line of a fitted title. Drawing `text` in the title's font with a one-line QTextLayout laid
// from `box.topLeft()` (plane pixels) gives exactly the glyphs the fit measured.
struct FittedLine {
    QString text;     // the line's characters, no spaces at its ends; ends with "…" when cut
    QRectF box;       // the line's box: advance width by line height, plane pixels
    double baseline;  // the baseline's y on the plane: box.top() plus the line's ascent
};

struct FittedTitle {
    QFont font;  // the title's font at its fitted size (whole pixels, set by setPixelSize)
    std::vector<FittedLine> lines;  // top to bottom; none for an empty text or no room at all
    bool fits = true;  // false: the text is cut (its last line shown ends with "…") or left out
    bool vertical = false;  // the lines are columns (render/column_fit.h)
};

struct SheetFit {
    QRectF plane;  // (0, 0)-NaturalSize(sheet)
    // Where the lines may lie: the plane less kSheetFitMargin of its shorter side on each edge.
    QRectF area;
    // The common factor of the fitted pixel sizes over the given ones (the largest title's
    // fitted size over its given size; the others are its multiples rounded to whole pixels).
    double scale = 1;
    std::vector<FittedTitle> titles;  // in the given order, one for each title given
    QTransform to_canvas;             // plane pixels to canvas pixels: SheetPlaneToCanvas(sheet)
};

// The margin on every edge, as a fraction of the plane's shorter side.
inline constexpr double kSheetFitMargin = 0.06;
// The smallest pixel size the smallest title is shrunk to; below it, text is cut instead.
inline constexpr int kSheetFitSmallestPixels = 8;

// Fits `titles` on `sheet` (canvas pixels). Each title is broken into lines no wider than the
// area, where the text allows a break (between Chinese characters, never before closing
// punctuation such as ，。、！？）」, after opening punctuation, at spaces), and inside a word
// only when that word alone is wider than the area; a line feed breaks the line. Every line is
// centred across the area by its ink (the glyphs' outlines); titles with text are stacked as
// rows in the given order, a quarter of the smaller line height of two neighbours apart, and the
// block is centred up and down. All titles take one common scale: the largest, in whole pixels
// of the largest title, at which no line's advance is wider than the area, the stacked line boxes
// are no taller, and every glyph's ink lies within it (a box may pass the area's side by the
// difference of its glyphs' side bearings).
// When even the smallest title at kSheetFitSmallestPixels does not fit, the fit stays at that
// size and cuts the text after the last line that fits, ending that line with "…"; that title
// and every one after it that lost text are marked as not fitting. A text that is empty or only
// spaces takes no row, shows no line and fits. Nothing for a sheet that is not convex and
// clockwise on the screen. Fonts are looked up by the toolkit: call with a QGuiApplication.
// `within`, when given, is the part of the area (plane pixels) the titles are fitted into instead
// of the whole area.
std::optional<SheetFit> FitTitlesOnSheet(const Quad& sheet, const std::vector<TitleToFit>& titles,
                                         std::optional<QRectF> within = std::nullopt);

}  // namespace marevisk
