// Ink written on the held sheet as it would look there: the paper's light and shade on it, and
// whatever covers the paper in the photograph (the holder's fingers) in front of it. The preview's
// labels and the renderer at every scale draw such a title's layers through InkedLayers, so
// they agree.
#pragma once
#include <QImage>
#include <QRect>
#include <QTransform>
#include <memory>
#include <vector>

#include "core/document/placard.h"
#include "core/sheet/paper_light.h"

namespace marevisk {

struct TextLayer;

// The paper under a placard's sheet, analysed from its background picture.
struct SheetInk {
    PaperLight paper;            // over the pixels of the picture analysed
    QTransform canvas_to_paper;  // canvas pixels to those pixels
    // The photograph's own pixels per canvas pixel: output finer than that shows the photo
    // enlarged, and ink there is softened to match it.
    double photo_per_canvas = 1;
    // What was analysed, for analysing it again at another scale.
    std::shared_ptr<const BackgroundPicture> picture;
    Quad sheet{};
    Argb canvas_colour = 0xff000000u;
    double scale = 1;
};

// The paper under `placard`'s sheet for output at `scale` output pixels per canvas pixel: at the
// canvas's scale from the picture as the canvas shows it; above it, from the picture decoded at
// that scale, up to its own resolution. The base photograph's fingers are covers from its
// artwork. Null without a picture or a sheet, or when the picture cannot be decoded again. The
// last few analyses are kept per thread; the result may be shared between threads.
std::shared_ptr<const SheetInk> SheetInkOf(const Placard& placard, double scale = 1.0);
// The same paper as `ink` analysed for output at `scale`.
std::shared_ptr<const SheetInk> SheetInkAt(const SheetInk& ink, double scale);

// `layers` (outlines in device pixels, painted in order, each in its colour) drawn as ink on the
// paper into an image of `rect` (device pixels; its top-left pixel is the image's (0, 0)),
// premultiplied, transparent where no ink lies. Each layer's coverage is softened first by its
// own blur radius (device pixels; a soft shadow) and, where the device is finer than the
// photograph, by half the enlargement; then its colour is multiplied by the paper's light and its
// opacity by how much paper shows, at the canvas point `device_to_canvas` maps each pixel's centre
// to. `device_per_canvas`: device pixels per canvas pixel. Draw the result over the picture with
// its top-left corner at rect.topLeft().
QImage InkedLayers(const std::vector<TextLayer>& layers, const QRect& rect, const SheetInk& ink,
                   const QTransform& device_to_canvas, double device_per_canvas);

}  // namespace marevisk
