// Titles written in columns fitted to the held sheet's face: each broken into columns no longer
// than the area is tall, the titles side by side from right to left in title order, scaled
// together to the largest size at which they are no wider than the area.
#pragma once
#include <QRectF>
#include <vector>

#include "render/sheet_fit.h"

namespace marevisk {

// Fits `titles` into `area` (sheet-plane pixels) in columns and writes one FittedTitle a title
// into `out` (resized to titles.size()), each FittedLine a column: `box` is the column's
// rectangle (its width the font's em, its height the column's length, top-aligned with the
// others) and `text` the characters it shows, drawn by VerticalColumnOutline from the box's top
// edge with the column's axis at its middle; `baseline` is unused. Columns break where the text
// allows (render/vertical_text.h), inside a run only when it alone is longer than the area; a
// line feed breaks the column. Columns of one title lie an eighth of an em apart, titles a
// quarter. When even the smallest title at kSheetFitSmallestPixels does not fit, the columns
// that do not are left out, the last shown ends with "…", and the titles that lost text are
// marked as not fitting. Returns the common scale: fitted pixel sizes over given ones.
double FitColumnsInArea(const QRectF& area, const std::vector<TitleToFit>& titles,
                        std::vector<FittedTitle>& out);

}  // namespace marevisk
