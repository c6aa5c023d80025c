#include "core/document/placard_edits.h"

#include <algorithm>
#include <cmath>

#include "core/pixels/raster_op.h"
#include "core/sheet/base_photo_sheet.h"
#include "core/sheet/homography.h"
#include "core/sheet/sheet_finder.h"

namespace marevisk {
namespace {

// The base photograph's own size, which its artwork's corners are measured in.
constexpr double kPhotoW = 283.0, kPhotoH = 410.0;

int Limited(int v) {
    return std::clamp(v, -kTitlePositionLimit, kTitlePositionLimit);
}

Rect LevelBox(const Title& t) {
    return {t.left, t.top, t.box_width, t.box_height};
}

// The background painted again under title k's rectangle, when the title shows.
void RestoreUnder(Placard& p, int k, const Rect& box) {
    if (p.title(k).shown) p.record.addRestore(box);
}

// Title k written on the sheet again from its start: a new rectangle, with the background
// painted again under the old and the new one.
void LayAgain(Placard& p, int k, const Rect& old, const TitleLayout& layout) {
    RestoreUnder(p, k, old);
    const Rect now = TitleBox(p, k, layout);
    if (now != old) RestoreUnder(p, k, now);
}

// Where a point on the sheet `from` lies once the sheet is `to`: the same place on the sheet.
PointF FollowSheet(const Quad& from, const Quad& to, PointF at) {
    const auto h = Homography::QuadToQuad(from, to);
    return h ? h->map(at) : at;
}

bool Fitted(const Placard& p, int k) {
    const Title& t = p.title(k);
    return t.on_sheet && t.fit && p.sheet;
}

// The titles fitted to the sheet share its face: a change to one moves the others. Each fitted
// title `after` or `before` other than `k` (which the edit itself took care of) whose rectangle
// changed has the background painted again under its old and new one.
Placard Refitted(const Placard& before, Placard after, int k, const TitleLayout& layout) {
    for (int j = 1; j <= kTitleCount; ++j) {
        if (j == k || !(Fitted(before, j) || Fitted(after, j))) continue;
        const Rect old = TitleBox(before, j, layout), now = TitleBox(after, j, layout);
        if (old == now) continue;
        if (before.title(j).shown) after.record.addRestore(old);
        RestoreUnder(after, j, now);
    }
    return after;
}

// A property of a title that changes what it draws but not where: the background is painted
// again under it, and on the sheet it is laid out again.
template <class Change>
Placard Restyled(Placard p, int k, const TitleLayout& layout, Change change) {
    const Placard before = p;
    const Rect old = TitleBox(p, k, layout);
    change(p.title(k));
    if (p.title(k).on_sheet)
        LayAgain(p, k, old, layout);
    else
        RestoreUnder(p, k, old);
    return Refitted(before, std::move(p), k, layout);
}

// Title k's left or top (`place`, with its `start` coordinate on the sheet) set to `to`. Level
// text that stays where it is paints nothing again; on the sheet the text is laid out anew.
Placard Moved(Placard p, int k, int to, int Title::*place, double PointF::*start,
              const TitleLayout& layout) {
    Title& t = p.title(k);
    to = Limited(to);
    if (Fitted(p, k)) return p;
    const Rect old = TitleBox(p, k, layout);
    if (t.on_sheet) {
        t.start.*start = to;
        t.*place = to;
        LayAgain(p, k, old, layout);
    } else if (to != t.*place) {
        t.*place = to;
        RestoreUnder(p, k, old);
        RestoreUnder(p, k, TitleBox(p, k, layout));
    }
    return p;
}

}  // namespace

Rect TitleBox(const Placard& p, int k, const TitleLayout& layout) {
    const Title& t = p.title(k);
    if (t.on_sheet && p.sheet)
        if (auto box = layout.sheetBox(p, k, *p.sheet, t.start)) return *box;
    if (auto box = layout.levelBox(p, k)) return *box;
    return LevelBox(t);
}

Placard SetTitleText(Placard p, int k, std::string text, const TitleLayout& layout) {
    return Restyled(std::move(p), k, layout, [&](Title& t) {
        t.text = std::move(text);
        t.edited = true;
    });
}

Placard SetTitleColour(Placard p, int k, Colour colour, const TitleLayout& layout) {
    return Restyled(std::move(p), k, layout, [&](Title& t) { t.colour = colour.rgb(); });
}

Placard SetTitleFont(Placard p, int k, const LogFont& font, const TitleLayout& layout) {
    return Restyled(std::move(p), k, layout, [&](Title& t) { t.font = font; });
}

Placard SetTitleEffect(Placard p, int k, TextEffect effect, const TitleLayout& layout) {
    return Restyled(std::move(p), k, layout, [&](Title& t) { t.effect = effect; });
}

Placard SetTitleLeft(Placard p, int k, int left, const TitleLayout& layout) {
    return Moved(std::move(p), k, left, &Title::left, &PointF::x, layout);
}

Placard SetTitleTop(Placard p, int k, int top, const TitleLayout& layout) {
    return Moved(std::move(p), k, top, &Title::top, &PointF::y, layout);
}

Placard ShowTitle(Placard p, int k, bool shown, const TitleLayout& layout) {
    if (p.title(k).shown == shown) return p;
    const Placard before = p;
    // Shown or hidden, the area under the label is painted again.
    p.title(k).shown = true;
    RestoreUnder(p, k, TitleBox(p, k, layout));
    p.title(k).shown = shown;
    return Refitted(before, std::move(p), k, layout);
}

Placard ShowTitleRow(Placard p, int k) {
    p.title(k).row_shown = true;
    return p;
}

Placard PutTitleOnSheet(Placard p, int k, bool on, const TitleLayout& layout) {
    Title& t = p.title(k);
    if (on == t.on_sheet) return p;
    const Placard before = p;
    const Rect old = TitleBox(p, k, layout);
    if (!on) {
        t.on_sheet = false;
        t.left = Limited(int(std::lround(t.start.x)));
        t.top = Limited(int(std::lround(t.start.y)));
        RestoreUnder(p, k, old);
        RestoreUnder(p, k, TitleBox(p, k, layout));
        return Refitted(before, std::move(p), k, layout);
    }
    if (!p.sheet) return p;
    PointF start{double(t.left), double(t.top)};
    if (!Contains(*p.sheet, start)) {
        const auto centre = layout.centredStart(p, k, *p.sheet);
        if (!centre) return p;
        start = *centre;
    }
    if (!layout.sheetBox(p, k, *p.sheet, start)) return p;  // a sheet folded over
    t.on_sheet = true;
    // What people put on the sheet is meant to fill it; turned off, it keeps its own size.
    t.fit = true;
    t.light = true;
    t.start = start;
    t.left = Limited(int(std::lround(start.x)));
    t.top = Limited(int(std::lround(start.y)));
    LayAgain(p, k, old, layout);
    return Refitted(before, std::move(p), k, layout);
}

Placard SetTitleFit(Placard p, int k, bool fit, const TitleLayout& layout) {
    if (p.title(k).fit == fit) return p;
    return Restyled(std::move(p), k, layout, [&](Title& t) { t.fit = fit; });
}

Placard SetTitleVertical(Placard p, int k, bool vertical, const TitleLayout& layout) {
    if (p.title(k).vertical == vertical) return p;
    return Restyled(std::move(p), k, layout, [&](Title& t) { t.vertical = vertical; });
}

Placard SetTitleLight(Placard p, int k, bool light, const TitleLayout& layout) {
    if (p.title(k).light == light) return p;
    return Restyled(std::move(p), k, layout, [&](Title& t) { t.light = light; });
}

Placard SetSheet(Placard p, std::optional<Quad> sheet, SheetSource source,
                 const TitleLayout& layout) {
    const std::optional<Quad> before = p.sheet;
    if (sheet) sheet = ClampedInto(*sheet, p.canvas_width, p.canvas_height);
    for (int k = 1; k <= kTitleCount; ++k) {
        if (!p.title(k).on_sheet) continue;
        if (!sheet) {
            p = PutTitleOnSheet(std::move(p), k, false, layout);
            continue;
        }
        const Rect old = TitleBox(p, k, layout);
        Title& t = p.title(k);
        if (before) t.start = FollowSheet(*before, *sheet, t.start);
        t.left = Limited(int(std::lround(t.start.x)));
        t.top = Limited(int(std::lround(t.start.y)));
        p.sheet = sheet;
        LayAgain(p, k, old, layout);
        p.sheet = before;
    }
    p.sheet = sheet;
    p.sheet_source = sheet ? source : SheetSource::kNone;
    return p;
}

Quad BasePhotoSheetAt(const Rect& place) {
    return ScaledQuad(BasePhotoSheet(), place.width / kPhotoW, place.height / kPhotoH,
                      {double(place.x), double(place.y)});
}

Placard SetBackground(Placard p, std::shared_ptr<const BackgroundPicture> picture,
                      const TitleLayout& layout) {
    // The whole canvas shows the new background: nothing drawn is left.
    p.record.clear();
    p.picture = std::move(picture);
    std::optional<Quad> sheet;
    SheetSource source = SheetSource::kNone;
    if (p.picture && !p.picture->place.empty()) {
        const Rect& place = p.picture->place;
        if (p.picture->base_photo) {
            sheet = BasePhotoSheetAt(place), source = SheetSource::kBasePhoto;
        } else if (auto found = FindSheet(p.picture->drawn)) {
            // The drawn picture is small enough to search whole; its corners move to its place.
            sheet = ScaledQuad(*found, 1.0, 1.0, {double(place.x), double(place.y)});
            source = SheetSource::kFound;
        }
    }
    return SetSheet(std::move(p), sheet, source, layout);
}

Pen GlowPen(int base_width) {
    return {int(double(base_width) + 5.0), kModeMaskNotPen, Colour(0xffff00)};
}

Pen CorePen(int base_width) {
    return {base_width, kModeCopyPen, Colour(0xffffff)};
}

Placard ExtendStroke(Placard p, const SharedList<StrokePoint>& points, int base_width) {
    p.record.extendStroke(points, GlowPen(base_width), CorePen(base_width));
    return p;
}

Placard AddTrace(Placard p, SharedList<TraceSegment, 256> segments) {
    p.record.addTrace(std::move(segments));
    return p;
}

Placard RestoreBackground(Placard p, const Rect& area) {
    p.record.addRestore(area);
    return p;
}

}  // namespace marevisk
