// placard.json: its layout, the placard read back from it, and every kind of text that is not a
// placard this program can show refused with its code, before anything is made for it.
#include "core/project/placard_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/pixels/line_raster.h"
#include "core/pixels/raster_op.h"

namespace marevisk {
namespace {

// A placard with something in every part: a picture of the user's, a sheet set by hand, title 2
// edited and on the sheet, and a stroke, a trace and a restore drawn.
Placard Small() {
    // Each value set here comes back in the layout test, so changing one changes the expected text
    // there.
    Placard p;
    p.canvas_width = 288, p.canvas_height = 416;
    p.canvas_colour = MakeArgb(0xf0, 0xe0, 0xd0);
    auto picture = std::make_shared<BackgroundPicture>();
    picture->bytes = std::make_shared<const std::string>("picture");
    // The place goes with the picture, not into the text, since the background member holds only a
    // kind and an entry.
    picture->place = {0, 40, 288, 336};
    p.picture = picture;
    // The fractional corners show that sheet coordinates are written as they are, as 70.5 and
    // 340.25 in the expected corners array.
    p.sheet = Quad{{{40, 60}, {248, 70.5}, {240, 330}, {48, 340.25}}};
    p.sheet_source = SheetSource::kHandles;
    // Titles are numbered from 1 and kFormTitles from 0, so title k takes form entry k-1 for its
    // box and for whether it shows.
    for (int k = 1; k <= kTitleCount; ++k) {
        Title& t = p.title(k);
        const FormTitle& form = kFormTitles[k - 1];
        t.text = "自定义标题" + std::to_string(k);
        t.font = FormTitleFont();
        t.left = form.left, t.top = form.top;
        t.box_width = form.width, t.box_height = form.height;
        t.shown = t.row_shown = form.shown;
    }
    // Title 2 carries a quote to escape, the edited mark and Colour 0x0000ff, which the text
    // writes as "#ff0000". It also sits on the sheet at a fractional start and uses the outline
    // effect.
    Title& t2 = p.title(2);
    t2.text = "Sale \"today\"";
    t2.edited = true;
    t2.colour = Colour(0x0000ff);
    t2.on_sheet = true;
    t2.start = {120.5, 200};
    t2.effect = TextEffect::kOutline;
    // The record holds one item of each kind. The restore covers the stroke's start 30,40 but not
    // its end 60,50, so the stroke stays in the record.
    p.record = DrawRecord(288, 416);
    p.record.extendStroke({{30, 40}, {60, 50}}, GlowPen(0), CorePen(0));
    p.record.addTrace({{10, 300, 60, 300, Colour(0x00ff00)}});
    p.record.addRestore({0, 0, 50, 45});
    return p;
}

// A member of an object, made (null) when it is missing.
Json& At(Json& object, std::string_view key) {
    // Members are searched in order. A missing key is appended as a null member, so every setter
    // below can add a field as well as change one, and an added field goes last.
    for (Json::Member& m : object.object())
        if (m.first == key) return m.second;
    object.object().emplace_back(std::string(key), Json());
    return object.object().back().second;
}

void Remove(Json& object, std::string_view key) {
    // Erases every member with this key, and does nothing when there is none.
    std::erase_if(object.object(), [&](const Json::Member& m) { return m.first == key; });
}

Json SmallJson() {
    // The problem is not checked here; the layout test shows this text parses.
    return ParseJson(PlacardJsonText(Small(), "background.png")).value;
}

Json& TitleAt(Json& top, std::size_t k) {
    // Title numbers start at 1 and array indexes at 0.
    return At(top, "titles").array()[k - 1];
}
Json& Font2(Json& top) {
    return At(TitleAt(top, 2), "font");
}
Json& ItemAt(Json& top, std::size_t i) {
    // Record items, unlike titles, are indexed from 0.
    return At(top, "record").array()[i];
}

// The placard as read: its picture is named, not kept.
Placard WithoutPicture(Placard p) {
    // The reader returns the picture's entry name, not its bytes, so a placard read back is
    // compared with its original minus the picture.
    p.picture = nullptr;
    return p;
}

// The layout, part by part: a change here is a change of the file format.
TEST(PlacardJson, LaysOutAPlacardSo) {
    // The text is written with the entry name "background.png", which the background member then
    // carries.
    const JsonParse parsed = ParseJson(PlacardJsonText(Small(), "background.png"));
    ASSERT_EQ(parsed.problem, JsonProblem::kNone);
    const Json& top = parsed.value;
    std::vector<std::string> keys;
    for (const Json::Member& m : top.object()) keys.push_back(m.first);
    // The top-level members and their order are fixed; WithRecord below also relies on "record"
    // coming last.
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "canvas", "background", "sheet",
                                              "titles", "record"}));
    const auto text = [&](std::string_view key) { return WriteJson(*top.find(key)); };
    EXPECT_EQ(text("format"), R"("marevisk-placard")");
    EXPECT_EQ(text("version"), R"("1.2")");
    // Colours are written as "#" and six lowercase hex digits, in red, green, blue order.
    EXPECT_EQ(text("canvas"), R"({"width":288,"height":416,"colour":"#f0e0d0"})");
    EXPECT_EQ(text("background"), R"({"kind":"picture","entry":"background.png"})");
    // The corners are flattened into eight numbers, x then y for each of the four.
    EXPECT_EQ(text("sheet"),
              R"({"source":"handles","corners":[40,60,248,70.5,240,330,48,340.25]})");
    // There is one written title per title of the placard; the reader refuses four, six or nine.
    ASSERT_EQ(top.find("titles")->array().size(), 5u);
    // Title 2 is written whole: its text with the quote escaped, every font member even when it is
    // zero, Colour 0x0000ff as "#ff0000", and each flag even when it is false.
    EXPECT_EQ(WriteJson(top.find("titles")->array()[1]),
              R"({"text":"Sale \"today\"","edited":true,"font":{"height":-16,"width":0,)"
              R"("escapement":0,"orientation":0,"weight":700,"italic":0,"underline":0,)"
              R"("strike_out":0,"char_set":0,"out_precision":0,"clip_precision":0,"quality":0,)"
              R"("pitch_and_family":0,"face_name":"Comic Sans MS"},"colour":"#ff0000","left":16,)"
              R"("top":240,"box_width":239,"box_height":48,"shown":true,"row_shown":true,)"
              R"("on_sheet":true,"fit":false,"vertical":false,"light":false,"start":[120.5,200],)"
              R"("effect":"outline"})");
    // Points are flattened x, y pairs, and bands list segment numbers counted from 1. A trace's
    // segments come in fours, with one colour each. A restore's area is x, y, width, height.
    EXPECT_EQ(text("record"),
              R"([{"kind":"stroke","points":[30,40,60,50],"bands":[1],)"
              R"("glow":{"width":5,"mode":2,"colour":"#00ffff"},)"
              R"("core":{"width":0,"mode":12,"colour":"#ffffff"}},)"
              R"({"kind":"trace","segments":[10,300,60,300],"colours":["#00ff00"]},)"
              R"({"kind":"restore","area":[0,0,50,45]}])");
}

TEST(PlacardJson, ReadsBackWhatItWrote) {
    // The base photograph case marks the picture as the base photo and takes the sheet from it;
    // this reads back with an empty entry.
    Placard base_photo = Small();
    auto photo = std::make_shared<BackgroundPicture>(*base_photo.picture);
    photo->base_photo = true;
    base_photo.picture = photo;
    base_photo.sheet_source = SheetSource::kBasePhoto;
    // With neither picture nor sheet, the kind is none, again with an empty entry.
    Placard none = Small();
    none.picture = nullptr;
    none.sheet.reset();
    none.sheet_source = SheetSource::kNone;
    const struct Case {
        const char* name;
        Placard placard;
        BackgroundKind background;
        std::string entry;
    } cases[] = {
        {"a picture of the user's", Small(), BackgroundKind::kPicture, "background.png"},
        {"the base photograph", base_photo, BackgroundKind::kBasePhoto, ""},
        {"no picture, no sheet", none, BackgroundKind::kNone, ""},
    };
    for (const Case& c : cases) {
        // The same entry name goes in each time; it comes back only for the user's own picture.
        const PlacardJsonRead read = ReadPlacardJson(PlacardJsonText(c.placard, "background.png"));
        ASSERT_EQ(read.problem, ProjectProblem::kNone) << c.name;
        EXPECT_TRUE(read.placard == WithoutPicture(c.placard)) << c.name;
        EXPECT_EQ(read.background, c.background) << c.name;
        EXPECT_EQ(read.background_entry, c.entry) << c.name;
    }
}

TEST(PlacardJson, RefusesWhatIsNotAPlacardItCanShow) {
    using Change = std::function<void(Json&)>;
    // These helpers build a path into the JSON with an edit at its end. A path through At adds a
    // missing member as null instead of failing, so "no such member" cases use remove.
    const auto set = [](std::function<Json&(Json&)> where, Json value) -> Change {
        return [=](Json& top) { where(top) = value; };
    };
    const auto member = [](const char* key) {
        return [=](Json& top) -> Json& { return At(top, key); };
    };
    const auto of = [](const char* object, const char* key) {
        return [=](Json& top) -> Json& { return At(At(top, object), key); };
    };
    const auto title2 = [](const char* key) {
        return [=](Json& top) -> Json& { return At(TitleAt(top, 2), key); };
    };
    const auto font2 = [](const char* key) {
        return [=](Json& top) -> Json& { return At(Font2(top), key); };
    };
    const auto item = [](std::size_t i, const char* key) {
        return [=](Json& top) -> Json& { return At(ItemAt(top, i), key); };
    };
    const auto element = [](std::function<Json&(Json&)> where, std::size_t i) {
        return [=](Json& top) -> Json& { return where(top).array()[i]; };
    };
    const auto remove = [](std::function<Json&(Json&)> where, const char* key) -> Change {
        return [=](Json& top) { Remove(where(top), key); };
    };
    const auto top = [](Json& t) -> Json& { return t; };
    // The titles array is cut or padded with copies of title 1, so only the count is wrong.
    const auto titles = [](std::size_t n) -> Change {
        return [=](Json& top) { At(top, "titles").array().resize(n, TitleAt(top, 1)); };
    };

    // An integer field given a fraction is a wrong type, not out of range. The version is text of
    // two numbers joined by a point, and a higher major is newer, not wrong. Below 1.0, or
    // 9999999999.0, is out of range. A colour needs "#" and exactly six hex digits. The entry must
    // be a bare file name with an extension, other than thumbnail.png. Coordinates stay within a
    // million either way. Band k needs the segment between points k-1 and k.
    const struct Case {
        const char* name;
        Change change;
        ProjectProblem problem;
    } cases[] = {
        {"an array, not an object", set(top, Json::Array{}), ProjectProblem::kNotAPlacard},
        {"no format", remove(top, "format"), ProjectProblem::kNotAPlacard},
        {"another format", set(member("format"), "marevisk-poster"), ProjectProblem::kNotAPlacard},
        {"a format of a number", set(member("format"), 1), ProjectProblem::kNotAPlacard},
        {"no version", remove(top, "version"), ProjectProblem::kMissingField},
        {"a version of a number", set(member("version"), 1.0), ProjectProblem::kWrongType},
        {"version 99", set(member("version"), "99.0"), ProjectProblem::kNewerVersion},
        {"version 2.0", set(member("version"), "2.0"), ProjectProblem::kNewerVersion},
        {"version 99 laid out otherwise",
         [](Json& t) {
             // The object holds only a format and a newer version; the version is refused before
             // any other member is looked for.
             t = Json::Object{{"format", "marevisk-placard"}, {"version", "99.1"}};
         },
         ProjectProblem::kNewerVersion},
        {"version 0.9", set(member("version"), "0.9"), ProjectProblem::kOutOfRange},
        {"version one", set(member("version"), "one"), ProjectProblem::kOutOfRange},
        {"version 1", set(member("version"), "1"), ProjectProblem::kOutOfRange},
        {"version 1.", set(member("version"), "1."), ProjectProblem::kOutOfRange},
        {"version -1.0", set(member("version"), "-1.0"), ProjectProblem::kOutOfRange},
        {"version 9999999999.0", set(member("version"), "9999999999.0"),
         ProjectProblem::kOutOfRange},
        {"no canvas", remove(top, "canvas"), ProjectProblem::kMissingField},
        {"a canvas width of text", set(of("canvas", "width"), "288"), ProjectProblem::kWrongType},
        {"a canvas width with a fraction", set(of("canvas", "width"), 288.5),
         ProjectProblem::kWrongType},
        {"a canvas width of 0", set(of("canvas", "width"), 0), ProjectProblem::kOutOfRange},
        {"a canvas height of 65536", set(of("canvas", "height"), 65536),
         ProjectProblem::kOutOfRange},
        {"a negative canvas height", set(of("canvas", "height"), -416),
         ProjectProblem::kOutOfRange},
        {"no canvas colour", remove(member("canvas"), "colour"), ProjectProblem::kMissingField},
        {"a canvas colour named", set(of("canvas", "colour"), "red"), ProjectProblem::kOutOfRange},
        {"a canvas colour of 3 digits", set(of("canvas", "colour"), "#fff"),
         ProjectProblem::kOutOfRange},
        {"a canvas colour without #", set(of("canvas", "colour"), "f0f0f0"),
         ProjectProblem::kOutOfRange},
        {"a canvas colour not hex", set(of("canvas", "colour"), "#f0f0fg"),
         ProjectProblem::kOutOfRange},
        {"a canvas colour with alpha", set(of("canvas", "colour"), "#fff0f0f0"),
         ProjectProblem::kOutOfRange},
        {"a canvas colour of a number", set(of("canvas", "colour"), 0xf0f0f0),
         ProjectProblem::kWrongType},
        {"no background", remove(top, "background"), ProjectProblem::kMissingField},
        {"a background kind not in the list", set(of("background", "kind"), "photo"),
         ProjectProblem::kOutOfRange},
        {"a picture without its entry", remove(member("background"), "entry"),
         ProjectProblem::kMissingField},
        {"a picture entry out of the folder", set(of("background", "entry"), "../background.png"),
         ProjectProblem::kOutOfRange},
        {"a picture entry with no extension", set(of("background", "entry"), "background."),
         ProjectProblem::kOutOfRange},
        {"a picture entry of the thumbnail", set(of("background", "entry"), "thumbnail.png"),
         ProjectProblem::kOutOfRange},
        {"a picture entry in a folder", set(of("background", "entry"), "background.png/x"),
         ProjectProblem::kOutOfRange},
        {"no sheet", remove(top, "sheet"), ProjectProblem::kMissingField},
        {"a sheet source not in the list", set(of("sheet", "source"), "elsewhere"),
         ProjectProblem::kOutOfRange},
        {"no sheet corners", remove(member("sheet"), "corners"), ProjectProblem::kMissingField},
        {"sheet corners of an object", set(of("sheet", "corners"), Json::Object{}),
         ProjectProblem::kWrongType},
        {"seven corner numbers", set(of("sheet", "corners"), Json::Array{1, 2, 3, 4, 5, 6, 7}),
         ProjectProblem::kOutOfRange},
        {"a corner of text", set(element(of("sheet", "corners"), 3), "7"),
         ProjectProblem::kWrongType},
        {"a corner past a million", set(element(of("sheet", "corners"), 0), 1000000.5),
         ProjectProblem::kOutOfRange},
        {"no titles", remove(top, "titles"), ProjectProblem::kMissingField},
        {"titles of an object", set(member("titles"), Json::Object{}), ProjectProblem::kWrongType},
        {"no title", titles(0), ProjectProblem::kOutOfRange},
        {"4 titles", titles(4), ProjectProblem::kOutOfRange},
        {"6 titles", titles(6), ProjectProblem::kOutOfRange},
        {"9 titles", titles(9), ProjectProblem::kOutOfRange},
        {"a title of text", set(element(member("titles"), 4), "title 5"),
         ProjectProblem::kWrongType},
        {"a title's text of a number", set(title2("text"), 5), ProjectProblem::kWrongType},
        {"no text", remove(element(member("titles"), 1), "text"), ProjectProblem::kMissingField},
        {"edited of a number", set(title2("edited"), 1), ProjectProblem::kWrongType},
        {"no font", remove(element(member("titles"), 1), "font"), ProjectProblem::kMissingField},
        {"a font of text", set(title2("font"), "Comic Sans MS"), ProjectProblem::kWrongType},
        {"a font height of -1001", set(font2("height"), -1001), ProjectProblem::kOutOfRange},
        {"a font height of -2^31", set(font2("height"), -2147483648.0),
         ProjectProblem::kOutOfRange},
        {"a font height of 1e300", set(font2("height"), 1e300), ProjectProblem::kOutOfRange},
        {"a font height of 1001", set(font2("height"), 1001), ProjectProblem::kOutOfRange},
        {"a font height with a fraction", set(font2("height"), -16.5), ProjectProblem::kWrongType},
        {"a font width of -5000", set(font2("width"), -5000), ProjectProblem::kOutOfRange},
        {"an escapement past a turn", set(font2("escapement"), 3601), ProjectProblem::kOutOfRange},
        {"an orientation past a turn", set(font2("orientation"), -3601),
         ProjectProblem::kOutOfRange},
        {"a weight of -1", set(font2("weight"), -1), ProjectProblem::kOutOfRange},
        {"a weight of 1001", set(font2("weight"), 1001), ProjectProblem::kOutOfRange},
        {"italic of 256", set(font2("italic"), 256), ProjectProblem::kOutOfRange},
        {"italic of true", set(font2("italic"), true), ProjectProblem::kWrongType},
        {"a char set of -1", set(font2("char_set"), -1), ProjectProblem::kOutOfRange},
        {"no face name", remove(title2("font"), "face_name"), ProjectProblem::kMissingField},
        {"a face name of 257 bytes", set(font2("face_name"), std::string(257, 'F')),
         ProjectProblem::kOutOfRange},
        {"a title colour of 5 digits", set(title2("colour"), "#12345"),
         ProjectProblem::kOutOfRange},
        {"a left past a million", set(title2("left"), 1000001), ProjectProblem::kOutOfRange},
        {"a top below minus a million", set(title2("top"), -1000001), ProjectProblem::kOutOfRange},
        {"a negative box width", set(title2("box_width"), -1), ProjectProblem::kOutOfRange},
        {"shown of text", set(title2("shown"), "yes"), ProjectProblem::kWrongType},
        {"no row_shown", remove(element(member("titles"), 1), "row_shown"),
         ProjectProblem::kMissingField},
        {"a start of one number", set(title2("start"), Json::Array{1}),
         ProjectProblem::kOutOfRange},
        {"a start of text", set(title2("start"), Json::Array{"a", 1}), ProjectProblem::kWrongType},
        {"a start past a million", set(title2("start"), Json::Array{1e7, 1}),
         ProjectProblem::kOutOfRange},
        {"an effect not in the list", set(title2("effect"), "blur"), ProjectProblem::kOutOfRange},
        {"an effect of a number", set(title2("effect"), 2), ProjectProblem::kWrongType},
        {"no record", remove(top, "record"), ProjectProblem::kMissingField},
        {"a record of an object", set(member("record"), Json::Object{}),
         ProjectProblem::kWrongType},
        {"an item of a number", set(element(member("record"), 1), 7), ProjectProblem::kWrongType},
        {"an item without a kind", remove(element(member("record"), 0), "kind"),
         ProjectProblem::kMissingField},
        {"an item of a kind not in the list", set(item(0, "kind"), "fill"),
         ProjectProblem::kOutOfRange},
        {"a stroke without points", remove(element(member("record"), 0), "points"),
         ProjectProblem::kMissingField},
        {"an odd number of point coordinates", set(item(0, "points"), Json::Array{1, 2, 3}),
         ProjectProblem::kOutOfRange},
        {"a point of text", set(element(item(0, "points"), 1), "40"), ProjectProblem::kWrongType},
        {"a point with a fraction", set(element(item(0, "points"), 1), 40.5),
         ProjectProblem::kWrongType},
        {"a point past a million", set(element(item(0, "points"), 2), 1000001),
         ProjectProblem::kOutOfRange},
        {"a band of no segment", set(item(0, "bands"), Json::Array{0}),
         ProjectProblem::kOutOfRange},
        {"a band past the points", set(item(0, "bands"), Json::Array{1, 2}),
         ProjectProblem::kOutOfRange},
        {"a band of a stroke without points",
         [](Json& t) { At(ItemAt(t, 0), "points") = Json::Array{}; }, ProjectProblem::kOutOfRange},
        {"bands of a number", set(item(0, "bands"), 1), ProjectProblem::kWrongType},
        {"no glow pen", remove(element(member("record"), 0), "glow"),
         ProjectProblem::kMissingField},
        {"a glow pen 32768 wide", [](Json& t) { At(At(ItemAt(t, 0), "glow"), "width") = 32768; },
         ProjectProblem::kOutOfRange},
        {"a core pen of mode 16", [](Json& t) { At(At(ItemAt(t, 0), "core"), "mode") = 16; },
         ProjectProblem::kOutOfRange},
        {"a core pen of a negative width",
         [](Json& t) { At(At(ItemAt(t, 0), "core"), "width") = -1; }, ProjectProblem::kOutOfRange},
        {"a pen colour named", [](Json& t) { At(At(ItemAt(t, 0), "glow"), "colour") = "white"; },
         ProjectProblem::kOutOfRange},
        {"segments not in fours", set(item(1, "segments"), Json::Array{1, 2, 3, 4, 5}),
         ProjectProblem::kOutOfRange},
        {"a colour short", set(item(1, "colours"), Json::Array{}), ProjectProblem::kOutOfRange},
        {"a colour over", set(item(1, "colours"), Json::Array{"#000000", "#000000"}),
         ProjectProblem::kOutOfRange},
        {"a segment colour of a number", set(item(1, "colours"), Json::Array{255}),
         ProjectProblem::kWrongType},
        {"a segment past a million", set(item(1, "segments"), Json::Array{-1000001, 0, 5, 5}),
         ProjectProblem::kOutOfRange},
        {"an area of three", set(item(2, "area"), Json::Array{0, 0, 5}),
         ProjectProblem::kOutOfRange},
        {"an area of a negative width", set(item(2, "area"), Json::Array{0, 0, -5, 5}),
         ProjectProblem::kOutOfRange},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh valid JSON, so only its own change is wrong.
        Json json = SmallJson();
        c.change(json);
        const PlacardJsonRead read = ReadPlacardJson(WriteJson(json));
        EXPECT_EQ(read.problem, c.problem) << c.name;
        EXPECT_TRUE(read.placard == Placard()) << c.name << ": nothing comes with a refusal";
    }
}

TEST(PlacardJson, RefusesTextThatIsNotJsonOrOverTheLimits) {
    // This is the full valid text, cut or extended to make two of the broken cases.
    const std::string small = PlacardJsonText(Small(), "background.png");
    const auto deep = [] {
        std::string s;
        // These are 65 unclosed arrays, refused as too deep before they are found unfinished.
        for (int i = 0; i < 65; ++i) s += "[";
        return s;
    };
    const struct Case {
        const char* name;
        std::string text;
        // Both codes are expected: the project-level problem and the parser's own code for the
        // text.
        ProjectProblem problem;
        JsonProblem json;
    } cases[] = {
        {"nothing", "", ProjectProblem::kNotJson, JsonProblem::kMalformed},
        {"cut off", small.substr(0, small.size() / 2), ProjectProblem::kNotJson,
         JsonProblem::kMalformed},
        {"something after it", small + "x", ProjectProblem::kNotJson,
         JsonProblem::kTrailingGarbage},
        {"a key twice", R"({"format":"marevisk-placard","format":"x"})", ProjectProblem::kNotJson,
         JsonProblem::kDuplicateKey},
        {"65 deep", deep(), ProjectProblem::kNotJson, JsonProblem::kTooDeep},
        {"a number not finite", R"({"format":1e999})", ProjectProblem::kNotJson,
         JsonProblem::kNumberOutOfRange},
        {"a title of more than 1 MiB",
         R"({"format":"marevisk-placard","x":")" + std::string((1 << 20) + 1, 'x') + "\"}",
         ProjectProblem::kTooLarge, JsonProblem::kStringTooLong},
        {"a text of more than 64 MiB", std::string(kMaxPlacardJsonBytes + 1, ' '),
         ProjectProblem::kTooLarge, JsonProblem::kDocumentTooLong},
    };
    for (const Case& c : cases) {
        const PlacardJsonRead read = ReadPlacardJson(c.text);
        // A string or a document over its limit becomes kTooLarge; every other parser code here
        // becomes kNotJson.
        EXPECT_EQ(read.problem, c.problem) << c.name;
        EXPECT_EQ(read.json_problem, c.json) << c.name;
    }
}

// What a later minor version may add is passed over; the values read are the same.
TEST(PlacardJson, ReadsLaterMinorVersionsAndPassesOverFieldsItDoesNotKnow) {
    const struct Case {
        const char* name;
        std::function<void(Json&)> change;
    } cases[] = {
        {"version 1.7", [](Json& t) { At(t, "version") = "1.7"; }},
        {"version 1.123456789", [](Json& t) { At(t, "version") = "1.123456789"; }},
        {"fields everywhere",
         [](Json& t) {
             // Unknown members at each level and on every item kind are passed over, even a null
             // "font" on a trace.
             At(t, "author") = "someone";
             At(At(t, "canvas"), "dpi") = 96;
             At(At(t, "background"), "note") = Json::Array{1, 2};
             At(At(t, "sheet"), "found_at") = Json::Object{{"x", 1}};
             At(TitleAt(t, 3), "shadow_colour") = "#000000";
             At(Font2(t), "family") = "cursive";
             At(ItemAt(t, 0), "pressure") = Json::Array{0.5, 0.7};
             At(At(ItemAt(t, 0), "glow"), "style") = "dashed";
             At(ItemAt(t, 1), "font") = nullptr;
             At(ItemAt(t, 2), "why") = "title 2 moved";
         }},
        {"fields first",
         [](Json& t) {
             // An unknown member placed before "format" is passed over too, so members are found
             // by name, not by place.
             t.object().insert(t.object().begin(), {"z", true});
         }},
    };
    for (const Case& c : cases) {
        Json json = SmallJson();
        c.change(json);
        const PlacardJsonRead read = ReadPlacardJson(WriteJson(json));
        ASSERT_EQ(read.problem, ProjectProblem::kNone) << c.name;
        // Each change leaves every value read just as the unchanged file gives it.
        EXPECT_TRUE(read.placard == WithoutPicture(Small())) << c.name;
    }
}

// Files before a title could fit the sheet (1.0), be written in columns or take the sheet's light
// (1.1) read as they were drawn when saved: level rows at their own size in flat colour; a
// title that has them says so.
TEST(PlacardJson, TitlesOfEarlierFilesKeepHowTheyWereDrawn) {
    const struct Case {
        const char* version;
        // A pointer to the flag that each case turns off and on.
        bool Title::*field;
        const char* name;
    } cases[] = {
        {"1.0", &Title::fit, "fit"},
        {"1.1", &Title::vertical, "vertical"},
        {"1.1", &Title::light, "light"},
    };
    // Each flag is tried both ways; the off case takes the form of an earlier file without the
    // member.
    for (const Case& c : cases)
        for (const bool on : {false, true}) {
            Placard small = WithoutPicture(Small());
            small.title(2).*c.field = on;
            // The entry is empty because this placard has no picture.
            Json json = ParseJson(PlacardJsonText(small, "")).value;
            // With the flag off, the text claims the version before the flag existed and drops the
            // member; such a file must read as off. With the flag on, the text stays at the
            // current version.
            if (!on) {
                At(json, "version") = c.version;
                Remove(TitleAt(json, 2), c.name);
            }
            const PlacardJsonRead read = ReadPlacardJson(WriteJson(json));
            ASSERT_EQ(read.problem, ProjectProblem::kNone) << c.name << on;
            EXPECT_EQ(read.placard.title(2).*c.field, on) << c.name;
            // Apart from the flag, the whole placard reads back as it was written.
            EXPECT_TRUE(read.placard == small) << c.name << on;
        }
}

// A stroke of `points` points (all at one place) and `bands` bands, as text.
std::string StrokeText(std::size_t points, std::size_t bands) {
    std::string s = R"({"kind":"stroke","points":[)";
    // Every point is "0,0", so the text holds two numbers per point and one per band.
    for (std::size_t i = 0; i < points; ++i) s += i ? ",0,0" : "0,0";
    s += R"(],"bands":[)";
    for (std::size_t i = 0; i < bands; ++i) s += i ? ",1" : "1";
    return s + R"(],"glow":{"width":5,"mode":2,"colour":"#00ffff"},)"
               R"("core":{"width":0,"mode":12,"colour":"#ffffff"}})";
}

std::string RestoresText(std::size_t n, const std::string& first) {
    std::string s = first;
    // The first item plus n restores makes n + 1 items.
    for (std::size_t i = 0; i < n; ++i) s += R"(,{"kind":"restore","area":[0,0,1,1]})";
    return s;
}

// The small placard with `items` (a list's contents, as text) for its record.
std::string WithRecord(const std::string& items) {
    std::string text = PlacardJsonText(WithoutPicture(Small()), "");
    // The record is the last member, so cutting after its opening bracket and closing both the
    // array and the object puts the given items in its place.
    const std::size_t record = text.find(R"("record":[)") + std::string(R"("record":[)").size();
    return text.substr(0, record) + items + "]}";
}

// The record's counts are checked over the whole record before a first item is made; at the
// limits it is read.
TEST(PlacardJson, RefusesARecordOverItsLimitsBeforeMakingAnything) {
    // A one-pixel restore, small enough to repeat many times.
    const std::string restore = R"({"kind":"restore","area":[0,0,1,1]})";
    // This stroke's points are text, which would be refused if it were read. A count error behind
    // it therefore shows that counting comes first.
    const std::string broken = R"({"kind":"stroke","points":"every one"})";
    const struct Case {
        const char* name;
        std::string items;
        ProjectProblem problem;
    } cases[] = {
        {"4,000,000 numbers", StrokeText(2'000'000, 0), ProjectProblem::kNone},
        {"4,000,001 numbers", StrokeText(2'000'000, 1), ProjectProblem::kTooMuchDrawing},
        {"more numbers, and an item that is not one, first",
         broken + "," + StrokeText(2'000'001, 0), ProjectProblem::kTooMuchDrawing},
        {"50,000 items", RestoresText(kMaxRecordItems - 1, restore), ProjectProblem::kNone},
        {"50,001 items", RestoresText(kMaxRecordItems, restore), ProjectProblem::kTooMuchDrawing},
        {"50,001 items, the first not one", RestoresText(kMaxRecordItems, broken),
         ProjectProblem::kTooMuchDrawing},
    };
    for (const Case& c : cases) {
        // 2,000,000 points are 4,000,000 numbers, the limit, and one band makes one more, so bands
        // count with points. kMaxRecordItems - 1 restores after a first item make exactly
        // kMaxRecordItems items.
        EXPECT_EQ(ReadPlacardJson(WithRecord(c.items)).problem, c.problem) << c.name;
    }
}

// The canvas a record replays to: its lines over white, restores painting white again.
Image Replayed(const DrawRecord& record) {
    const Argb white = MakeArgb(255, 255, 255);
    // A white canvas the size the record was made for.
    Image image(record.canvas().width, record.canvas().height, white);
    const auto line = [&](const Pen& pen, long long x1, long long y1, long long x2, long long y2) {
        DrawLine(image, pen, x1, y1, x2, y2);
    };
    // Items replay in record order, so a later restore paints over what earlier items drew.
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto& what = record[i].what;
        if (const auto* s = std::get_if<StrokeItem>(&what)) {
            // The glow is drawn only on banded segments, band k joining points k-1 and k; the core
            // then runs over every segment.
            s->bands.forEach([&](std::uint32_t k) {
                line(s->glow, s->points[k - 1].x, s->points[k - 1].y, s->points[k].x,
                     s->points[k].y);
            });
            for (std::size_t k = 1; k < s->points.size(); ++k)
                line(s->core, s->points[k - 1].x, s->points[k - 1].y, s->points[k].x,
                     s->points[k].y);
        } else if (const auto* t = std::get_if<TraceItem>(&what)) {
            t->segments.forEach([&](const TraceSegment& g) {
                // Each trace segment is drawn as a one-pixel copy-pen line in its own colour.
                line(Pen{0, kModeCopyPen, g.colour}, g.x1, g.y1, g.x2, g.y2);
            });
        } else {
            // A restore paints its area white, the canvas colour of this replay.
            image.fill(std::get<RestoreItem>(what).area, white);
        }
    }
    return image;
}

// A restore made over part of a stroke goes when a later restore takes the whole stroke away (it
// would restore what is already there), so a record always reads back as it was.
TEST(PlacardJson, ARestoreLeftOverNothingIsForgottenAndTheRecordReadsBackAsItWas) {
    // Starts from an empty record of the canvas size instead of the small placard's record.
    Placard p = WithoutPicture(Small());
    p.record = DrawRecord(288, 416);
    p.record.extendStroke({{50, 50}, {100, 60}}, GlowPen(0), CorePen(0));
    // The first restore covers only the stroke's start. The second covers the whole stroke and the
    // first restore with it, while the trace at y 300 lies below it.
    p.record.addRestore({30, 30, 50, 100});
    p.record.addTrace({{10, 300, 60, 300, Colour(0x00ff00)}});
    p.record.addRestore({0, 0, 150, 150});
    // The stroke and the restore over part of it are both gone, leaving only the trace.
    ASSERT_EQ(p.record.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<TraceItem>(p.record[0].what));

    // Written without a picture entry and read straight back.
    const PlacardJsonRead read = ReadPlacardJson(PlacardJsonText(p, ""));
    ASSERT_EQ(read.problem, ProjectProblem::kNone);
    EXPECT_TRUE(read.placard.record == p.record);
    // Replaying both records gives the same pixels, so reading back changed nothing visible.
    EXPECT_EQ(Replayed(read.placard.record).pixels, Replayed(p.record).pixels);
}

}  // namespace
}  // namespace marevisk
