// The placard as JSON, the text of a project's placard.json, and the placard read back from it.
// The layout:
//   {"format": "marevisk-placard", "version": "1.2",
//    "canvas": {"width", "height", "colour": "#rrggbb"},
//    "background": {"kind": "none" | "base-photograph" | "picture", "entry" (with "picture")},
//    "sheet": {"source": "none" | "base-photograph" | "found" | "handles",
//              "corners": [x, y] of top-left, top-right, bottom-right, bottom-left, or null},
//    "titles": five of {"text", "edited", "font": {the LogFont fields}, "colour",
//              "left", "top", "box_width", "box_height", "shown", "row_shown", "on_sheet",
//              "start": [x, y], "effect": "none" | "outline" | "shadow" | "emboss",
//              "fit" (since 1.1; false when absent),
//              "vertical", "light" (since 1.2; false when absent)},
//    "record": items in order: {"kind": "stroke", "points": [x, y, ...], "bands": [...],
//              "glow" and "core": {"width", "mode", "colour"}}, {"kind": "trace",
//              "segments": [x1, y1, x2, y2, ...], "colours": one a segment}, {"kind": "restore",
//              "area": [x, y, width, height]}}
// Colours are "#rrggbb". A later minor version may add fields: reading passes over any it does
// not know.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/placard.h"
#include "core/project/json.h"
#include "core/project/project_problem.h"

namespace marevisk {

// What lies under the titles: the canvas colour alone, the program's own photograph (not kept in
// the project), or a picture file of the user's, kept whole in the project.
enum class BackgroundKind : std::uint8_t { kNone, kBasePhoto, kPicture };

// What reading takes. Counts are checked before anything is made for what they count.
inline constexpr std::size_t kMaxPlacardJsonBytes = 64u << 20;
inline constexpr std::size_t kMaxPlacardStringBytes = 1u << 20;  // a title's text, say
inline constexpr std::size_t kMaxFaceNameBytes = 256;            // the dialog's own are under 31
// Every coordinate, band and colour of every item of the drawing record.
inline constexpr std::size_t kMaxRecordNumbers = 4'000'000;
// Each restore looks over the record as it is rebuilt, so the time it takes grows with the
// square of the items; pruning keeps a real record far shorter.
inline constexpr std::size_t kMaxRecordItems = 50'000;
// Positions and sizes on the canvas, in pixels either way.
inline constexpr int kMaxPlacardPosition = 1'000'000;
inline constexpr int kMaxCanvasSide = 65535;
inline constexpr int kMaxFontHeight = 1000;  // either sign: a negative height is the characters'
inline constexpr int kMaxFontAngle = 3600;   // tenths of a degree, either way

// "background." and an extension of 1 to 16 ASCII letters and digits: the name of the entry
// that holds a picture of the user's.
[[nodiscard]] bool IsBackgroundEntryName(std::string_view name);

// The numbers `record` takes in placard.json, as kMaxRecordNumbers counts them.
std::size_t RecordNumbers(const DrawRecord& record);

// The text of placard.json: every field of `placard` but its picture, which is named by its
// kind, and a picture of the user's by `background_entry`. Colours keep their low 24 bits; the
// record is written as its items (its canvas is the placard's).
std::string PlacardJsonText(const Placard& placard, std::string_view background_entry);

struct PlacardJsonRead {
    Placard placard;  // without its picture
    BackgroundKind background = BackgroundKind::kNone;
    std::string background_entry;  // with kPicture
    ProjectProblem problem = ProjectProblem::kNone;
    JsonProblem json_problem = JsonProblem::kNone;  // why, with kNotJson and kTooLarge
};

// The placard in `text`, its record rebuilt through DrawRecord's own additions, so that bounds
// and pruning are its own: what the written record holds comes back but for restores that
// pruning after them left over nothing, which draw nothing. Refuses, with the first problem
// found: text that is not JSON or is over the limits above; a "format" other than
// "marevisk-placard"; a major "version" other than 1 (kNewerVersion above it); required fields
// missing or of the wrong kind (whole numbers where counts and pixels are meant); values out of
// range: canvas sides outside 1..kMaxCanvasSide, positions and sizes beyond kMaxPlacardPosition,
// colours that are not "#rrggbb", a title list not of exactly five, font heights beyond
// kMaxFontHeight, angles beyond kMaxFontAngle, weights outside 0..1000, font bytes outside
// 0..255, names not in their lists, pens wider than 32767 or of a mode outside 0..15, bands
// outside their stroke's points, an odd number of point coordinates, segment coordinates not
// in fours, a colour list not one a segment; and a record of more than kMaxRecordItems items or
// kMaxRecordNumbers numbers.
PlacardJsonRead ReadPlacardJson(std::string_view text);

}  // namespace marevisk
