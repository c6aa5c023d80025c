// Where a title's text lies when it is laid on the held sheet: level on the sheet's own plane (a
// rectangle of the sheet's natural size), carried onto the quadrilateral by the homography.
#pragma once
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <optional>

#include "core/sheet/quad.h"

namespace marevisk {

struct SheetPlacement {
    QRect geometry;   // canvas pixels holding the warped text, with room for effects
    QTransform warp;  // text coordinates (top-left of the level text at 0,0) to label-local ones
};

// The map from the sheet's plane (the rectangle (0, 0)-NaturalSize(sheet), y down) to the canvas:
// the plane's corners go to the sheet's, corner for corner. Nothing for a sheet that is not
// convex and clockwise.
std::optional<QTransform> SheetPlaneToCanvas(const Quad& sheet);

// The text whose top-left corner lies at `anchor` (canvas pixels, a point on the sheet's plane as
// seen in the picture), written level on the plane from there. Nothing for a sheet that is not
// convex and clockwise.
// `vertical`: written in one column from there.
std::optional<SheetPlacement> LayOnSheet(const Quad& sheet, QPointF anchor, const QFont& font,
                                         const QString& text, bool vertical = false);

// The canvas point where text of `font` and `text` starts when centred on the sheet's plane.
std::optional<QPointF> CentredOnSheet(const Quad& sheet, const QFont& font, const QString& text,
                                      bool vertical = false);

// Where `anchor` on the sheet `from` goes when the sheet becomes `to`: the same place on the
// sheet. `anchor` itself when either is not a sheet.
QPointF FollowSheet(const Quad& from, const Quad& to, QPointF anchor);

// The level text's own box, as a label draws it on the sheet.
QSizeF LevelTextSize(const QFont& font, const QString& text);
// Where the level text's glyphs reach, from the top-left corner of its box (the outlines'
// bounds, which may pass the box's edges).
QRectF LevelInkBounds(const QFont& font, const QString& text);

}  // namespace marevisk
