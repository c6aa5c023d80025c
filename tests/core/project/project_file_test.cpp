// Project files: every kind of placard comes back from its project as it was written, its
// picture's bytes untouched; the file starts with its stored mimetype; and every kind of damaged,
// hostile or foreign zip is refused with its code, before anything large is read.
#include "core/project/project_file.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "tests/fixtures/zip_maker.h"

namespace marevisk {
namespace {

using namespace std::string_literals;

constexpr int kW = 288, kH = 416;
const std::string kThumbnail = "\x89PNG\r\n\x1a\n thumbnail"s;

// Every byte value, and what a zip's own headers look like, to show the bytes are kept as given.
std::string PictureBytes() {
    std::string bytes = "\xff\xd8\xff\xe0 PK\x03\x04 PK\x05\x06 "s;
    for (int i = 0; i < 4096; ++i) bytes += char(i * 7 % 256);
    return bytes;
}

std::shared_ptr<const BackgroundPicture> Picture(bool base_photo) {
    auto picture = std::make_shared<BackgroundPicture>();
    picture->bytes = std::make_shared<const std::string>(PictureBytes());
    if (base_photo) picture->sharp = std::make_shared<const std::string>("the sharper twin");
    picture->base_photo = base_photo;
    picture->place = {0, 40, kW, 336};
    return picture;
}

// The titles as the form places them, not yet edited, on an empty canvas.
Placard Form() {
    Placard p;
    p.canvas_width = kW, p.canvas_height = kH;
    p.canvas_colour = MakeArgb(0xf0, 0xf0, 0xf0);
    p.record = DrawRecord(kW, kH);
    // For each title k, counted from 1, the position, box size and visibility come from
    // kFormTitles[k - 1], with a CJK placeholder numbered k. Shown and row_shown start equal, and
    // edited keeps its default, so the round trip also covers placeholders that were never
    // touched.
    for (int k = 1; k <= kTitleCount; ++k) {
        Title& t = p.title(k);
        const FormTitle& form = kFormTitles[k - 1];
        t.text = "自定义标题" + std::to_string(k);
        t.font = FormTitleFont();
        t.left = form.left, t.top = form.top;
        t.box_width = form.width, t.box_height = form.height;
        t.shown = t.row_shown = form.shown;
    }
    return p;
}

// Every corner uses fractions of a power of two (.25, .125, .5, .0625), which are exact in binary.
// An exact comparison after the JSON round trip therefore checks that the writer keeps every
// digit.
const Quad kSheet{{{40.25, 60.125}, {248, 70.5}, {240.75, 330}, {48, 340.0625}}};

Placard WithSheet(Placard p, SheetSource source) {
    p.sheet = kSheet;
    p.sheet_source = source;
    return p;
}

Placard EveryTitle(Placard p) {
    // There is one text per title: an empty one, CJK with a newline and a tab, JSON's own quote
    // and backslash plus control bytes that must be escaped, and a character outside the Basic
    // Multilingual Plane.
    const char* texts[] = {"", "Sale!", "多行\n文字\t", "\"quotes\" \\ and \x01\x1f controls",
                           "\U0001F600 emoji"};
    for (int k = 1; k <= kTitleCount; ++k) {
        p.title(k).text = texts[k - 1];
        // Only title 5 stays unedited. Each colour is 0x102030 times k, so k = 3 gives 0x306090
        // and no two titles share a colour.
        p.title(k).edited = k != 5;
        p.title(k).colour = Colour(0x102030u * unsigned(k));
    }
    // Title 1 sits at the position limit on both axes, negative on x and positive on y, so the
    // reader must accept both ends of the range.
    p.title(1).left = -kTitlePositionLimit, p.title(1).top = kTitlePositionLimit;
    // Title 4 gets the opposite pairing, its row shown whatever the form gave, and title 5 has
    // both flags set.
    p.title(2).shown = false;  // hidden, its row shown
    p.title(4).row_shown = true;
    p.title(5).shown = p.title(5).row_shown = true;
    return p;
}

Placard EveryEffect(Placard p) {
    const TextEffect effects[] = {TextEffect::kNone, TextEffect::kOutline, TextEffect::kShadow,
                                  TextEffect::kEmboss, TextEffect::kOutline};
    // Outline is given to both title 2 and title 5, so two titles sharing one effect are also
    // covered.
    for (int k = 1; k <= kTitleCount; ++k) p.title(k).effect = effects[k - 1];
    return p;
}

Placard EveryFontField(Placard p) {
    // One LogFont is reused across titles, so each later title keeps the fields not reassigned.
    // Title 2 keeps title 1's width 12, weight 400, italic, underline and strike-out, and title 3
    // keeps title 2's face name.
    LogFont f;
    f.height = -72, f.width = 12, f.escapement = 450, f.orientation = 450, f.weight = 400;
    f.italic = f.underline = f.strike_out = 1;
    f.char_set = 134, f.out_precision = 3, f.clip_precision = 2, f.quality = 5;
    f.pitch_and_family = 49;
    f.face_name = kFallbackFace;
    p.title(1).font = f;
    // Title 2 has a zero height and a negative escapement and orientation of -900.
    f.height = 0, f.escapement = f.orientation = -900, f.face_name = "Noto Sans CJK SC";
    p.title(2).font = f;
    // Title 3 sits at the far ends of the ranges: the largest height written as a negative, the
    // largest angle, weight 1000 and 255 in its byte fields.
    f.height = -kMaxFontHeight, f.escapement = f.orientation = kMaxFontAngle;
    f.weight = 1000, f.italic = f.char_set = f.pitch_and_family = 255;
    p.title(3).font = f;
    // Title 4 changes only its height, to a positive 40, on the form's font, and title 5 keeps the
    // form's font as it is.
    p.title(4).font.height = 40;
    return p;
}

Placard OnTheSheet(Placard p) {
    p = WithSheet(std::move(p), SheetSource::kHandles);
    p.title(1).on_sheet = p.title(3).on_sheet = true;
    p.title(1).start = {100.3, 150.7};
    // 61.0 / 3 has no exact binary form and 1e-3 is small, so these start points check that
    // doubles survive the text round trip without rounding.
    p.title(3).start = {61.0 / 3, 1e-3};
    // Only title 1's whole-number position moves, to sit beside its fractional start point.
    p.title(1).left = 100, p.title(1).top = 151;
    return p;
}

// A long scribble with the button pressed again now and then, pens of several widths.
Placard LongStrokes(Placard p) {
    // A fixed seed makes the scribble the same on every run, so a failing case can be repeated.
    std::mt19937 random(4);
    // There are three pens, 0, 3 and 12 wide, and each scribble begins its own list at (140, 200).
    for (const int width : {0, 3, 12}) {
        SharedList<StrokePoint> points{{140, 200}};
        for (int i = 0; i < 2500; ++i) {
            const StrokePoint last = points.back();
            // random() % 21 gives 0 to 20, so each step moves x and y by -10 to +10. Over 2500
            // steps the path wanders freely and can leave the canvas.
            points.push_back({last.x + int(random() % 21) - 10, last.y + int(random() % 21) - 10});
            // About one step in twenty skips the extension while its point stays in the list, so
            // the next call is handed two or more new points at once.
            if (random() % 20 != 0) p = ExtendStroke(std::move(p), points, width);  // else a press
        }
    }
    return p;
}

// Strokes, traces and restores one after another: a stroke going on after a trace, a restore
// under part of it, traces reaching off the canvas.
Placard Interleaved(Placard p) {
    SharedList<StrokePoint> points{{30, 40}, {60, 50}};
    p = ExtendStroke(std::move(p), points, 0);
    SharedList<TraceSegment, 256> trace;
    // The 300 segments run x from -20 to 279, so the first twenty start left of the canvas, while
    // y takes seven values from 300 to 306. Each colour adds i to pure blue.
    for (int i = 0; i < 300; ++i)
        trace.push_back({i - 20, 300 + i % 7, i - 15, 305, Colour(0x0000ffu + unsigned(i))});
    p = AddTrace(std::move(p), trace);
    // The same list grows by a third point, so the stroke goes on after the trace between them.
    points.push_back({90, 40});
    p = ExtendStroke(std::move(p), points, 0);
    // The restore's rectangle starts at x 70, between the stroke's points at 60 and 90, so it lies
    // under only part of the stroke.
    p = RestoreBackground(std::move(p), {70, 0, 100, 100});
    // This trace reaches up to y -50, above the canvas.
    p = AddTrace(std::move(p), {{200, -50, 250, 50, Colour(0x00ff00)}});
    // This stroke is 3 wide and runs from x -40 to 300, past both sides of the 288-wide canvas.
    p = ExtendStroke(std::move(p), {{-40, 400}, {300, 380}}, 3);
    return p;
}

Placard WithPicture(Placard p, bool base_photo) {
    p.picture = Picture(base_photo);
    return p;
}

// The canvas gets its own size and colour and a fresh record sized to it, plus one stroke 40 wide
// from corner to corner. The titles keep the 288 x 416 form layout.
Placard OtherCanvas() {
    Placard p = Form();
    p.canvas_width = 1024, p.canvas_height = 768;
    p.canvas_colour = MakeArgb(0x12, 0x34, 0x56);
    p.record = DrawRecord(1024, 768);
    p = ExtendStroke(std::move(p), {{0, 0}, {1023, 767}}, 40);
    return p;
}

// A read placard never carries its picture, because the bytes come back apart in ProjectRead.
// Comparisons are therefore made against the placard with its picture removed.
Placard WithoutPicture(Placard p) {
    p.picture = nullptr;
    return p;
}

TEST(ProjectFile, EveryPlacardComesBackAsItWasWritten) {
    // Each case gives a placard, the extension handed to the writer and the background kind the
    // reader should report. The uppercase "PNG" case checks that the entry name keeps the
    // extension as given, background.PNG.
    const struct Case {
        const char* name;
        Placard placard;
        std::string ext;
        BackgroundKind background;
    } cases[] = {
        {"the form at start: placeholders, no picture, no sheet", Form(), "",
         BackgroundKind::kNone},
        {"titles of every kind", EveryTitle(Form()), "", BackgroundKind::kNone},
        {"every effect", EveryEffect(Form()), "", BackgroundKind::kNone},
        {"fonts of every field, with escapement", EveryFontField(Form()), "",
         BackgroundKind::kNone},
        {"titles on the sheet", OnTheSheet(Form()), "", BackgroundKind::kNone},
        {"long strokes with presses mid-stroke", LongStrokes(Form()), "", BackgroundKind::kNone},
        {"strokes, traces and restores", Interleaved(Form()), "", BackgroundKind::kNone},
        {"the base photograph and its sheet",
         WithSheet(WithPicture(Form(), true), SheetSource::kBasePhoto), "jpg",
         BackgroundKind::kBasePhoto},
        {"a picture of the user's, its sheet found",
         WithSheet(WithPicture(Form(), false), SheetSource::kFound), "jpg",
         BackgroundKind::kPicture},
        {"a picture of the user's, a sheet set by hand",
         WithSheet(WithPicture(Form(), false), SheetSource::kHandles), "webp",
         BackgroundKind::kPicture},
        {"a picture of the user's, no sheet", WithPicture(Form(), false), "png",
         BackgroundKind::kPicture},
        {"another canvas", OtherCanvas(), "", BackgroundKind::kNone},
        {"everything at once",
         Interleaved(LongStrokes(
             OnTheSheet(EveryFontField(EveryEffect(EveryTitle(WithPicture(Form(), false))))))),
         "PNG", BackgroundKind::kPicture},
    };
    for (const Case& c : cases) {
        // Every case must be written, since an empty result means the writer refused.
        const std::string bytes = WriteProject(c.placard, c.ext, kThumbnail);
        ASSERT_FALSE(bytes.empty()) << c.name;
        const ProjectRead read = ReadProject(bytes);
        ASSERT_EQ(read.problem, ProjectProblem::kNone) << c.name;
        EXPECT_TRUE(read.placard == WithoutPicture(c.placard)) << c.name;
        EXPECT_EQ(read.placard.picture, nullptr) << c.name;
        // The record's bounds are compared item by item as well, so a mismatch names the item that
        // differs.
        ASSERT_EQ(read.placard.record.size(), c.placard.record.size()) << c.name;
        for (std::size_t i = 0; i < c.placard.record.size(); ++i)
            EXPECT_EQ(read.placard.record[i].bounds, c.placard.record[i].bounds)
                << c.name << ", item " << i;
        EXPECT_EQ(read.background, c.background) << c.name;
        // Only a user's picture brings back bytes and an entry name. A base photograph is reported
        // by its kind alone, with empty bytes and name.
        if (c.background == BackgroundKind::kPicture) {
            EXPECT_TRUE(read.background_bytes == *c.placard.picture->bytes) << c.name;
            EXPECT_EQ(read.background_name, "background." + c.ext) << c.name;
        } else {
            EXPECT_EQ(read.background_bytes, "") << c.name;
            EXPECT_EQ(read.background_name, "") << c.name;
        }
    }
}

// This reads little-endian numbers, as zip stores them: bytes 50 4b 05 06 make 0x06054b50, the
// directory end's signature checked in Headers.
std::uint32_t U16(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t U32(const std::string& b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
// The write-back helpers store the low byte first, mirroring U16 and U32, so a patched field reads
// back as the value given.
void SetU16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = char(v & 0xff), b[at + 1] = char(v >> 8 & 0xff);
}
void SetU32(std::string& b, std::size_t at, std::uint32_t v) {
    SetU16(b, at, v & 0xffff), SetU16(b, at + 2, v >> 16);
}

// The entries of a zip as its central directory lists them (no comment, no zip64).
struct Header {
    std::string name;
    // Offsets are counted from the file's first byte, so they can be used directly with U16, U32
    // and the Set helpers.
    std::size_t central, local;  // offsets of its directory record and its local header
};
std::vector<Header> Headers(const std::string& zip) {
    // With no archive comment, the end record is the file's last 22 bytes: its entry count sits at
    // 10 and the directory's offset at 16.
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(U32(zip, end), 0x06054b50u) << "the zip ends with its directory's end";
    std::vector<Header> out;
    std::size_t at = U32(zip, end + 16);
    for (std::uint32_t i = 0; i < U16(zip, end + 10); ++i) {
        const std::size_t name = U16(zip, at + 28);
        out.push_back({zip.substr(at + 46, name), at, U32(zip, at + 42)});
        // Each directory record is 46 bytes plus its name, extra and comment, whose lengths sit at
        // 28, 30 and 32. The local header's offset is at 42.
        at += 46 + name + U16(zip, at + 30) + U16(zip, at + 32);
    }
    return out;
}
Header Find(const std::string& zip, const std::string& name) {
    for (const Header& h : Headers(zip))
        if (h.name == name) return h;
    // On a miss, the failure is recorded and a zero Header is returned, so callers go on with
    // offsets of 0 instead of stopping.
    ADD_FAILURE() << "no entry " << name;
    return {};
}
// Where entry `name`'s data starts.
std::size_t DataOf(const std::string& zip, const std::string& name) {
    const std::size_t local = Find(zip, name).local;
    // A local header is 30 fixed bytes followed by its name and extra field, whose lengths sit at
    // 26 and 28.
    return local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
}

// The same field of an entry's directory record and local header, as both give it.
enum Field : std::size_t { kFlags = 8, kMethod = 10, kCrc = 16, kSize = 24 };
std::string Patched(std::string zip, const std::string& name, Field field, std::uint32_t value) {
    const Header h = Find(zip, name);
    // Each Field value is the offset in the directory record. The local copy sits 2 bytes earlier,
    // so kSize, which is 24 there, is 22 locally: in both places the uncompressed size.
    const std::size_t local_offset = field - 2;  // the local header lacks "version made by"
    // Flags and method are 2 bytes wide, while CRC and size are 4. Both copies are changed, so the
    // reader sees the same value whichever copy it trusts.
    if (field == kFlags || field == kMethod) {
        SetU16(zip, h.central + field, value);
        SetU16(zip, h.local + local_offset, value);
    } else {
        SetU32(zip, h.central + field, value);
        SetU32(zip, h.local + local_offset, value);
    }
    return zip;
}

using Entry = testing::ZipEntry;
using testing::Zip;

// This is the exact entry a writer puts first; the refusal cases change its name, data, place or
// compression.
const Entry kMime{"mimetype", std::string(kProjectMimeType)};

std::string PlacardJson() {
    // The writer's own JSON for the interleaved placard without a picture is the base for
    // JsonWith. Its background is {"kind":"none"}, which the missing-background cases replace.
    return PlacardJsonText(WithoutPicture(Interleaved(Form())), "");
}

// A project of `json` for its placard.json and `more` entries after it.
std::string ProjectOf(const std::string& json, const std::vector<Entry>& more = {}) {
    // The mimetype comes first and stored, placard.json is deflated (the third field set), and any
    // extras follow, with the thumbnail last.
    std::vector<Entry> entries{kMime, {"placard.json", json, true}};
    entries.insert(entries.end(), more.begin(), more.end());
    entries.push_back({"thumbnail.png", kThumbnail});
    return Zip(entries);
}

// The placard's JSON with one text replaced.
std::string JsonWith(const std::string& from, const std::string& to) {
    std::string json = PlacardJson();
    // Only the first match is replaced, so a text found in several titles changes in one place.
    const std::size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return json.replace(at, from.size(), to);
}

// The mimetype entry is the first thing in the file, stored: its name and type are the bytes
// from 30 on. Then placard.json (deflated), the picture and the thumbnail, stored as given.
TEST(ProjectFile, StartsWithItsStoredMimeType) {
    const std::string bytes = WriteProject(WithPicture(Form(), false), "jpg", kThumbnail);
    // 68 bytes is a 30-byte local header, the 8-byte name and the 30-byte type.
    ASSERT_GT(bytes.size(), 68u);
    EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
    // The method at offset 8 must be 0, meaning stored. Bit 3 of the flags at 6 would instead put
    // the sizes in a descriptor after the data.
    EXPECT_EQ(U16(bytes, 8), 0u) << "stored";
    EXPECT_EQ(U16(bytes, 6) & 8u, 0u) << "sizes in the header, no data descriptor";
    // The compressed and uncompressed sizes must both be 30, the type's length, and the name's
    // length is 8.
    EXPECT_EQ(U32(bytes, 18), 30u);
    EXPECT_EQ(U32(bytes, 22), 30u);
    EXPECT_EQ(U16(bytes, 26), 8u);
    EXPECT_EQ(U16(bytes, 28), 0u) << "no extra field before the type";
    // The type therefore always starts at byte 38, where a reader looking only at the file's start
    // can find it.
    EXPECT_EQ(bytes.substr(30, 38), "mimetypeapplication/x-marevisk-project");

    const std::vector<Header> headers = Headers(bytes);
    // There are four entries in the writer's order, and only placard.json is deflated.
    ASSERT_EQ(headers.size(), 4u);
    const struct {
        const char* name;
        std::uint32_t method;
    } expected[] = {
        {"mimetype", ZIP_CM_STORE},
        {"placard.json", ZIP_CM_DEFLATE},
        {"background.jpg", ZIP_CM_STORE},
        {"thumbnail.png", ZIP_CM_STORE},
    };
    for (std::size_t i = 0; i < headers.size(); ++i) {
        EXPECT_EQ(headers[i].name, expected[i].name);
        EXPECT_EQ(U16(bytes, headers[i].central + kMethod), expected[i].method) << expected[i].name;
    }
    // The first local header sits at offset 0, so nothing comes before the mimetype.
    EXPECT_EQ(headers[0].local, 0u);
    const std::string picture = PictureBytes();
    // The stored data is compared in place, so any change in the picture's or thumbnail's bytes
    // shows.
    EXPECT_TRUE(bytes.compare(DataOf(bytes, "background.jpg"), picture.size(), picture) == 0);
    EXPECT_TRUE(bytes.compare(DataOf(bytes, "thumbnail.png"), kThumbnail.size(), kThumbnail) == 0);
}

TEST(ProjectFile, RefusesWhatItCouldNotRead) {
    const std::string good =
        WriteProject(WithPicture(Interleaved(Form()), false), "png", kThumbnail);
    // The unchanged file reads cleanly, so each refusal below comes from its one change.
    ASSERT_EQ(ReadProject(good).problem, ProjectProblem::kNone);
    // These data offsets let the flips land inside placard.json's deflated data and the picture's
    // stored data rather than in a header.
    const std::size_t json_data = DataOf(good, "placard.json");
    const std::size_t picture_data = DataOf(good, "background.png");
    const auto flipped = [&](std::size_t at) {
        std::string b = good;
        // XOR with 0x40 flips one bit, so the byte always changes.
        b[at] = char(b[at] ^ 0x40);
        return b;
    };
    const std::string json = PlacardJson();
    // kMaxProjectEntries - 2 notes plus mimetype, placard.json and the thumbnail make
    // kMaxProjectEntries + 1.
    std::vector<Entry> too_many;  // with mimetype, placard.json and the thumbnail, one too many
    for (std::size_t i = 0; i + 2 < kMaxProjectEntries; ++i)
        too_many.push_back({"notes/" + std::to_string(i), "x"});

    const struct Case {
        // The sized cases use 3u << 30 (3 GiB) and 300u << 20, both within 32 bits. The 17 MiB
        // thumbnail deflates small but declares its full size, and each wrong-size case is the
        // true size plus or minus one.
        std::string name;
        std::string bytes;
        // "A zip of nothing" is a bare 22-byte end record with no entries: a zip, but no project,
        // so it fails differently from text or a PNG.
        ProjectProblem problem;
        // The JSON problem is checked too, and only the case that is not JSON sets kMalformed.
        JsonProblem json = JsonProblem::kNone;
    } cases[] = {
        {"nothing", "", ProjectProblem::kNotAZip},
        {"text", "placard: Sale!", ProjectProblem::kNotAZip},
        {"a PNG", kThumbnail, ProjectProblem::kNotAZip},
        {"cut to its first 4 bytes", good.substr(0, 4), ProjectProblem::kDamaged},
        {"cut to 40 bytes", good.substr(0, 40), ProjectProblem::kDamaged},
        {"cut to 300 bytes", good.substr(0, 300), ProjectProblem::kDamaged},
        {"cut in half", good.substr(0, good.size() / 2), ProjectProblem::kDamaged},
        {"cut before its directory's end", good.substr(0, good.size() - 22),
         ProjectProblem::kDamaged},
        {"short of its last byte", good.substr(0, good.size() - 1), ProjectProblem::kDamaged},
        {"a byte of placard.json changed", flipped(json_data + 10), ProjectProblem::kDamaged},
        {"a byte of the picture changed", flipped(picture_data + 100), ProjectProblem::kDamaged},
        {"the picture's CRC changed", Patched(good, "background.png", kCrc, 0x12345678),
         ProjectProblem::kDamaged},
        {"mimetype's CRC changed", Patched(good, "mimetype", kCrc, 0), ProjectProblem::kDamaged},
        {"placard.json declaring 3 GiB", Patched(good, "placard.json", kSize, 3u << 30),
         ProjectProblem::kEntryTooLarge},
        {"the picture declaring 300 MiB", Patched(good, "background.png", kSize, 300u << 20),
         ProjectProblem::kEntryTooLarge},
        {"a thumbnail of 17 MiB of zeros, deflated",
         Zip({kMime,
              {"placard.json", json, true},
              {"thumbnail.png", std::string(17 << 20, 0), true}}),
         ProjectProblem::kEntryTooLarge},
        {"placard.json declaring more than it holds",
         Patched(good, "placard.json", kSize,
                 U32(good, Find(good, "placard.json").central + kSize) + 1),
         ProjectProblem::kWrongSize},
        {"placard.json declaring less than it holds",
         Patched(good, "placard.json", kSize,
                 U32(good, Find(good, "placard.json").central + kSize) - 1),
         ProjectProblem::kWrongSize},
        {"placard.json encrypted", Patched(good, "placard.json", kFlags, 1),
         ProjectProblem::kUnsupported},
        {"placard.json imploded, as old zip tools did", Patched(good, "placard.json", kMethod, 6),
         ProjectProblem::kUnsupported},
        {"an entry out of the folder", ProjectOf(json, {{"../evil.txt", "x"}}),
         ProjectProblem::kUnsafeName},
        {"an entry further out", ProjectOf(json, {{"notes/../../evil.txt", "x"}}),
         ProjectProblem::kUnsafeName},
        {"an entry out, the Windows way", ProjectOf(json, {{"notes\\..\\..\\evil.txt", "x"}}),
         ProjectProblem::kUnsafeName},
        {"an entry named \"..\"", ProjectOf(json, {{"..", "x"}}), ProjectProblem::kUnsafeName},
        {"an absolute entry", ProjectOf(json, {{"/etc/evil", "x"}}), ProjectProblem::kUnsafeName},
        {"an absolute entry, the Windows way", ProjectOf(json, {{"\\evil", "x"}}),
         ProjectProblem::kUnsafeName},
        {"an entry on a drive", ProjectOf(json, {{"C:evil", "x"}}), ProjectProblem::kUnsafeName},
        {"an entry at a drive's root", ProjectOf(json, {{"c:/evil", "x"}}),
         ProjectProblem::kUnsafeName},
        {"more entries than it takes", ProjectOf(json, too_many), ProjectProblem::kTooManyEntries},
        {"a zip of nothing", "PK\x05\x06"s + std::string(18, '\0'), ProjectProblem::kNotAProject},
        {"no mimetype", Zip({{"placard.json", json, true}}), ProjectProblem::kNotAProject},
        {"the mimetype second", Zip({{"placard.json", json, true}, kMime}),
         ProjectProblem::kNotAProject},
        {"the mimetype deflated", Zip({{"mimetype", kMime.data, true}, {"placard.json", json}}),
         ProjectProblem::kNotAProject},
        {"another type", Zip({{"mimetype", "application/zip"}, {"placard.json", json}}),
         ProjectProblem::kNotAProject},
        {"the type and a new line", Zip({{"mimetype", kMime.data + "\n"}, {"placard.json", json}}),
         ProjectProblem::kNotAProject},
        {"the type cut short",
         Zip({{"mimetype", kMime.data.substr(0, 29)}, {"placard.json", json}}),
         ProjectProblem::kNotAProject},
        {"a mimetype entry named otherwise",
         Zip({{"mimetypf", kMime.data}, {"placard.json", json}}), ProjectProblem::kNotAProject},
        {"no placard.json", Zip({kMime, {"thumbnail.png", kThumbnail}}),
         ProjectProblem::kNoPlacard},
        {"a placard.json in a folder", Zip({kMime, {"old/placard.json", json}}),
         ProjectProblem::kNoPlacard},
        {"no background entry",
         ProjectOf(
             JsonWith(R"({"kind":"none"})", R"({"kind":"picture","entry":"background.png"})")),
         ProjectProblem::kNoBackground},
        {"a background entry of another extension",
         ProjectOf(JsonWith(R"({"kind":"none"})", R"({"kind":"picture","entry":"background.png"})"),
                   {{"background.jpg", "jpeg"}}),
         ProjectProblem::kNoBackground},
        {"placard.json not JSON", ProjectOf("{\"format\":"), ProjectProblem::kNotJson,
         JsonProblem::kMalformed},
        {"placard.json not a placard", ProjectOf("[]"), ProjectProblem::kNotAPlacard},
        {"a canvas width of text", ProjectOf(JsonWith(R"("width":288)", R"("width":"288")")),
         ProjectProblem::kWrongType},
        {"a shown of a number", ProjectOf(JsonWith(R"("shown":true)", R"("shown":1)")),
         ProjectProblem::kWrongType},
        {"no sheet", ProjectOf(JsonWith(R"("sheet":{"source":"none","corners":null},)", "")),
         ProjectProblem::kMissingField},
        {"9 titles", ProjectOf(JsonWith(R"("titles":[)", R"("titles":[{},{},{},{},)")),
         ProjectProblem::kOutOfRange},
        {"6 titles", ProjectOf(JsonWith(R"("titles":[)", R"("titles":[{},)")),
         ProjectProblem::kOutOfRange},
        {"a font height of -5000", ProjectOf(JsonWith(R"("height":-16)", R"("height":-5000)")),
         ProjectProblem::kOutOfRange},
        {"version 99", ProjectOf(JsonWith(R"("version":"1.2")", R"("version":"99.0")")),
         ProjectProblem::kNewerVersion},
        {"4,000,001 numbers in the record",
         ProjectOf(JsonWith(R"("record":[)", R"("record":[{"kind":"stroke","bands":[],"points":[)" +
                                                 [] {
                                                     // Starting with "0" and adding ",0" four million
                                                     // times gives 4,000,001 numbers.
                                                     std::string s = "0";
                                                     for (int i = 0; i < 4'000'000; ++i) s += ",0";
                                                     return s;
                                                 }() +
                                                 "]},")),
         ProjectProblem::kTooMuchDrawing},
    };
    for (const Case& c : cases) {
        const ProjectRead read = ReadProject(c.bytes);
        EXPECT_EQ(read.problem, c.problem) << c.name;
        EXPECT_EQ(read.json_problem, c.json) << c.name;
        // A refusal leaves the placard at its default and brings no background bytes.
        EXPECT_TRUE(read.placard == Placard()) << c.name << ": nothing comes with a refusal";
        EXPECT_EQ(read.background_bytes, "") << c.name;
    }
}

// What the reader passes over: fields and entries it does not know, entries it never reads
// however large they say they are, names that only look like a way out.
TEST(ProjectFile, ReadsWhatALaterMinorVersionMayAdd) {
    const std::string json = PlacardJson();
    std::vector<Entry> many;
    // kMaxProjectEntries - 3 notes plus the three fixed entries is exactly the limit, one fewer
    // than the refusal.
    for (int i = 0; i < int(kMaxProjectEntries) - 3; ++i)
        many.push_back({"notes/" + std::to_string(i), "x"});
    // The reader never opens notes.txt, so its size, patched to 3 GiB below, must not matter.
    const std::string with_notes = ProjectOf(json, {{"notes.txt", "notes"}});
    const struct Case {
        const char* name;
        // The cases cover version 1.3 with an unknown field (a minor step from 1.2, where 99.0 is
        // refused) and names holding ".." but no part equal to "..". A missing thumbnail and a
        // stored placard.json are accepted too.
        std::string bytes;
    } cases[] = {
        {"fields it does not know",
         ProjectOf(JsonWith(R"("version":"1.2")", R"("version":"1.3","layers":[{"a":1}])"))},
        {"as many entries as it takes", ProjectOf(json, many)},
        {"an entry it does not know declaring 3 GiB",
         Patched(with_notes, "notes.txt", kSize, 3u << 30)},
        {"names with dots that go nowhere",
         ProjectOf(json, {{"a..b", "x"}, {"notes/..x/y", "x"}, {"...", "x"}})},
        {"no thumbnail", Zip({kMime, {"placard.json", json, true}})},
        {"placard.json stored", Zip({kMime, {"placard.json", json}})},
    };
    for (const Case& c : cases) {
        const ProjectRead read = ReadProject(c.bytes);
        ASSERT_EQ(read.problem, ProjectProblem::kNone) << c.name;
        // Every case gives back the very placard its JSON was written from, with anything unknown
        // passed over.
        EXPECT_TRUE(read.placard == WithoutPicture(Interleaved(Form()))) << c.name;
    }
}

// A project is written only when it would be read back.
TEST(ProjectFile, WritesNothingItWouldNotReadBack) {
    Placard no_bytes = Form();
    // This copies a user's picture and drops only its bytes.
    auto picture = std::make_shared<BackgroundPicture>(*Picture(false));
    picture->bytes = nullptr;
    no_bytes.picture = picture;
    const struct Case {
        const char* name;
        Placard placard;
        // An extension is accepted only when non-empty, with no dot or slash and at most 16
        // letters. A base photograph needs none. The thumbnail may be empty, but one byte over
        // kMaxThumbnailBytes is refused.
        std::string ext, thumbnail;
        bool written;
    } cases[] = {
        {"no extension", WithPicture(Form(), false), "", kThumbnail, false},
        {"an extension with a dot", WithPicture(Form(), false), "j.pg", kThumbnail, false},
        {"an extension out of the folder", WithPicture(Form(), false), "/../x", kThumbnail, false},
        {"an extension of 17 letters", WithPicture(Form(), false), std::string(17, 'x'), kThumbnail,
         false},
        {"an extension of 16 letters", WithPicture(Form(), false), std::string(16, 'x'), kThumbnail,
         true},
        {"a picture without its bytes", no_bytes, "png", kThumbnail, false},
        {"the base photograph needs no extension", WithPicture(Form(), true), "", kThumbnail, true},
        {"no thumbnail", Form(), "", "", true},
        {"a thumbnail over 16 MiB", Form(), "", std::string(kMaxThumbnailBytes + 1, 'x'), false},
    };
    for (const Case& c : cases) {
        const std::string bytes = WriteProject(c.placard, c.ext, c.thumbnail);
        // An empty string means nothing was written.
        EXPECT_EQ(!bytes.empty(), c.written) << c.name;
        if (c.written) {
            // Anything written must read back without a problem.
            EXPECT_EQ(ReadProject(bytes).problem, ProjectProblem::kNone) << c.name;
        }
    }
}

}  // namespace
}  // namespace marevisk
