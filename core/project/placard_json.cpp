/*
 * Converts a placard (canvas, background, sheet corners, titles and drawing record) to compact
 * JSON text and back. Writing builds a Json tree with one helper per part and hands it to
 * WriteJson. Reading parses the text under limits sized for a placard, checks the format tag and
 * major version, then reads canvas, background, sheet, titles and record in that order. Every read
 * goes through one FieldReader, which keeps the first problem met, so the steps can be chained
 * with && and ||. On any failure the result is reset to an empty read that keeps only the problem.
 */
#include "core/project/placard_json.h"

#include <array>
#include <cmath>
#include <utility>

namespace marevisk {
namespace {

// Any other value, or none, makes ReadPlacard answer kNotAPlacard before anything else is looked
// at.
constexpr std::string_view kFormat = "marevisk-placard";
// Only the part before the dot is compared on reading: "1.2" gives major 1, which equals
// kKnownMajor.
constexpr std::string_view kVersion = "1.2";
constexpr long long kKnownMajor = 1;

// A name's index is the enum value: the writer indexes by the value and the reader casts the index
// back, so the order must match the enum's and must not change once files exist.
constexpr std::array<std::string_view, 4> kEffectNames = {"none", "outline", "shadow", "emboss"};
constexpr std::array<std::string_view, 4> kSheetSourceNames = {"none", "base-photograph", "found",
                                                               "handles"};
// Read back as a BackgroundKind by index, so "picture" at index 2 must stay the value compared
// with BackgroundKind::kPicture.
constexpr std::array<std::string_view, 3> kBackgroundNames = {"none", "base-photograph", "picture"};

// Room in the values the parser makes for everything around the record's numbers: the titles,
// and each item's object, names, lists and pens.
constexpr std::size_t kMaxJsonValues = kMaxRecordNumbers + 16 * kMaxRecordItems + 65536;

// Each channel becomes two lowercase hex digits of its low byte: (255, 128, 0) gives "#ff8000".
std::string RgbText(int r, int g, int b) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s = "#";
    for (const int c : {r, g, b}) {
        s += kHex[(c >> 4) & 15];
        s += kHex[c & 15];
    }
    return s;
}

// Gives the same "#rrggbb" form that FieldReader::rgb reads back.
std::string ColourText(Colour c) {
    return RgbText(c.red(), c.green(), c.blue());
}

// ---- Writing

Json PenJson(const Pen& pen) {
    // ReadPen reads these back with width in 0..32767 and mode in 0..15.
    return Json::Object{
        {"width", pen.width}, {"mode", pen.mode}, {"colour", ColourText(pen.colour)}};
}

// Every member is required on reading; ReadFont checks each against its own range.
Json FontJson(const LogFont& f) {
    return Json::Object{
        {"height", f.height},
        {"width", f.width},
        {"escapement", f.escapement},
        {"orientation", f.orientation},
        {"weight", f.weight},
        {"italic", f.italic},
        {"underline", f.underline},
        {"strike_out", f.strike_out},
        {"char_set", f.char_set},
        {"out_precision", f.out_precision},
        {"clip_precision", f.clip_precision},
        {"quality", f.quality},
        {"pitch_and_family", f.pitch_and_family},
        {"face_name", f.face_name},
    };
}

Json TitleJson(const Title& t) {
    // fit, vertical and light are optional on reading, so files without them still load; an effect
    // value past the table wraps round by the modulo, so one of the four names is always written.
    return Json::Object{
        {"text", t.text},
        {"edited", t.edited},
        {"font", FontJson(t.font)},
        {"colour", ColourText(t.colour)},
        {"left", t.left},
        {"top", t.top},
        {"box_width", t.box_width},
        {"box_height", t.box_height},
        {"shown", t.shown},
        {"row_shown", t.row_shown},
        {"on_sheet", t.on_sheet},
        {"fit", t.fit},
        {"vertical", t.vertical},
        {"light", t.light},
        {"start", Json::Array{t.start.x, t.start.y}},
        {"effect", std::string(kEffectNames[std::size_t(t.effect) % kEffectNames.size()])},
    };
}

// Each drawing item becomes an object whose "kind" picks the reader: strokes and traces flatten
// their points into plain number arrays.
Json ItemJson(const DrawItem& item) {
    if (const auto* s = std::get_if<StrokeItem>(&item.what)) {
        Json::Array points, bands;
        // Two numbers per point, as x then y; ReadStroke pairs entries 2i and 2i+1 back into point
        // i.
        points.reserve(2 * s->points.size());
        s->points.forEach([&](const StrokePoint& p) {
            points.emplace_back(p.x);
            points.emplace_back(p.y);
        });
        bands.reserve(s->bands.size());
        s->bands.forEach([&](std::uint32_t k) { bands.emplace_back(k); });
        return Json::Object{{"kind", "stroke"},
                            {"points", std::move(points)},
                            {"bands", std::move(bands)},
                            {"glow", PenJson(s->glow)},
                            {"core", PenJson(s->core)}};
    }
    // Four coordinates per segment in "segments" and one colour per segment in "colours", in the
    // same order, so ReadTrace joins segment i with colours[i].
    if (const auto* t = std::get_if<TraceItem>(&item.what)) {
        Json::Array segments, colours;
        segments.reserve(4 * t->segments.size());
        colours.reserve(t->segments.size());
        t->segments.forEach([&](const TraceSegment& g) {
            for (const std::int32_t v : {g.x1, g.y1, g.x2, g.y2}) segments.emplace_back(v);
            colours.emplace_back(ColourText(g.colour));
        });
        return Json::Object{
            {"kind", "trace"}, {"segments", std::move(segments)}, {"colours", std::move(colours)}};
    }
    // Any item that is neither stroke nor trace is taken as a restore, written as [x, y, width,
    // height].
    const Rect& a = std::get<RestoreItem>(item.what).area;
    return Json::Object{{"kind", "restore"}, {"area", Json::Array{a.x, a.y, a.width, a.height}}};
}

// Only a picture background carries "entry"; a base photograph needs no file of its own.
Json BackgroundJson(const Placard& p, std::string_view entry) {
    if (!p.picture) return Json::Object{{"kind", "none"}};
    if (p.picture->base_photo) return Json::Object{{"kind", "base-photograph"}};
    return Json::Object{{"kind", "picture"}, {"entry", std::string(entry)}};
}

// corners stays null when there is no sheet; otherwise the four corners go as eight numbers, x
// then y, which is the count ReadSheet requires.
Json SheetJson(const Placard& p) {
    Json corners;
    if (p.sheet) {
        Json::Array xy;
        for (const PointF& c : *p.sheet) xy.insert(xy.end(), {c.x, c.y});
        corners = std::move(xy);
    }
    return Json::Object{
        {"source",
         std::string(kSheetSourceNames[std::size_t(p.sheet_source) % kSheetSourceNames.size()])},
        {"corners", std::move(corners)}};
}

// ---- Reading

// Reads fields, keeping the first problem met; every read after it fails too.
class FieldReader {
  public:
    ProjectProblem problem() const { return problem_; }
    bool ok() const { return problem_ == ProjectProblem::kNone; }

    // Always returns false, so a caller can write return fail(...) from a bool function; only the
    // first problem is kept.
    bool fail(ProjectProblem p) {
        if (ok()) problem_ = p;
        return false;
    }

    // The member `key` of `object` when it is of `kind`.
    const Json* field(const Json& object, std::string_view key, Json::Kind kind) {
        // After a failure no field is even looked up, so a chain of reads stops without
        // overwriting the first problem.
        if (!ok()) return nullptr;
        const Json* v = object.find(key);
        // An absent member gives kMissingField, a member of the wrong kind gives kWrongType.
        if (!v) return fail(ProjectProblem::kMissingField), nullptr;
        if (!v->is(kind)) return fail(ProjectProblem::kWrongType), nullptr;
        return v;
    }

    // A whole number in lo..hi.
    bool whole(const Json& v, long long lo, long long hi, long long& out) {
        if (!ok()) return false;
        if (!v.is(Json::Kind::kNumber)) return fail(ProjectProblem::kWrongType);
        const double d = v.number();
        // A fraction counts as the wrong type rather than out of range: 2.5 gives kWrongType, 300
        // against 0..255 gives kOutOfRange.
        if (d != std::trunc(d)) return fail(ProjectProblem::kWrongType);
        if (d < double(lo) || d > double(hi)) return fail(ProjectProblem::kOutOfRange);
        out = static_cast<long long>(d);
        return true;
    }
    template <class T>
    bool whole(const Json& object, std::string_view key, long long lo, long long hi, T& out) {
        const Json* v = field(object, key, Json::Kind::kNumber);
        long long n = 0;
        if (!v || !whole(*v, lo, hi, n)) return false;
        out = T(n);
        return true;
    }

    // Any number within ±limit.
    bool real(const Json& v, double limit, double& out) {
        if (!ok()) return false;
        if (!v.is(Json::Kind::kNumber)) return fail(ProjectProblem::kWrongType);
        // Written as a negated <= so that a NaN, for which every comparison is false, also fails.
        if (!(std::fabs(v.number()) <= limit)) return fail(ProjectProblem::kOutOfRange);
        out = v.number();
        return true;
    }

    bool boolean(const Json& object, std::string_view key, bool& out) {
        const Json* v = field(object, key, Json::Kind::kBool);
        if (v) out = v->boolean();
        return v;
    }

    // A field later versions added: absent, `out` keeps what it has (the meaning files written
    // before had).
    bool optionalBoolean(const Json& object, std::string_view key, bool& out) {
        // A present member of another kind still fails through boolean; only absence leaves `out`
        // as the caller set it.
        return !object.find(key) || boolean(object, key, out);
    }

    bool text(const Json& object, std::string_view key, std::size_t max_bytes, std::string& out) {
        const Json* v = field(object, key, Json::Kind::kString);
        if (!v) return false;
        // The limit is on bytes of the UTF-8 text, not characters; longer gives kOutOfRange.
        if (v->string().size() > max_bytes) return fail(ProjectProblem::kOutOfRange);
        out = v->string();
        return true;
    }

    // "#rrggbb", as red, green and blue.
    bool rgb(const Json& v, int& r, int& g, int& b) {
        if (!ok()) return false;
        if (!v.is(Json::Kind::kString)) return fail(ProjectProblem::kWrongType);
        const std::string& s = v.string();
        // Upper and lower case hex are both accepted though the writer only writes lower:
        // "#FF8000" reads as 255, 128, 0.
        if (s.size() != 7 || s[0] != '#') return fail(ProjectProblem::kOutOfRange);
        int c[6];
        for (int i = 0; i < 6; ++i) {
            const char h = s[std::size_t(i) + 1];
            if (h >= '0' && h <= '9')
                c[i] = h - '0';
            else if (h >= 'a' && h <= 'f')
                c[i] = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                c[i] = h - 'A' + 10;
            else
                return fail(ProjectProblem::kOutOfRange);
        }
        r = c[0] * 16 + c[1], g = c[2] * 16 + c[3], b = c[4] * 16 + c[5];
        return true;
    }
    bool colour(const Json& v, Colour& out) {
        int r = 0, g = 0, b = 0;
        if (!rgb(v, r, g, b)) return false;
        // Red goes in the low byte, then green, then blue: "#ff8000" becomes 0x0080ff.
        out = Colour(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16);
        return true;
    }
    bool colour(const Json& object, std::string_view key, Colour& out) {
        const Json* v = field(object, key, Json::Kind::kString);
        return v && colour(*v, out);
    }

    // One of `names`, as its index.
    template <class E, std::size_t N>
    bool named(const Json& object, std::string_view key,
               const std::array<std::string_view, N>& names, E& out) {
        const Json* v = field(object, key, Json::Kind::kString);
        if (!v) return false;
        for (std::size_t i = 0; i < N; ++i)
            if (v->string() == names[i]) {
                out = E(i);
                return true;
            }
        // A string not in the table gives kOutOfRange; a non-string has already given kWrongType.
        return fail(ProjectProblem::kOutOfRange);
    }

    // An array of exactly `n` values.
    const Json::Array* list(const Json& object, std::string_view key, std::size_t n) {
        const Json* v = field(object, key, Json::Kind::kArray);
        if (!v) return nullptr;
        // A wrong length gives kOutOfRange, not kWrongType.
        if (v->array().size() != n) return fail(ProjectProblem::kOutOfRange), nullptr;
        return &v->array();
    }

  private:
    ProjectProblem problem_ = ProjectProblem::kNone;
};

// "major.minor", each of 1 to 9 digits.
bool VersionMajor(const std::string& version, long long& major) {
    // Splits at the first dot, so "1.2.3" leaves "2.3" as minor and is refused; "01.2" is accepted
    // as major 1.
    const std::size_t dot = version.find('.');
    if (dot == std::string::npos) return false;
    const auto digits = [](std::string_view s) {
        // At most nine digits, so the stoll below cannot overflow a long long.
        if (s.empty() || s.size() > 9) return false;
        for (const char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    const std::string_view v = version;
    if (!digits(v.substr(0, dot)) || !digits(v.substr(dot + 1))) return false;
    major = std::stoll(version.substr(0, dot));
    return true;
}

bool ReadFont(FieldReader& in, const Json& title, LogFont& f) {
    const Json* font = in.field(title, "font", Json::Kind::kObject);
    if (!font) return false;
    const Json& o = *font;
    // The && chain stops at the first bad member, and that member's problem is the one reported.
    return in.whole(o, "height", -kMaxFontHeight, kMaxFontHeight, f.height) &&
           in.whole(o, "width", -kMaxFontHeight, kMaxFontHeight, f.width) &&
           in.whole(o, "escapement", -kMaxFontAngle, kMaxFontAngle, f.escapement) &&
           in.whole(o, "orientation", -kMaxFontAngle, kMaxFontAngle, f.orientation) &&
           in.whole(o, "weight", 0, 1000, f.weight) && in.whole(o, "italic", 0, 255, f.italic) &&
           in.whole(o, "underline", 0, 255, f.underline) &&
           in.whole(o, "strike_out", 0, 255, f.strike_out) &&
           in.whole(o, "char_set", 0, 255, f.char_set) &&
           in.whole(o, "out_precision", 0, 255, f.out_precision) &&
           in.whole(o, "clip_precision", 0, 255, f.clip_precision) &&
           in.whole(o, "quality", 0, 255, f.quality) &&
           in.whole(o, "pitch_and_family", 0, 255, f.pitch_and_family) &&
           in.text(o, "face_name", kMaxFaceNameBytes, f.face_name);
}

bool ReadTitle(FieldReader& in, const Json& o, Title& t) {
    const long long kPos = kMaxPlacardPosition;
    // A title that is no object gives kWrongType.
    if (!o.is(Json::Kind::kObject)) return in.fail(ProjectProblem::kWrongType);
    // Missing fit, vertical or light leave what t already held, so the defaults of a fresh Title
    // stand for older files.
    if (!in.text(o, "text", kMaxPlacardStringBytes, t.text) || !in.boolean(o, "edited", t.edited) ||
        !ReadFont(in, o, t.font) || !in.colour(o, "colour", t.colour) ||
        !in.whole(o, "left", -kPos, kPos, t.left) || !in.whole(o, "top", -kPos, kPos, t.top) ||
        !in.whole(o, "box_width", 0, kPos, t.box_width) ||
        !in.whole(o, "box_height", 0, kPos, t.box_height) || !in.boolean(o, "shown", t.shown) ||
        !in.boolean(o, "row_shown", t.row_shown) || !in.boolean(o, "on_sheet", t.on_sheet) ||
        !in.optionalBoolean(o, "fit", t.fit) || !in.optionalBoolean(o, "vertical", t.vertical) ||
        !in.optionalBoolean(o, "light", t.light))
        return false;
    const Json::Array* start = in.list(o, "start", 2);
    // start must be exactly two numbers, each within ±kMaxPlacardPosition, fractions allowed.
    return start && in.real((*start)[0], kPos, t.start.x) &&
           in.real((*start)[1], kPos, t.start.y) && in.named(o, "effect", kEffectNames, t.effect);
}

bool ReadPen(FieldReader& in, const Json& item, std::string_view key, Pen& pen) {
    const Json* o = in.field(item, key, Json::Kind::kObject);
    return o && in.whole(*o, "width", 0, 32767, pen.width) &&
           in.whole(*o, "mode", 0, 15, pen.mode) && in.colour(*o, "colour", pen.colour);
}

// Range ±kMaxPlacardPosition, narrowed to int32 after the check.
bool Coordinate(FieldReader& in, const Json& v, std::int32_t& out) {
    long long n = 0;
    if (!in.whole(v, -kMaxPlacardPosition, kMaxPlacardPosition, n)) return false;
    out = std::int32_t(n);
    return true;
}

bool ReadStroke(FieldReader& in, const Json& item, DrawRecord& record) {
    // Both lookups run before either is tested; if the first fails the second returns null without
    // touching the kept problem.
    const Json* points_json = in.field(item, "points", Json::Kind::kArray);
    const Json* bands_json = in.field(item, "bands", Json::Kind::kArray);
    Pen glow, core;
    if (!points_json || !bands_json || !ReadPen(in, item, "glow", glow) ||
        !ReadPen(in, item, "core", core))
        return false;
    const Json::Array& xy = points_json->array();
    // An odd count cannot pair into points: 7 numbers give kOutOfRange.
    if (xy.size() % 2) return in.fail(ProjectProblem::kOutOfRange);
    const std::size_t n = xy.size() / 2;
    SharedList<StrokePoint> points;
    for (std::size_t i = 0; i < n; ++i) {
        StrokePoint p;
        if (!Coordinate(in, xy[2 * i], p.x) || !Coordinate(in, xy[2 * i + 1], p.y)) return false;
        points.push_back(p);
    }
    SharedList<std::uint32_t> bands;
    for (const Json& b : bands_json->array()) {
        long long k = 0;
        // Each band must lie in 1..n-1 for n points, so with 5 points bands run 1..4; with 0 or 1
        // points hi is below lo and any band fails with kOutOfRange.
        if (!in.whole(b, 1, (long long)n - 1, k)) return false;
        bands.push_back(std::uint32_t(k));
    }
    record.addStroke(points, bands, glow, core);
    return true;
}

bool ReadTrace(FieldReader& in, const Json& item, DrawRecord& record) {
    const Json* segments_json = in.field(item, "segments", Json::Kind::kArray);
    const Json* colours_json = in.field(item, "colours", Json::Kind::kArray);
    if (!segments_json || !colours_json) return false;
    const Json::Array& xy = segments_json->array();
    const Json::Array& colours = colours_json->array();
    // With 12 numbers there must be exactly 3 colours; anything else gives kOutOfRange.
    if (xy.size() % 4 || colours.size() != xy.size() / 4)
        return in.fail(ProjectProblem::kOutOfRange);
    SharedList<TraceSegment, 256> segments;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        TraceSegment s;
        if (!Coordinate(in, xy[4 * i], s.x1) || !Coordinate(in, xy[4 * i + 1], s.y1) ||
            !Coordinate(in, xy[4 * i + 2], s.x2) || !Coordinate(in, xy[4 * i + 3], s.y2) ||
            !in.colour(colours[i], s.colour))
            return false;
        segments.push_back(s);
    }
    record.addTrace(std::move(segments));
    return true;
}

bool ReadRestore(FieldReader& in, const Json& item, DrawRecord& record) {
    const Json::Array* area = in.list(item, "area", 4);
    Rect r;
    long long w = 0, h = 0;
    // x and y may be negative, width and height only 0..kMaxPlacardPosition: [-5, 10, 20, 30] is
    // read as a 20 by 30 area at (-5, 10).
    if (!area || !Coordinate(in, (*area)[0], r.x) || !Coordinate(in, (*area)[1], r.y) ||
        !in.whole((*area)[2], 0, kMaxPlacardPosition, w) ||
        !in.whole((*area)[3], 0, kMaxPlacardPosition, h))
        return false;
    r.width = int(w), r.height = int(h);
    record.addRestore(r);
    return true;
}

bool ReadRecord(FieldReader& in, const Json& top, DrawRecord& record) {
    const Json* items = in.field(top, "record", Json::Kind::kArray);
    if (!items) return false;
    // The counts first: nothing is made for a record over the limits.
    std::size_t numbers = 0;
    // Counts every list under any of the five keys, whatever the item's kind and before anything
    // is validated, so an oversized file is refused before any item is built; members that are not
    // arrays add nothing.
    for (const Json& item : items->array())
        for (const char* key : {"points", "bands", "segments", "colours", "area"})
            if (const Json* list = item.find(key); list && list->is(Json::Kind::kArray))
                numbers += list->array().size();
    // A stroke of 10 points and 2 bands adds 22 numbers here, the same count RecordNumbers gives
    // for it.
    if (items->array().size() > kMaxRecordItems || numbers > kMaxRecordNumbers)
        return in.fail(ProjectProblem::kTooMuchDrawing);
    for (const Json& item : items->array()) {
        if (!item.is(Json::Kind::kObject)) return in.fail(ProjectProblem::kWrongType);
        const Json* kind = in.field(item, "kind", Json::Kind::kString);
        if (!kind) return false;
        const std::string& k = kind->string();
        // Items are added to the record in file order; an unknown kind gives kOutOfRange.
        const bool read = k == "stroke"    ? ReadStroke(in, item, record)
                          : k == "trace"   ? ReadTrace(in, item, record)
                          : k == "restore" ? ReadRestore(in, item, record)
                                           : in.fail(ProjectProblem::kOutOfRange);
        if (!read) return false;
    }
    return true;
}

bool ReadSheet(FieldReader& in, const Json& top, Placard& p) {
    const Json* sheet = in.field(top, "sheet", Json::Kind::kObject);
    if (!sheet || !in.named(*sheet, "source", kSheetSourceNames, p.sheet_source)) return false;
    const Json* corners = sheet->find("corners");
    // corners must be present even when there is no sheet.
    if (!corners) return in.fail(ProjectProblem::kMissingField);
    // Checked with find before list, because list would call a null kWrongType; null leaves
    // p.sheet as it was.
    if (corners->is(Json::Kind::kNull)) return true;
    const Json::Array* xy = in.list(*sheet, "corners", 8);
    if (!xy) return false;
    Quad q;
    for (std::size_t i = 0; i < 4; ++i)
        if (!in.real((*xy)[2 * i], kMaxPlacardPosition, q[i].x) ||
            !in.real((*xy)[2 * i + 1], kMaxPlacardPosition, q[i].y))
            return false;
    // Assigned only once all eight numbers are read, so a failure never leaves a part-filled
    // sheet.
    p.sheet = q;
    return true;
}

bool ReadBackground(FieldReader& in, const Json& top, PlacardJsonRead& out) {
    const Json* background = in.field(top, "background", Json::Kind::kObject);
    if (!background || !in.named(*background, "kind", kBackgroundNames, out.background))
        return false;
    // Only the picture kind reads "entry"; an entry on other kinds is ignored.
    if (out.background != BackgroundKind::kPicture) return true;
    if (!in.text(*background, "entry", kMaxPlacardStringBytes, out.background_entry)) return false;
    // The || makes fail's false the result when the name is refused.
    return IsBackgroundEntryName(out.background_entry) || in.fail(ProjectProblem::kOutOfRange);
}

bool ReadCanvas(FieldReader& in, const Json& top, Placard& p) {
    const Json* canvas = in.field(top, "canvas", Json::Kind::kObject);
    int r = 0, g = 0, b = 0;
    // The colour member is fetched before width and height are checked, so a missing colour is
    // what gets reported even when width is bad too.
    const Json* colour = canvas ? in.field(*canvas, "colour", Json::Kind::kString) : nullptr;
    if (!canvas || !in.whole(*canvas, "width", 1, kMaxCanvasSide, p.canvas_width) ||
        !in.whole(*canvas, "height", 1, kMaxCanvasSide, p.canvas_height) || !colour ||
        !in.rgb(*colour, r, g, b))
        return false;
    p.canvas_colour = MakeArgb(r, g, b);
    return true;
}

ProjectProblem ReadPlacard(const Json& top, PlacardJsonRead& out) {
    FieldReader in;
    // These two refusals bypass the reader, as the text is not taken for a placard at all.
    if (!top.is(Json::Kind::kObject)) return ProjectProblem::kNotAPlacard;
    const Json* format = top.find("format");
    if (!format || !format->is(Json::Kind::kString) || format->string() != kFormat)
        return ProjectProblem::kNotAPlacard;
    // The version before anything else: a later major version may lay out the rest otherwise.
    const Json* version = in.field(top, "version", Json::Kind::kString);
    // A missing version gives kMissingField, a non-string one kWrongType.
    if (!version) return in.problem();
    long long major = 0;
    // "0.9" and "1.x.y" give kOutOfRange, "2.0" gives kNewerVersion; the minor is not compared, so
    // "1.7" is read as this layout.
    if (!VersionMajor(version->string(), major) || major < kKnownMajor)
        return ProjectProblem::kOutOfRange;
    if (major > kKnownMajor) return ProjectProblem::kNewerVersion;

    Placard& p = out.placard;
    if (!ReadCanvas(in, top, p) || !ReadBackground(in, top, out) || !ReadSheet(in, top, p))
        return in.problem();
    // Exactly kTitleCount titles, matched to p.titles by position.
    const Json::Array* titles = in.list(top, "titles", kTitleCount);
    if (!titles) return in.problem();
    for (std::size_t k = 0; k < titles->size(); ++k)
        if (!ReadTitle(in, (*titles)[k], p.titles[k])) return in.problem();
    // Built from the canvas size just read, so the canvas must be read first.
    p.record = DrawRecord(p.canvas_width, p.canvas_height);
    // Its bool is not needed: any failure is already held in the reader and returned on the next
    // line.
    ReadRecord(in, top, p.record);
    return in.problem();
}

}  // namespace

// "background." followed by 1 to 16 ASCII letters or digits: "background.png" passes,
// "background." and "background.tar.gz" fail.
bool IsBackgroundEntryName(std::string_view name) {
    constexpr std::string_view kStem = "background.";
    if (name.substr(0, kStem.size()) != kStem) return false;
    const std::string_view ext = name.substr(kStem.size());
    if (ext.empty() || ext.size() > 16) return false;
    for (const char c : ext)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// Counts numbers the way ReadRecord does: two per point plus one per band, five per trace segment
// (four coordinates and a colour), four per restore.
std::size_t RecordNumbers(const DrawRecord& record) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto& what = record[i].what;
        if (const auto* s = std::get_if<StrokeItem>(&what))
            n += 2 * s->points.size() + s->bands.size();
        else if (const auto* t = std::get_if<TraceItem>(&what))
            n += 5 * t->segments.size();
        else
            n += 4;
    }
    return n;
}

// Member order is fixed here and WriteJson keeps it, so the same placard always gives the same
// text; background_entry is written only for a picture background.
std::string PlacardJsonText(const Placard& p, std::string_view background_entry) {
    Json::Array titles;
    for (const Title& t : p.titles) titles.push_back(TitleJson(t));
    Json::Array record;
    record.reserve(p.record.size());
    for (std::size_t i = 0; i < p.record.size(); ++i) record.push_back(ItemJson(p.record[i]));
    const Json placard = Json::Object{
        {"format", std::string(kFormat)},
        {"version", std::string(kVersion)},
        {"canvas", Json::Object{{"width", p.canvas_width},
                                {"height", p.canvas_height},
                                {"colour", RgbText(RedOf(p.canvas_colour), GreenOf(p.canvas_colour),
                                                   BlueOf(p.canvas_colour))}}},
        {"background", BackgroundJson(p, background_entry)},
        {"sheet", SheetJson(p)},
        {"titles", std::move(titles)},
        {"record", std::move(record)},
    };
    return WriteJson(placard);
}

PlacardJsonRead ReadPlacardJson(std::string_view text) {
    PlacardJsonRead out;
    JsonLimits limits;
    limits.max_document_bytes = kMaxPlacardJsonBytes;
    limits.max_string_bytes = kMaxPlacardStringBytes;
    limits.max_values = kMaxJsonValues;
    const JsonParse parsed = ParseJson(text, limits);
    if (parsed.problem != JsonProblem::kNone) {
        out.json_problem = parsed.problem;
        // Only the three size limits count as too large; every other parse refusal gives kNotJson,
        // with the parser's own code kept in json_problem.
        const bool limit = parsed.problem == JsonProblem::kDocumentTooLong ||
                           parsed.problem == JsonProblem::kStringTooLong ||
                           parsed.problem == JsonProblem::kTooManyValues;
        out.problem = limit ? ProjectProblem::kTooLarge : ProjectProblem::kNotJson;
        return out;
    }
    out.problem = ReadPlacard(parsed.value, out);
    if (out.problem != ProjectProblem::kNone) {
        const ProjectProblem problem = out.problem;
        // Resets everything, json_problem included, so a failed read never hands back a partly
        // filled placard, only the problem.
        out = PlacardJsonRead();
        out.problem = problem;
    }
    return out;
}

}  // namespace marevisk
