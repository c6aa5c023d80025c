// The placard: everything that makes the picture, as one value. The window shows and edits it,
// and the renderer draws it, for the preview, the saves, the exports and the command line alike.
// It compares by value and copies cheaply: the background's bytes and the long lists of the
// drawing record are shared, immutable, between copies.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/document/draw_record.h"
#include "core/pixels/colour.h"
#include "core/pixels/geometry.h"
#include "core/pixels/image.h"
#include "core/sheet/quad.h"
#include "core/text/font_record.h"

namespace marevisk {

inline constexpr int kTitleCount = 5;

// What is drawn under (or beside) a title's text in its own colour.
enum class TextEffect : std::uint8_t {
    kNone,
    kOutline,  // a ring one eighth of the font height wide, black or white: whichever contrasts
    kShadow,   // the text in black two pixels right and down
    kEmboss,   // the text in white one pixel right and down
};

struct Title {
    // What the title shows: its text once its row has been edited; before that, the form's
    // placeholder ("自定义标题k", in the interface's language).
    std::string text;  // UTF-8
    bool edited = false;
    LogFont font;
    Colour colour;  // 0x00BBGGRR
    // Level text: the label's top-left corner, canvas pixels. On the sheet: where the text
    // starts, rounded (see `start`).
    int left = 0, top = 0;
    int box_width = 0, box_height = 0;  // the label's size as level text (the form's)
    bool shown = false;                 // the label on the preview
    bool row_shown = false;             // its row of controls in the window
    bool on_sheet = false;              // written level on the held sheet, seen in perspective
    PointF start;                       // on the sheet: where the text starts, canvas pixels
    // On the sheet: sized and placed to fill the sheet's face with the other titles that fit it,
    // rather than at its own size from `start` (kept for when it stops fitting).
    bool fit = false;
    // Written in columns, top to bottom and right to left, on the sheet or off it.
    bool vertical = false;
    // On the sheet: the ink takes the paper's light and shade, and what covers the paper (the
    // holder's fingers) stays in front of it, with a soft shadow; off, flat colour as elsewhere.
    bool light = false;
    TextEffect effect = TextEffect::kNone;
    friend bool operator==(const Title&, const Title&) = default;
};

// A picture file shown as the background: its bytes as read (never encoded again), and what the
// preview draws of it: the picture shrunk to fit by the centred rule, and where it lies.
struct BackgroundPicture {
    std::shared_ptr<const std::string> bytes;
    // The same picture drawn from the same source at a higher resolution (the base photograph's
    // twin): renderings larger than the preview decode it instead. Null for most pictures.
    std::shared_ptr<const std::string> sharp;
    bool base_photo = false;  // the program's own photograph, not a file of the user's
    Image drawn;              // at its drawn size, opaque
    Rect place;               // on the canvas

    // The bytes renderings at another scale decode.
    const std::string& source() const { return sharp ? *sharp : *bytes; }
    // Same file, same place (the drawn picture follows from them).
    friend bool operator==(const BackgroundPicture& a, const BackgroundPicture& b) {
        const auto same = [](const std::shared_ptr<const std::string>& x,
                             const std::shared_ptr<const std::string>& y) {
            return x == y || (x && y && *x == *y);
        };
        return same(a.bytes, b.bytes) && same(a.sharp, b.sharp) && a.base_photo == b.base_photo &&
               a.place == b.place;
    }
};

// Where the held sheet's corners came from.
enum class SheetSource : std::uint8_t {
    kNone,       // no sheet
    kBasePhoto,  // the base photograph's artwork
    kFound,      // found in the background picture
    kHandles,    // set by the user with the corner handles (or given on the command line)
};

struct Placard {
    int canvas_width = 0, canvas_height = 0;
    Argb canvas_colour = 0xff000000u;                  // where no picture lies
    std::shared_ptr<const BackgroundPicture> picture;  // null: the canvas colour alone
    std::optional<Quad> sheet;                         // the held sheet, canvas pixels
    SheetSource sheet_source = SheetSource::kNone;
    std::array<Title, kTitleCount> titles;  // titles 1 to 5; later ones lie on top
    DrawRecord record;

    Rect canvas() const { return {0, 0, canvas_width, canvas_height}; }
    // Title k, 1..5.
    const Title& title(int k) const { return titles[std::size_t(k - 1)]; }
    Title& title(int k) { return titles[std::size_t(k - 1)]; }

    friend bool operator==(const Placard& a, const Placard& b) {
        const bool same_picture =
            a.picture == b.picture || (a.picture && b.picture && *a.picture == *b.picture);
        return a.canvas_width == b.canvas_width && a.canvas_height == b.canvas_height &&
               a.canvas_colour == b.canvas_colour && same_picture && a.sheet == b.sheet &&
               a.sheet_source == b.sheet_source && a.titles == b.titles && a.record == b.record;
    }
};

}  // namespace marevisk
