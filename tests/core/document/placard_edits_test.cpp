// The placard's edits: what each one changes, and the background painted again under a shown
// title's old and new rectangles, seen in the pixels the record replays to.
#include "core/document/placard_edits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/document/form.h"
#include "core/pixels/line_raster.h"
#include "core/pixels/raster_op.h"
#include "core/sheet/homography.h"
#include "render/record_lines.h"

namespace marevisk {
namespace {

// Laid text as a box worked out by hand: from the start rounded down, 20 pixels plus 10 per byte
// of text wide (4 more with an effect), the font's height plus 8 high. A sheet folded over holds
// nothing; the centred start is the mean of the corners.
class BoxLayout : public TitleLayout {
  public:
    // By the layout, an on-sheet title starting at (144, 200) with text "abcd" and no effect lays
    // out as 144,200 60x24 (20 + 10*4 wide, 16 + 8 high). The same start with a 30-high font gives
    // 20x38, and an outline effect on empty text gives 24x24.
    std::optional<Rect> sheetBox(const Placard& p, int k, const Quad& sheet,
                                 PointF start) const override {
        // A self-crossing sheet yields no box. That is why the kFolded cases must leave the
        // placard unchanged.
        if (!IsConvexClockwise(sheet)) return std::nullopt;
        const Title& t = p.title(k);
        // Only text bytes count, so a multibyte character widens the box by 10 per byte. Every
        // effect other than kNone adds the same 4.
        const int w = 20 + 10 * int(t.text.size()) + (t.effect == TextEffect::kNone ? 0 : 4);
        // floor, not truncation: a start of 100.5 gives 100, and -0.5 gives -1, so boxes left of
        // or above zero stay on the correct pixel.
        return Rect{int(std::floor(start.x)), int(std::floor(start.y)), w,
                    std::abs(t.font.height) + 8};
    }
    // The centre is used only when the title's own place is not on the sheet; a folded sheet has
    // no centre either.
    std::optional<PointF> centredStart(const Placard&, int, const Quad& sheet) const override {
        if (!IsConvexClockwise(sheet)) return std::nullopt;
        // For kSheet, x = (40 + 248 + 240 + 48) / 4 = 144 and y = (60 + 70 + 330 + 340) / 4 = 200,
        // matching kOnSheet1's corner.
        PointF c;
        // Each coordinate is quartered before adding, so the sum stays small even for large
        // corners.
        for (const PointF& q : sheet) c.x += q.x / 4, c.y += q.y / 4;
        return c;
    }
};

// One layout object serves every edit, so expected rectangles come from one rule in every test.
const BoxLayout kLayout;
// Shown starts from this colour and restores paint it, so a restored pixel is exactly this value.
const Argb kCanvasColour = MakeArgb(250, 250, 250);
// This is the value a pixel holds after Scribbled's trace, in Colour(0x0000ff), is drawn over it.
// ExpectRestoredExactly compares every unrestored pixel against it.
const Argb kTraceArgb = ArgbFromColour(Colour(0x0000ff));

// The held sheet: its corners' mean is (144, 200).
const Quad kSheet{{{40, 60}, {248, 70}, {240, 330}, {48, 340}}};
// Same corners as kSheet with the middle two swapped, so the outline crosses itself and
// IsConvexClockwise refuses it.
const Quad kFolded{{{40, 60}, {240, 330}, {248, 70}, {48, 340}}};

// Title 1: level at the form's place; on the sheet, centred (the form's place is off it).
const Rect kLevel1{17, 200, 238, 48};
// By the layout, 20 wide and 24 high means title 1 starts with no text bytes, no effect and a font
// 16 high.
const Rect kOnSheet1{144, 200, 20, 24};

// Every test starts from this: the form placard on the canvas colour, with no picture and kSheet
// set by handles.
Placard FormWithSheet() {
    // Laying titles out needs the layout at each call, not just once at construction.
    return SetSheet(FormPlacard(kCanvasColour, nullptr, kLayout), kSheet, SheetSource::kHandles,
                    kLayout);
}

// A red line along every row of the canvas, drawn by a trace.
Placard Scribbled(Placard p) {
    // One horizontal segment per canvas row covers every pixel, so any later restore shows up as
    // canvas colour.
    SharedList<TraceSegment, 256> rows;
    // Each segment runs from x 0 to canvas_width on its own row y.
    for (int y = 0; y < p.canvas_height; ++y)
        rows.push_back({0, y, p.canvas_width, y, Colour(0x0000ff)});
    // The trace goes at the end of the record, after whatever restores the placard already held,
    // so those earlier restores are drawn over.
    return AddTrace(std::move(p), rows);
}

// What the preview shows of the record: its lines over the canvas colour, the restores painting
// the colour again.
Image Shown(const Placard& p) {
    // Pixels no entry touches start as canvas colour, so only the trace and restores decide what
    // differs.
    Image image(p.canvas_width, p.canvas_height, p.canvas_colour);
    // Entries replay in record order. A restore wipes only lines drawn before it, and later lines
    // draw over it.
    for (const RecordEntry& e : RecordLines(p.record)) {
        if (e.kind == RecordEntry::Kind::Restore)
            image.fill(e.area, p.canvas_colour);
        else
            DrawLine(image, e.pen, e.x1, e.y1, e.x2, e.y2);
    }
    // The image is built afresh from the record each time, so two placards with equal records show
    // the same pixels.
    return image;
}

// Formats a rectangle as "x,y WxH"; kOnSheet1 becomes "144,200 20x24".
std::string Describe(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Over a scribbled canvas, the background shows exactly within `restored`.
void ExpectRestoredExactly(const Placard& p, const std::vector<Rect>& restored,
                           const std::string& what) {
    // The whole canvas is checked, so a restore outside the expected rectangles fails as surely as
    // a missing one.
    const Image image = Shown(p);
    // Counts every wrong pixel but keeps only the first one's position for the message.
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // A pixel counts as inside if any expected rectangle holds it, so overlapping
            // rectangles are fine.
            bool inside = false;
            for (const Rect& r : restored)
                inside = inside || (x >= r.x && x < r.right() && y >= r.y && y < r.bottom());
            // Inside must be canvas colour and outside must be trace colour. The post-increment
            // tests the old count, so `first` is set only on the first mismatch.
            if (image.at(x, y) != (inside ? kCanvasColour : kTraceArgb) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) +
                        (inside ? " still drawn" : " painted over");
        }
    // Lists the expected rectangles so a failure shows what should have been restored.
    std::string expected;
    for (const Rect& r : restored) expected += " [" + Describe(r) + "]";
    // The report names the first wrong pixel and all the expected rectangles.
    EXPECT_EQ(wrong, 0) << what << ": first " << first << "; expected restored:" << expected;
}

// The height is negative, as in a LogFont's character-height convention. The layout takes its
// absolute value, so boxes become 30 + 8 = 38 high.
LogFont Font30() {
    LogFont f = FormTitleFont();
    f.height = -30;
    return f;
}

using Edit = std::function<Placard(Placard)>;

// Each title edit, on title 1 level or on the sheet, shown or hidden: the rectangles painted
// again, by hand from the layout above.
TEST(PlacardEdits, AShownTitlePaintsTheBackgroundUnderItsOldAndNewRectangles) {
    // Each case edits title 1 with the title either shown or hidden beforehand. `on_sheet` places
    // it on the sheet at its own place first, and the two lists give the rectangles expected
    // restored in each state.
    struct Case {
        const char* name;
        bool on_sheet;
        Edit edit;
        std::vector<Rect> when_shown, when_hidden;
    } cases[] = {
        {"text",
         false,
         [](Placard p) { return SetTitleText(p, 1, "abc", kLayout); },
         {kLevel1},
         {}},
        {"colour",
         false,
         [](Placard p) { return SetTitleColour(p, 1, Colour(0x00ff00), kLayout); },
         {kLevel1},
         {}},
        {"font",
         false,
         [](Placard p) { return SetTitleFont(p, 1, Font30(), kLayout); },
         {kLevel1},
         {}},
        {"effect",
         false,
         [](Placard p) { return SetTitleEffect(p, 1, TextEffect::kShadow, kLayout); },
         {kLevel1},
         {}},
        {"left",
         false,
         [](Placard p) { return SetTitleLeft(p, 1, 60, kLayout); },
         {kLevel1, {60, 200, 238, 48}},
         {}},
        {"top",
         false,
         [](Placard p) { return SetTitleTop(p, 1, 100, kLayout); },
         {kLevel1, {17, 100, 238, 48}},
         {}},
        {"hide", false, [](Placard p) { return ShowTitle(p, 1, false, kLayout); }, {kLevel1}, {}},
        {"show", false, [](Placard p) { return ShowTitle(p, 1, true, kLayout); }, {}, {kLevel1}},
        {"onto the sheet",
         false,
         [](Placard p) { return PutTitleOnSheet(p, 1, true, kLayout); },
         {kLevel1, kOnSheet1},
         {}},
        {"text on the sheet",
         true,
         [](Placard p) { return SetTitleText(p, 1, "abcd", kLayout); },
         {kOnSheet1, {144, 200, 60, 24}},
         {}},
        {"colour on the sheet",
         true,
         [](Placard p) { return SetTitleColour(p, 1, Colour(0x00ff00), kLayout); },
         {kOnSheet1},
         {}},
        {"font on the sheet",
         true,
         [](Placard p) { return SetTitleFont(p, 1, Font30(), kLayout); },
         {kOnSheet1, {144, 200, 20, 38}},
         {}},
        {"effect on the sheet",
         true,
         [](Placard p) { return SetTitleEffect(p, 1, TextEffect::kOutline, kLayout); },
         {kOnSheet1, {144, 200, 24, 24}},
         {}},
        {"left on the sheet",
         true,
         [](Placard p) { return SetTitleLeft(p, 1, 100, kLayout); },
         {kOnSheet1, {100, 200, 20, 24}},
         {}},
        {"top on the sheet",
         true,
         [](Placard p) { return SetTitleTop(p, 1, 150, kLayout); },
         {kOnSheet1, {144, 150, 20, 24}},
         {}},
        {"hide on the sheet",
         true,
         [](Placard p) { return ShowTitle(p, 1, false, kLayout); },
         {kOnSheet1},
         {}},
        {"show on the sheet",
         true,
         [](Placard p) { return ShowTitle(p, 1, true, kLayout); },
         {},
         {kOnSheet1}},
        {"off the sheet",
         true,
         [](Placard p) { return PutTitleOnSheet(p, 1, false, kLayout); },
         {kOnSheet1, {144, 200, 238, 48}},
         {}},
        {"the sheet moved",
         true,
         [](Placard p) {
             // Scale 1 with offset (10, 5) moves every corner by that amount, so the centred start
             // (144, 200) goes to (154, 205).
             return SetSheet(p, ScaledQuad(kSheet, 1, 1, {10, 5}), SheetSource::kHandles, kLayout);
         },
         {kOnSheet1, {154, 205, 20, 24}},
         {}},
        {"the sheet gone",
         true,
         [](Placard p) { return SetSheet(p, std::nullopt, SheetSource::kNone, kLayout); },
         {kOnSheet1, {144, 200, 238, 48}},
         {}},
    };
    // Every case runs once with the title shown and once hidden, from a fresh placard each time.
    for (const Case& c : cases) {
        for (const bool shown : {true, false}) {
            // The label names the case and the state, so a failure says which pass broke.
            const std::string what = std::string(c.name) + (shown ? ", shown" : ", hidden");
            // A fresh placard per pass keeps one edit's record from leaking into the next check.
            Placard p = FormWithSheet();
            // At its own size from its start, where moves and restyles act.
            if (c.on_sheet)
                p = SetTitleFit(PutTitleOnSheet(p, 1, true, kLayout), 1, false, kLayout);
            // Scribbling after setting the shown state buries any restores made so far. Only
            // restores added by the edit can then show as canvas colour.
            p = Scribbled(ShowTitle(p, 1, shown, kLayout));
            // The edit gets its own copy of p, so p.record below is still the record before the
            // edit.
            const Placard after = c.edit(p);
            // Which list applies depends on whether the title was visible before the edit.
            const std::vector<Rect>& restored = shown ? c.when_shown : c.when_hidden;
            ExpectRestoredExactly(after, restored, what);
            // An edit that restores nothing must not touch the record at all, not even with an
            // empty restore.
            if (restored.empty()) {
                EXPECT_TRUE(after.record == p.record) << what;
            }
        }
    }
}

// Put on the sheet, a title fits it; the fit places it, so a move leaves it (and its own place,
// kept for when it stops fitting) as it was. Off the sheet, the choice is kept for next time.
TEST(PlacardEdits, ATitlePutOnTheSheetFitsItAndStaysWhereTheFitPutsIt) {
    // Putting on the sheet turns fit on, and the fit then decides where the title sits.
    const Placard on = PutTitleOnSheet(FormWithSheet(), 1, true, kLayout);
    EXPECT_TRUE(on.title(1).fit);
    // While fitting, moves and a repeated fit return an equal placard, own place included.
    EXPECT_TRUE(SetTitleLeft(on, 1, 30, kLayout) == on);
    EXPECT_TRUE(SetTitleTop(on, 1, 30, kLayout) == on);
    EXPECT_TRUE(SetTitleFit(on, 1, true, kLayout) == on);
    // Turning fit off is what lets left and top move the title again.
    const Placard own = SetTitleFit(on, 1, false, kLayout);
    EXPECT_FALSE(own.title(1).fit);
    // A left move on the sheet sets start.x to the new value and keeps start.y.
    EXPECT_EQ(SetTitleLeft(own, 1, 30, kLayout).title(1).start, (PointF{30, own.title(1).start.y}));
    // Taking it off the sheet clears fit, and putting it back on sets fit again.
    const Placard off = PutTitleOnSheet(own, 1, false, kLayout);
    EXPECT_FALSE(off.title(1).fit);
    EXPECT_TRUE(PutTitleOnSheet(off, 1, true, kLayout).title(1).fit);
}

// Columns and the sheet's light are each one change of how the title draws: the background is
// painted again under it, a second time is no change, and the light comes on with the sheet.
TEST(PlacardEdits, ColumnsAndTheSheetsLightAreChangesOfHowATitleDraws) {
    // Drawn over first: a restore over nothing drawn is no change.
    const Placard shown = Scribbled(ShowTitle(FormWithSheet(), 1, true, kLayout));
    // Putting a title on the sheet turns light on, and columns stay off.
    const Placard on = PutTitleOnSheet(shown, 1, true, kLayout);
    EXPECT_TRUE(on.title(1).light);
    EXPECT_FALSE(on.title(1).vertical);
    // A function pointer and a pointer to a bool member let both flags share one loop body.
    const struct Case {
        const char* name;
        Placard (*edit)(Placard, int, bool, const TitleLayout&);
        bool Title::*field;
    } cases[] = {{"vertical", SetTitleVertical, &Title::vertical},
                 {"light", SetTitleLight, &Title::light}};
    for (const Case& c : cases)
        for (const Placard& from : {shown, on}) {
            // Asking for the value the title already holds returns an equal placard, record
            // included.
            const bool was = from.title(1).*c.field;
            EXPECT_TRUE(c.edit(from, 1, was, kLayout) == from) << c.name;
            // Flipping the flag must change the field and add a restore.
            const Placard changed = c.edit(from, 1, !was, kLayout);
            EXPECT_EQ(changed.title(1).*c.field, !was) << c.name;
            // The drawing under the title's rectangle is painted over (already, when the last
            // edit painted it over and nothing was drawn since).
            const auto* restore =
                std::get_if<RestoreItem>(&changed.record[changed.record.size() - 1].what);
            ASSERT_TRUE(restore) << c.name;
            // The box is taken from the placard before the change, under the title's old drawing.
            const Rect box = TitleBox(from, 1, kLayout);
            // The intersection equals the box only when the restored area covers all of it.
            EXPECT_EQ(restore->area.intersected(box), box) << c.name;
            // Flipping back brings the title to how it was. Only the title is compared, since the
            // record keeps the restores.
            EXPECT_TRUE(c.edit(changed, 1, was, kLayout).title(1) == from.title(1)) << c.name;
        }
}

// Both extremes clamp to plus or minus 32627 with no overflow, even for INT_MAX and INT_MIN.
// Values inside the range, such as -5, are kept as asked.
TEST(PlacardEdits, LeftAndTopStayWithinTheWindowSystemsLimits) {
    const struct {
        int asked, kept;
    } values[] = {{40000, 32627}, {32628, 32627},   {32627, 32627},   {-32628, -32627},
                  {-5, -5},       {INT_MAX, 32627}, {INT_MIN, -32627}};
    for (const bool on_sheet : {false, true})
        for (const auto& v : values) {
            Placard p = FormWithSheet();
            // As above, fit is turned off so the move acts on the sheet.
            if (on_sheet) p = SetTitleFit(PutTitleOnSheet(p, 1, true, kLayout), 1, false, kLayout);
            const Placard left = SetTitleLeft(p, 1, v.asked, kLayout);
            const Placard top = SetTitleTop(p, 1, v.asked, kLayout);
            EXPECT_EQ(left.title(1).left, v.kept) << v.asked << (on_sheet ? " on the sheet" : "");
            EXPECT_EQ(top.title(1).top, v.kept) << v.asked << (on_sheet ? " on the sheet" : "");
            if (on_sheet) {
                // On the sheet the start follows the kept value, and the other coordinate stays at
                // the centred 144 or 200.
                EXPECT_EQ(left.title(1).start, (PointF{double(v.kept), 200})) << v.asked;
                EXPECT_EQ(top.title(1).start, (PointF{144, double(v.kept)})) << v.asked;
            }
        }
}

TEST(PlacardEdits, ALevelTitleMovedToWhereItIsChangesNothing) {
    // Asking for 32627 puts left at the limit, where the 50000 case below starts.
    const Placard at_limit = SetTitleLeft(Scribbled(FormWithSheet()), 1, 32627, kLayout);
    const struct {
        const char* name;
        Placard before;
        Edit edit;
    } cases[] = {
        {"left", Scribbled(FormWithSheet()),
         [](Placard p) { return SetTitleLeft(p, 1, kLevel1.x, kLayout); }},
        {"top", Scribbled(FormWithSheet()),
         [](Placard p) { return SetTitleTop(p, 1, kLevel1.y, kLayout); }},
        {"past the limit it is at", at_limit,
         [](Placard p) { return SetTitleLeft(p, 1, 50000, kLayout); }},
    };
    // Equality covers the record, so a no-op move must add no restore.
    for (const auto& c : cases) EXPECT_TRUE(c.edit(c.before) == c.before) << c.name;
}

// The title keeps its own place as the start when that place lies on or inside the sheet, edges
// and corners included. Otherwise it is centred at (144, 200).
TEST(PlacardEdits, OntoTheSheetFromTheStartWhenItLiesOnTheSheetElseCentred) {
    const struct {
        int left, top;
        PointF start;
    } cases[] = {
        {100, 150, {100, 150}},  // inside
        {40, 60, {40, 60}},      // on a corner
        {44, 200, {44, 200}},    // on the left edge
        {17, 200, {144, 200}},   // left of the sheet
        {0, 0, {144, 200}},      // above and left
        {200, 335, {144, 200}},  // just below the bottom edge
    };
    for (const auto& c : cases) {
        Placard p = FormWithSheet();
        // Left and top are set first, while the title is level; that is the place the move onto
        // the sheet tests.
        p = SetTitleTop(SetTitleLeft(p, 1, c.left, kLayout), 1, c.top, kLayout);
        // Scribbling after the moves buries their restores, so only the move onto the sheet shows.
        p = Scribbled(p);
        const Placard on = PutTitleOnSheet(p, 1, true, kLayout);
        const Title& t = on.title(1);
        EXPECT_TRUE(t.on_sheet) << c.left << "," << c.top;
        EXPECT_EQ(t.start, c.start) << c.left << "," << c.top;
        // left and top follow the start. Every start here is whole, so casting it gives the same
        // value as rounding.
        EXPECT_EQ(t.left, int(c.start.x)) << c.left << "," << c.top;
        EXPECT_EQ(t.top, int(c.start.y)) << c.left << "," << c.top;
        // Both the old level box (238x48 at the asked place) and the new on-sheet box (20x24 at
        // the start) must be restored, and nothing else.
        ExpectRestoredExactly(on,
                              {{c.left, c.top, 238, 48}, {int(c.start.x), int(c.start.y), 20, 24}},
                              std::to_string(c.left) + "," + std::to_string(c.top));
    }
}

TEST(PlacardEdits, OntoTheSheetDoesNothingWithoutOne) {
    // No sheet at all, with the title level.
    const Placard none = Scribbled(FormPlacard(kCanvasColour, nullptr, kLayout));
    const Placard folded = Scribbled(SetSheet(FormPlacard(kCanvasColour, nullptr, kLayout), kFolded,
                                              SheetSource::kHandles, kLayout));
    // The middle of the folded quad would be inside a proper sheet, but the folded quad is still
    // refused.
    const Placard inside_folded =
        SetTitleTop(SetTitleLeft(folded, 1, 144, kLayout), 1, 200, kLayout);
    // Already on the sheet, so asking again changes nothing.
    const Placard on = PutTitleOnSheet(Scribbled(FormWithSheet()), 1, true, kLayout);
    const struct {
        const char* name;
        Placard before;
        bool on;
    } cases[] = {
        {"no sheet", none, true},
        {"a sheet folded over", folded, true},
        {"a sheet folded over, from its middle", inside_folded, true},
        {"on already", on, true},
        {"off already", none, false},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(PutTitleOnSheet(c.before, 1, c.on, kLayout) == c.before) << c.name;
}

// Leaving the sheet rounds the start half up: 100.5 gives 101, 149.49 gives 149 and 239.99 gives
// 240.
TEST(PlacardEdits, OffTheSheetTheRoundedStartIsTheLabelsPlace) {
    const struct {
        PointF start;
        int left, top;
    } cases[] = {
        {{100.4, 150.6}, 100, 151},
        {{100.5, 150.5}, 101, 151},
        {{99.5, 149.49}, 100, 149},
        {{239.99, 60.01}, 240, 60},
    };
    for (const auto& c : cases) {
        Placard p = PutTitleOnSheet(FormWithSheet(), 1, true, kLayout);
        // The start is set directly, to reach fractional places no edit here produces.
        p.title(1).start = c.start;
        const Placard off = PutTitleOnSheet(p, 1, false, kLayout);
        EXPECT_FALSE(off.title(1).on_sheet);
        EXPECT_EQ(off.title(1).left, c.left) << c.start.x;
        EXPECT_EQ(off.title(1).top, c.top) << c.start.y;
    }
}

// Where `at` on `from` lies on `to`, through each sheet's own unit square.
PointF SamePlace(const Quad& from, const Quad& to, PointF at) {
    // Maps the point into the unit square through the inverse of the old sheet's homography, then
    // out through the new sheet's. Coordinates relative to the sheet survive any change of its
    // shape.
    const PointF unit = Homography::RectToQuad(1, 1, from)->inverted()->map(at);
    // The result is the same relative place on `to`.
    return Homography::RectToQuad(1, 1, to)->map(unit);
}

TEST(PlacardEdits, TitlesOnTheSheetKeepTheirPlaceOnANewSheet) {
    const struct {
        const char* name;
        Quad to;
        // A NaN entry means the expected point is computed with SamePlace instead of being written
        // out.
        PointF title1;  // where title 1 (at the old sheet's middle) goes; NaN: work it out
    } cases[] = {
        {"moved", ScaledQuad(kSheet, 1, 1, {10, 5}), {154, 205}},
        {"halved", ScaledQuad(kSheet, 0.5, 0.5), {72, 100}},
        {"turned in perspective", {{{60, 40}, {230, 80}, {250, 300}, {30, 360}}}, {NAN, NAN}},
    };
    for (const auto& c : cases) {
        Placard p = FormWithSheet();
        p = PutTitleOnSheet(p, 1, true, kLayout);
        // Title 2 is moved while level to (100, 250), inside kSheet, so going onto the sheet keeps
        // that start.
        p = SetTitleTop(SetTitleLeft(p, 2, 100, kLayout), 2, 250, kLayout);
        p = PutTitleOnSheet(p, 2, true, kLayout);
        ASSERT_EQ(p.title(2).start, (PointF{100, 250}));
        // The sheet source passed in is stored as given.
        const Placard after = SetSheet(p, c.to, SheetSource::kFound, kLayout);
        EXPECT_EQ(after.sheet, c.to) << c.name;
        EXPECT_EQ(after.sheet_source, SheetSource::kFound) << c.name;
        for (const int k : {1, 2}) {
            // Title 2, and title 1 in the perspective case, are checked against SamePlace.
            const PointF expected = k == 1 && !std::isnan(c.title1.x)
                                        ? c.title1
                                        : SamePlace(kSheet, c.to, p.title(k).start);
            const Title& t = after.title(k);
            EXPECT_TRUE(t.on_sheet) << c.name << ", title " << k;
            // Starts are compared within 1e-6, since the homography maps carry rounding error.
            EXPECT_NEAR(t.start.x, expected.x, 1e-6) << c.name << ", title " << k;
            EXPECT_NEAR(t.start.y, expected.y, 1e-6) << c.name << ", title " << k;
            // left and top are the start rounded to the nearest whole number.
            EXPECT_EQ(t.left, std::lround(expected.x)) << c.name << ", title " << k;
            EXPECT_EQ(t.top, std::lround(expected.y)) << c.name << ", title " << k;
        }
        // Title 3 was never put on the sheet, so a new sheet leaves it alone.
        EXPECT_TRUE(after.title(3) == p.title(3)) << "a level title stays where it is";
    }
}

TEST(PlacardEdits, TitlesBecomeLevelTextWhenTheSheetIsGone) {
    Placard p = PutTitleOnSheet(FormWithSheet(), 1, true, kLayout);
    p.title(1).start = {150.5, 210.4};
    // Removing the sheet records kNone as its source, even though kHandles was passed.
    const Placard after = SetSheet(p, std::nullopt, SheetSource::kHandles, kLayout);
    EXPECT_FALSE(after.sheet.has_value());
    EXPECT_EQ(after.sheet_source, SheetSource::kNone);
    EXPECT_FALSE(after.title(1).on_sheet);
    // 150.5 rounds up to 151, and 210.4 rounds down to 210.
    EXPECT_EQ(after.title(1).left, 151);
    EXPECT_EQ(after.title(1).top, 210);
}

// Corners outside the canvas are clamped into 0..288 across and 0..416 down, fractions kept.
// Titles are then re-placed through the kept sheet, not the asked one.
TEST(PlacardEdits, TheSheetsCornersAreKeptInsideTheCanvas) {
    const struct {
        Quad asked, kept;
    } cases[] = {
        {kSheet, kSheet},
        {{{{-10, -20}, {300, 5}, {290, 500}, {-3, 420}}},
         {{{0, 0}, {288, 5}, {288, 416}, {0, 416}}}},
        {{{{10.5, -0.25}, {1e9, 30}, {270, 416.5}, {12, 400}}},
         {{{10.5, 0}, {288, 30}, {270, 416}, {12, 400}}}},
    };
    for (const auto& c : cases) {
        Placard p = PutTitleOnSheet(FormWithSheet(), 1, true, kLayout);
        const Placard after = SetSheet(p, c.asked, SheetSource::kHandles, kLayout);
        EXPECT_EQ(after.sheet, c.kept);
        // Title 1 started at the old middle, so its new start is that middle carried onto the kept
        // quad.
        const PointF expected = SamePlace(kSheet, c.kept, {144, 200});
        EXPECT_NEAR(after.title(1).start.x, expected.x, 1e-6);
        EXPECT_NEAR(after.title(1).start.y, expected.y, 1e-6);
    }
}

// Builds a background picture. Pictures made with equal bytes, image and place are separate
// objects that should still compare equal.
std::shared_ptr<const BackgroundPicture> Picture(Image drawn, Rect place, bool base_photo = false,
                                                 std::string bytes = "picture bytes") {
    auto picture = std::make_shared<BackgroundPicture>();
    // The bytes are held through a shared pointer to const.
    picture->bytes = std::make_shared<const std::string>(std::move(bytes));
    picture->base_photo = base_photo;
    picture->drawn = std::move(drawn);
    picture->place = place;
    return picture;
}

// Any new background clears the record, keeping the canvas. The sheet comes from the picture, and
// title 1 stays on the sheet only if the new background brings one.
TEST(PlacardEdits, ANewBackgroundForgetsTheDrawingsAndBringsItsOwnSheet) {
    const Rect place{44, 58, 200, 300};
    // A white sheet on a green wall.
    const Quad sheet{{{40, 170}, {170, 155}, {175, 260}, {45, 275}}};
    // A plain green photo with a light quad drawn in, for sheet finding to locate.
    Image photo(200, 300, MakeArgb(70, 110, 60));
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            if (Contains(sheet, {x + 0.5, y + 0.5})) photo.row(y)[x] = MakeArgb(245, 245, 240);
    const struct {
        const char* name;
        std::shared_ptr<const BackgroundPicture> picture;
        std::optional<Quad> sheet;
        SheetSource source;
    } cases[] = {
        {"none", nullptr, std::nullopt, SheetSource::kNone},
        {"a plain picture", Picture(Image(200, 300, MakeArgb(90, 120, 60)), place), std::nullopt,
         SheetSource::kNone},
        {"a picture with a sheet", Picture(photo, place), ScaledQuad(sheet, 1, 1, {44, 58}),
         SheetSource::kFound},
        {"the base photograph", Picture(Image(200, 300), place, true), BasePhotoSheetAt(place),
         SheetSource::kBasePhoto},
    };
    for (const auto& c : cases) {
        // The title is on the sheet and the record holds a trace, so the test shows both are
        // reset.
        Placard p = Scribbled(PutTitleOnSheet(FormWithSheet(), 1, true, kLayout));
        const Placard after = SetBackground(p, c.picture, kLayout);
        EXPECT_TRUE(after.record.empty()) << c.name;
        // Only the drawing is dropped; the record keeps its canvas.
        EXPECT_EQ(after.record.canvas(), p.canvas()) << c.name;
        EXPECT_EQ(after.picture, c.picture) << c.name;
        EXPECT_EQ(after.sheet_source, c.source) << c.name;
        ASSERT_EQ(after.sheet.has_value(), c.sheet.has_value()) << c.name;
        EXPECT_EQ(after.title(1).on_sheet, c.sheet.has_value()) << c.name;
        // Found corners may differ from the drawn ones by up to 6 pixels each way.
        if (c.sheet)
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR((*after.sheet)[i].x, (*c.sheet)[i].x, 6) << c.name << ", corner " << i;
                EXPECT_NEAR((*after.sheet)[i].y, (*c.sheet)[i].y, 6) << c.name << ", corner " << i;
            }
    }
}

// Copies the fields of title k an edit may change from `from`.
using Allowed = std::function<void(Placard& expected, const Placard& after)>;

// Builds an Allowed that copies the chosen fields of title k, and the whole record, from the
// edited placard into the expected one.
Allowed TitleFields(int k, std::function<void(Title&, const Title&)> copy) {
    return [k, copy](Placard& expected, const Placard& after) {
        copy(expected.title(k), after.title(k));
        // Every title edit may add restores, so the record is always taken from after.
        expected.record = after.record;
    };
}

// The fields a move onto or off the sheet, or a new sheet, may change for a title.
void Place(Title& t, const Title& after) {
    t.left = after.left, t.top = after.top, t.start = after.start, t.on_sheet = after.on_sheet;
    t.fit = after.fit;
    t.light = after.light;
}

// Every edit changes what it says and nothing else, and leaves a placard unequal to the one
// before; an untouched copy stays equal.
TEST(PlacardEdits, EachEditChangesWhatItSaysAndNothingElse) {
    // Title 1 is on the sheet at its own place, title 3 has text, and the record holds a trace.
    // Edits then act on a placard with something in each part.
    Placard base = FormWithSheet();
    base = SetTitleFit(PutTitleOnSheet(base, 1, true, kLayout), 1, false, kLayout);
    base = SetTitleText(base, 3, "three", kLayout);
    base = Scribbled(base);
    // A copy made before any edit, to check that edits leave their input alone.
    const Placard copy = base;
    ASSERT_TRUE(copy == base);
    const Quad other{{{30, 50}, {250, 40}, {260, 350}, {20, 330}}};
    // Drawing edits may change only the record.
    const Allowed record_only = [](Placard& e, const Placard& a) { e.record = a.record; };
    // Sheet edits may change the sheet, its source, the record and title 1's placement.
    const Allowed sheet_and_title_1 = [](Placard& e, const Placard& a) {
        Place(e.title(1), a.title(1));
        e.sheet = a.sheet, e.sheet_source = a.sheet_source, e.record = a.record;
    };
    const struct {
        const char* name;
        Edit edit;
        Allowed allowed;
    } cases[] = {
        {"text", [](Placard p) { return SetTitleText(p, 2, "two", kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.text = a.text, t.edited = a.edited; })},
        {"colour", [](Placard p) { return SetTitleColour(p, 2, Colour(0x00123456), kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.colour = a.colour; })},
        {"font", [](Placard p) { return SetTitleFont(p, 2, Font30(), kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.font = a.font; })},
        {"effect", [](Placard p) { return SetTitleEffect(p, 2, TextEffect::kEmboss, kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.effect = a.effect; })},
        {"left", [](Placard p) { return SetTitleLeft(p, 2, 30, kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.left = a.left; })},
        {"top", [](Placard p) { return SetTitleTop(p, 2, 30, kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.top = a.top; })},
        {"left on the sheet", [](Placard p) { return SetTitleLeft(p, 1, 120, kLayout); },
         TitleFields(1, [](Title& t, const Title& a) { t.left = a.left, t.start = a.start; })},
        {"top on the sheet", [](Placard p) { return SetTitleTop(p, 1, 120, kLayout); },
         TitleFields(1, [](Title& t, const Title& a) { t.top = a.top, t.start = a.start; })},
        {"text of a hidden title", [](Placard p) { return SetTitleText(p, 4, "four", kLayout); },
         TitleFields(4, [](Title& t, const Title& a) { t.text = a.text, t.edited = a.edited; })},
        {"hide", [](Placard p) { return ShowTitle(p, 2, false, kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.shown = a.shown; })},
        {"show", [](Placard p) { return ShowTitle(p, 4, true, kLayout); },
         TitleFields(4, [](Title& t, const Title& a) { t.shown = a.shown; })},
        {"show a row", [](Placard p) { return ShowTitleRow(p, 5); },
         [](Placard& e, const Placard& a) { e.title(5).row_shown = a.title(5).row_shown; }},
        {"onto the sheet", [](Placard p) { return PutTitleOnSheet(p, 2, true, kLayout); },
         TitleFields(2, Place)},
        {"off the sheet", [](Placard p) { return PutTitleOnSheet(p, 1, false, kLayout); },
         TitleFields(1, Place)},
        {"fit the sheet", [](Placard p) { return SetTitleFit(p, 1, true, kLayout); },
         TitleFields(1, [](Title& t, const Title& a) { t.fit = a.fit; })},
        {"in columns", [](Placard p) { return SetTitleVertical(p, 2, true, kLayout); },
         TitleFields(2, [](Title& t, const Title& a) { t.vertical = a.vertical; })},
        {"flat ink", [](Placard p) { return SetTitleLight(p, 1, false, kLayout); },
         TitleFields(1, [](Title& t, const Title& a) { t.light = a.light; })},
        {"another sheet",
         [&](Placard p) { return SetSheet(p, other, SheetSource::kHandles, kLayout); },
         sheet_and_title_1},
        {"no sheet",
         [](Placard p) { return SetSheet(p, std::nullopt, SheetSource::kHandles, kLayout); },
         sheet_and_title_1},
        {"a background",
         [](Placard p) {
             return SetBackground(p, Picture(Image(200, 300), {44, 58, 200, 300}), kLayout);
         },
         [&](Placard& e, const Placard& a) {
             sheet_and_title_1(e, a);
             e.picture = a.picture;
         }},
        {"a stroke",
         [](Placard p) {
             // Strokes, traces and restores differ only in what they add to the record.
             return ExtendStroke(p, {{10, 10}, {50, 60}}, 0);
         },
         record_only},
        {"a trace",
         [](Placard p) {
             return AddTrace(p, {{5, 5, 40, 5, Colour(0xff0000)}});
         },
         record_only},
        {"a restore",
         [](Placard p) {
             return RestoreBackground(p, {5, 5, 40, 40});
         },
         record_only},
    };
    for (const auto& c : cases) {
        const Placard after = c.edit(base);
        // Every edit here asks for a real change, so the result must differ from base.
        EXPECT_FALSE(after == base) << c.name;
        Placard expected = base;
        // Expected is base with the allowed fields copied from after. Any other difference fails
        // the next check.
        c.allowed(expected, after);
        EXPECT_TRUE(expected == after) << c.name;
        // base must still equal the copy made before any edit.
        EXPECT_TRUE(copy == base) << c.name << ": the edit took its own copy";
    }
}

TEST(PlacardEdits, ColoursKeepNoHighByte) {
    // 0xff123456 is stored as 0x123456; only the low three bytes are kept.
    const Placard p = SetTitleColour(FormWithSheet(), 2, Colour(0xff123456), kLayout);
    EXPECT_EQ(p.title(2).colour, Colour(0x123456));
}

// Placards compare by what they hold: pictures by their bytes and place, not their address.
TEST(PlacardEdits, PlacardsCompareByValue) {
    const Rect place{44, 58, 200, 300};
    // The background sets a picture, so the cases below compare against a placard that has one.
    Placard a = SetBackground(FormWithSheet(), Picture(Image(200, 300), place), kLayout);
    const struct {
        const char* name;
        std::shared_ptr<const BackgroundPicture> picture;
        bool equal;
    } cases[] = {
        {"the same picture", a.picture, true},
        {"the same bytes read again", Picture(Image(200, 300), place), true},
        {"other bytes", Picture(Image(200, 300), place, false, "other bytes"), false},
        {"another place", Picture(Image(200, 300), {0, 0, 200, 300}), false},
        {"no picture", nullptr, false},
    };
    for (const auto& c : cases) {
        Placard b = a;
        b.picture = c.picture;
        // Both orders are checked, so a one-sided comparison, such as a null picture on one side
        // only, still fails.
        EXPECT_EQ(a == b, c.equal) << c.name;
        EXPECT_EQ(b == a, c.equal) << c.name;
    }
}

}  // namespace
}  // namespace marevisk
