// The drawing record keeps one item per stroke, knows where each item can have drawn, forgets
// what can no longer show, and replays to the pixels the canvas got from the whole history.
#include "core/document/draw_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/document/placard_edits.h"
#include "core/pixels/image.h"
#include "core/pixels/line_raster.h"
#include "core/pixels/raster_op.h"

namespace marevisk {
namespace {

constexpr int kW = 288, kH = 416;

Image Patterned() {
    Image image(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.row(y)[x] = MakeArgb((x * 7) % 256, (y * 3) % 256, (x ^ y) % 256);
    return image;
}

void Line(Image& image, const Pen& pen, const StrokePoint& a, const StrokePoint& b) {
    DrawLine(image, pen, a.x, a.y, b.x, b.y);
}

// One item drawn as the record means it: a stroke's bands, then its whole core; a trace's
// segments; a restore copies the background back.
void DrawItemOnto(Image& image, const DrawItem& item, const Image& background) {
    if (const auto* s = std::get_if<StrokeItem>(&item.what)) {
        s->bands.forEach(
            [&](std::uint32_t k) { Line(image, s->glow, s->points[k - 1], s->points[k]); });
        for (std::size_t k = 1; k < s->points.size(); ++k)
            Line(image, s->core, s->points[k - 1], s->points[k]);
    } else if (const auto* t = std::get_if<TraceItem>(&item.what)) {
        t->segments.forEach([&](const TraceSegment& g) {
            DrawLine(image, Pen{0, kModeCopyPen, g.colour}, g.x1, g.y1, g.x2, g.y2);
        });
    } else {
        image.blit(background, 0, 0, std::get<RestoreItem>(item.what).area);
    }
}

Image Replay(const DrawRecord& record, const Image& background) {
    Image out = background;
    for (std::size_t i = 0; i < record.size(); ++i) DrawItemOnto(out, record[i], background);
    return out;
}

// 'S' stroke, 'T' trace, 'R' restore, one letter per item.
std::string Kinds(const DrawRecord& record) {
    std::string out;
    for (std::size_t i = 0; i < record.size(); ++i) out += "STR"[record[i].what.index()];
    return out;
}

std::vector<std::uint32_t> Bands(const DrawItem& item) {
    std::vector<std::uint32_t> out;
    std::get<StrokeItem>(item.what).bands.forEach([&](std::uint32_t k) { out.push_back(k); });
    return out;
}

std::vector<std::uint32_t> Range(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t k = from; k <= to; ++k) out.push_back(k);
    return out;
}

// The operations as the preview gets them, applied both to a record and to a canvas that simply
// draws every one of them as it comes (a move: the band of its segment, then the whole core).
struct Drawing {
    DrawRecord record{kW, kH};
    Image background = Patterned();
    Image canvas = background;
    SharedList<StrokePoint> points;  // the stroke in progress
    int width = 0;                   // its base pen width

    void press(int x, int y) { points.push_back({x, y}); }
    void release() { points.clear(); }
    void move(int x, int y) {
        points.push_back({x, y});
        record.extendStroke(points, GlowPen(width), CorePen(width));
        const std::size_t n = points.size();
        Line(canvas, GlowPen(width), points[n - 2], points[n - 1]);
        for (std::size_t k = 1; k < n; ++k) Line(canvas, CorePen(width), points[k - 1], points[k]);
    }
    // A whole stroke: pressed at the first point, moved through the rest.
    void stroke(std::initializer_list<StrokePoint> through) {
        release();
        press(through.begin()->x, through.begin()->y);
        for (auto p = through.begin() + 1; p != through.end(); ++p) move(p->x, p->y);
    }
    void trace(const std::vector<TraceSegment>& segments) {
        SharedList<TraceSegment, 256> list;
        for (const TraceSegment& s : segments) {
            list.push_back(s);
            DrawLine(canvas, Pen{0, kModeCopyPen, s.colour}, s.x1, s.y1, s.x2, s.y2);
        }
        record.addTrace(list);
    }
    void restore(const Rect& area) {
        record.addRestore(area);
        canvas.blit(background, 0, 0, area);
    }
    bool replaysToTheCanvas() const { return Replay(record, background).pixels == canvas.pixels; }
};

TEST(DrawRecord, OneItemPerStrokeHoweverManyMoves) {
    for (const std::uint32_t moves : {1u, 2u, 7u, 8u, 9u, 64u, 65u, 300u}) {
        Drawing d;
        d.press(100, 100);
        for (std::uint32_t i = 1; i <= moves; ++i)
            d.move(100 + int(i % 50), 100 + int(i % 37) * (i % 2 ? 1 : -1));
        ASSERT_EQ(Kinds(d.record), "S") << moves;
        const auto& s = std::get<StrokeItem>(d.record[0].what);
        EXPECT_TRUE(s.points == d.points) << moves;
        EXPECT_EQ(Bands(d.record[0]), Range(1, moves)) << "every move drew its band";
        EXPECT_EQ(s.glow, GlowPen(0));
        EXPECT_EQ(s.core, CorePen(0));
        EXPECT_TRUE(d.replaysToTheCanvas()) << moves;
    }
}

TEST(DrawRecord, APressAloneDrawsNothing) {
    Drawing d;
    d.press(10, 10);
    d.record.extendStroke(d.points, GlowPen(0), CorePen(0));  // a single point: no segment
    EXPECT_TRUE(d.record.empty());
}

// A stroke that goes on after something else was drawn starts a new item with its whole point
// list (the move draws the whole core again) and only the new band.
TEST(DrawRecord, AStrokeContinuedAfterAnythingElseIsANewItem) {
    struct Case {
        const char* name;
        std::function<void(Drawing&)> between;
        std::string kinds;
        std::vector<std::uint32_t> last_bands;  // of the last item
    } cases[] = {
        {"nothing", [](Drawing&) {}, "S", Range(1, 4)},
        {"a trace",
         [](Drawing& d) {
             d.trace({{10, 300, 200, 300, Colour(0x0000ff)}});
         },
         "STS",
         {4}},
        {"a restore over some of it",
         [](Drawing& d) {
             d.restore({45, 0, 10, 416});
         },
         "SRS",
         {4}},
        {"another stroke",
         [](Drawing& d) {
             SharedList<StrokePoint> other{{5, 5}, {20, 30}};
             d.record.extendStroke(other, GlowPen(0), CorePen(0));
             DrawLine(d.canvas, GlowPen(0), 5, 5, 20, 30);
             DrawLine(d.canvas, CorePen(0), 5, 5, 20, 30);
         },
         "SSS",
         {4}},
        {"a restore where nothing is drawn",
         [](Drawing& d) {
             d.restore({200, 300, 50, 50});
         },
         "S", Range(1, 4)},
        {"a restore over all of it",
         [](Drawing& d) {
             d.restore({0, 0, 150, 150});
         },
         "S",
         {4}},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.stroke({{30, 40}, {60, 50}, {90, 40}, {110, 80}});
        c.between(d);
        d.move(120, 100);
        EXPECT_EQ(Kinds(d.record), c.kinds) << c.name;
        const DrawItem& last = d.record[d.record.size() - 1];
        ASSERT_TRUE(std::holds_alternative<StrokeItem>(last.what)) << c.name;
        EXPECT_TRUE(std::get<StrokeItem>(last.what).points == d.points) << c.name;
        EXPECT_EQ(Bands(last), c.last_bands) << c.name;
        EXPECT_TRUE(d.replaysToTheCanvas()) << c.name;
    }
}

// A new stroke is a new item even right after another one, and even when it starts with the same
// points; so is the same stroke drawn with other pens.
TEST(DrawRecord, ANewStrokeOrNewPensStartANewItem) {
    Drawing d;
    d.stroke({{30, 40}, {60, 50}});
    d.stroke({{30, 40}, {60, 50}, {90, 60}});
    EXPECT_EQ(Kinds(d.record), "SS");
    EXPECT_EQ(Bands(d.record[1]), Range(1, 2));

    d.width = 4;
    d.move(120, 70);
    EXPECT_EQ(Kinds(d.record), "SSS");
    EXPECT_EQ(std::get<StrokeItem>(d.record[2].what).glow, GlowPen(4));
    EXPECT_EQ(Bands(d.record[2]), std::vector<std::uint32_t>{3});
    EXPECT_TRUE(d.replaysToTheCanvas());
}

// A second press while the button is held adds a point without a band; the next move draws the
// band from it only.
TEST(DrawRecord, APressMidStrokeGivesNoBandToItsPoint) {
    struct Case {
        const char* name;
        bool interrupted;  // something else drawn before the press
        std::string kinds;
        std::vector<std::uint32_t> last_bands;
    } cases[] = {
        {"in the same item", false, "S", {1, 2, 4}},
        {"after a trace", true, "STS", {4}},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.stroke({{30, 40}, {80, 45}, {80, 100}});
        if (c.interrupted) d.trace({{0, 200, 287, 200, Colour(0x00ff00)}});
        d.press(150, 150);
        d.move(160, 60);
        EXPECT_EQ(Kinds(d.record), c.kinds) << c.name;
        EXPECT_EQ(Bands(d.record[d.record.size() - 1]), c.last_bands) << c.name;
        EXPECT_TRUE(d.replaysToTheCanvas()) << c.name;
    }
}

// Every pixel an item draws lies inside its bounds, which lie inside the canvas: checked after
// every move of random strokes of every width, for random traces reaching off the canvas or
// lying wholly off it, and for lines far longer than any canvas.
TEST(DrawRecord, BoundsHoldEveryPixelAnItemDraws) {
    const Argb grey = MakeArgb(128, 128, 128);  // every pen used changes it
    const Image blank(kW, kH, grey);
    const auto check = [&](const DrawRecord& record, const std::string& what) {
        if (record.empty()) return;  // nothing of it on the canvas: not kept
        const DrawItem& item = record[record.size() - 1];
        Image drawn = blank;
        DrawItemOnto(drawn, item, blank);
        int outside = 0;
        std::string first;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rect& b = item.bounds;
                if (drawn.at(x, y) != grey &&
                    !(x >= b.x && x < b.right() && y >= b.y && y < b.bottom()) && outside++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(outside, 0) << what << ": first at " << first << ", bounds " << item.bounds.x
                              << "," << item.bounds.y << " " << item.bounds.width << "x"
                              << item.bounds.height;
        EXPECT_TRUE(item.bounds.empty() || item.bounds.intersected(record.canvas()) == item.bounds)
            << what;
    };

    std::mt19937 random(11);
    for (const int width : {0, 1, 2, 3, 6, 7, 15, 40}) {
        for (int round = 0; round < 3; ++round) {
            DrawRecord record(kW, kH);
            SharedList<StrokePoint> points;
            points.push_back({int(random() % 340) - 26, int(random() % 470) - 27});
            for (int i = 0; i < 25; ++i) {
                const StrokePoint& last = points.back();
                const int reach = random() % 4 == 0 ? 200 : 12;
                points.push_back({last.x + int(random() % (2 * reach + 1)) - reach,
                                  last.y + int(random() % (2 * reach + 1)) - reach});
                record.extendStroke(points, GlowPen(width), CorePen(width));
                check(record,
                      "stroke of width " + std::to_string(width) + ", move " + std::to_string(i));
            }
        }
    }

    for (int round = 0; round < 40; ++round) {
        DrawRecord record(kW, kH);
        SharedList<TraceSegment, 256> segments;
        const int n = 1 + int(random() % 30);
        for (int i = 0; i < n; ++i)
            segments.push_back({int(random() % 400) - 56, int(random() % 530) - 57,
                                int(random() % 400) - 56, int(random() % 530) - 57,
                                Colour(random() % 0x808080)});
        record.addTrace(segments);
        check(record, "trace " + std::to_string(round));
    }

    const TraceSegment far[] = {
        {-100000, 5, 100000, 300, Colour(0xff)},
        {-2000000000, 100, 2000000000, 100, Colour(0xff)},
        {100, -2000000000, 100, 2000000000, Colour(0xff)},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Colour(0xff)},
        {INT32_MAX, 0, INT32_MIN, 415, Colour(0xff)},
    };
    for (const TraceSegment& s : far) {
        DrawRecord record(kW, kH);
        record.addTrace({s});
        check(record, "far trace from " + std::to_string(s.x1) + "," + std::to_string(s.y1));
        DrawRecord strokes(kW, kH);
        strokes.extendStroke({{s.x1, s.y1}, {s.x2, s.y2}}, GlowPen(3), CorePen(3));
        check(strokes, "far stroke from " + std::to_string(s.x1) + "," + std::to_string(s.y1));
    }
}

// The box of a line of any length, however far its ends, is a rectangle whose edges are
// ints: the bounds of items are made from it.
TEST(DrawRecord, LineBoxOfAnyLineIsARealRectangle) {
    const struct {
        long long x1, y1, x2, y2;
    } lines[] = {
        {0, 0, 287, 415},
        {-100000, 5, 100000, 300},
        {-2000000000, 100, 2000000000, 100},
        {100, -2000000000, 100, 2000000000},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {LLONG_MIN / 4, 0, LLONG_MAX / 4, 1},
    };
    for (const auto& l : lines)
        for (const int width : {0, 8}) {
            const Rect box = LineBox(Pen{width, kModeCopyPen, Colour()}, l.x1, l.y1, l.x2, l.y2);
            const std::string what = std::to_string(l.x1) + "," + std::to_string(l.y1) + " to " +
                                     std::to_string(l.x2) + "," + std::to_string(l.y2) +
                                     ", width " + std::to_string(width);
            EXPECT_GT(box.width, 0) << what;
            EXPECT_GT(box.height, 0) << what;
            EXPECT_LE(static_cast<long long>(box.x) + box.width, INT_MAX) << what;
            EXPECT_LE(static_cast<long long>(box.y) + box.height, INT_MAX) << what;
        }
}

TEST(DrawRecord, ForgetsWhatCanNoLongerShow) {
    const std::vector<TraceSegment> line_at_y300{{20, 300, 120, 300, Colour(0x0000ff)}};
    struct Case {
        const char* name;
        std::function<void(Drawing&)> draw;
        std::string kinds;
    } cases[] = {
        {"a restore over a whole stroke",
         [](Drawing& d) {
             d.stroke({{50, 50}, {100, 60}, {80, 90}});
             d.restore({30, 30, 100, 100});
         },
         ""},
        {"a restore on an empty record",
         [](Drawing& d) {
             d.restore({0, 0, kW, kH});
         },
         ""},
        {"a restore over some of a stroke",
         [](Drawing& d) {
             d.stroke({{50, 50}, {100, 60}, {80, 90}});
             d.restore({30, 30, 50, 100});
         },
         "SR"},
        {"a restore where nothing is drawn",
         [](Drawing& d) {
             d.stroke({{50, 50}, {100, 60}, {80, 90}});
             d.restore({30, 200, 238, 48});
         },
         "S"},
        {"the same restore again, nothing drawn between (a title held still or retyped)",
         [](Drawing& d) {
             d.stroke({{10, 50}, {250, 60}});
             d.restore({0, 0, 50, 100});
             d.restore({0, 0, 50, 100});
             d.restore({10, 10, 20, 20});  // within the one before
         },
         "SR"},
        {"a restore beside the canvas",
         [](Drawing& d) {
             d.stroke({{0, 50}, {100, 60}});
             d.restore({-60, 0, 60, kH});
             d.restore({kW, 0, 10, kH});
         },
         "S"},
        {"a restore over a whole trace",
         [&](Drawing& d) {
             d.trace(line_at_y300);
             d.restore({0, 290, kW, 20});
         },
         ""},
        {"a restore over one drawing whole, clear of the other",
         [&](Drawing& d) {
             d.trace(line_at_y300);
             d.stroke({{50, 50}, {100, 60}});
             d.restore({30, 30, 100, 100});
         },
         "T"},
        {"a restore over one drawing whole and some of the other",
         [&](Drawing& d) {
             d.stroke({{50, 50}, {100, 60}});
             d.trace(line_at_y300);
             d.restore({0, 0, 110, 310});
         },
         "TR"},
        {"restores stay while something lies under them",
         [](Drawing& d) {
             d.stroke({{10, 50}, {250, 60}});
             d.restore({0, 0, 50, 100});
             d.restore({200, 0, 50, 100});
         },
         "SRR"},
        {"a restore over everything forgets the restores before it",
         [](Drawing& d) {
             d.stroke({{10, 50}, {250, 60}});
             d.restore({0, 0, 50, 100});
             d.trace({{0, 0, 100, 100, Colour(0xff0000)}});
             d.restore({-5, -5, kW + 10, kH + 10});
         },
         ""},
    };
    for (const Case& c : cases) {
        Drawing d;
        c.draw(d);
        EXPECT_EQ(Kinds(d.record), c.kinds) << c.name;
        EXPECT_TRUE(d.replaysToTheCanvas()) << c.name;
    }
}

// A trace that draws nothing on the canvas can never show: it leaves the record as it was, and
// the stroke in progress goes on in its own item.
TEST(DrawRecord, KeepsNothingOfATraceWhollyOffTheCanvas) {
    const std::vector<TraceSegment> off{{-50, 10, -1, 400, Colour(0xff)},
                                        {300, -20, 400, -1, Colour(0xff)},
                                        {0, kH, kW, kH + 30, Colour(0xff)}};
    struct Case {
        const char* name;
        std::function<void(Drawing&)> draw;
        std::string kinds;
    } cases[] = {
        {"on an empty record", [&](Drawing& d) { d.trace(off); }, ""},
        {"between two moves of a stroke",
         [&](Drawing& d) {
             d.stroke({{50, 50}, {100, 60}});
             d.trace(off);
             d.move(120, 90);
         },
         "S"},
    };
    for (const Case& c : cases) {
        Drawing d;
        c.draw(d);
        EXPECT_EQ(Kinds(d.record), c.kinds) << c.name;
        EXPECT_TRUE(d.replaysToTheCanvas()) << c.name;
    }
}

// However long a scribble goes on, and however often titles change beside it or over all of it,
// the record holds the one stroke.
TEST(DrawRecord, StaysShortHoweverLongAScribble) {
    struct Case {
        const char* name;
        Rect restored_every_100_moves;  // empty: none
    } cases[] = {
        {"alone", {}},
        {"with restores beside it", {0, 300, 238, 48}},
        {"with restores over all of it", {0, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        DrawRecord record(kW, kH);
        SharedList<StrokePoint> points{{100, 100}};
        std::mt19937 random(3);
        for (int i = 0; i < 10000; ++i) {
            const StrokePoint& last = points.back();
            points.push_back({std::clamp(last.x + int(random() % 7) - 3, 20, 180),
                              std::clamp(last.y + int(random() % 7) - 3, 20, 180)});
            record.extendStroke(points, GlowPen(0), CorePen(0));
            if (i % 100 == 50 && !c.restored_every_100_moves.empty())
                record.addRestore(c.restored_every_100_moves);
            ASSERT_LE(record.size(), 1u) << c.name << " after move " << i;
        }
        ASSERT_EQ(Kinds(record), "S") << c.name;
        const std::size_t bands = std::get<StrokeItem>(record[0].what).bands.size();
        // Wiped whole by the last restore, the stroke went on for 49 moves as a new item.
        const bool wiped = c.restored_every_100_moves == Rect{0, 0, 200, 200};
        EXPECT_EQ(bands, wiped ? 49u : 10000u) << c.name;
    }
}

// Random uses of the preview: strokes of several widths with presses mid-stroke, strokes going on
// after other drawings, traces on and off the canvas, restores under titles, over whole strokes,
// over everything and beside the canvas. The pruned record replays to the canvas's pixels.
TEST(DrawRecord, ReplaysToThePixelsOfTheWholeHistory) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::mt19937 random(seed);
        Drawing d;
        std::size_t operations = 0;
        const auto wander = [&](int moves) {
            for (int i = 0; i < moves; ++i) {
                if (random() % 12 == 0) d.press(int(random() % 300) - 6, int(random() % 430) - 7);
                const StrokePoint last = d.points.back();
                d.move(std::clamp(last.x + int(random() % 41) - 20, -15, kW + 15),
                       std::clamp(last.y + int(random() % 41) - 20, -15, kH + 15));
                ++operations;
            }
        };
        for (int round = 0; round < 14; ++round) {
            switch (random() % 6) {
                case 0:  // a new stroke
                    d.release();
                    d.width = int(random() % 3) * 3;
                    d.press(int(random() % 300) - 6, int(random() % 430) - 7);
                    wander(5 + int(random() % 25));
                    break;
                case 1:  // the stroke goes on, if there is one
                    if (!d.points.empty()) wander(1 + int(random() % 10));
                    break;
                case 2: {  // a trace, now and then wholly off the canvas
                    std::vector<TraceSegment> segments;
                    const int off = random() % 4 == 0 ? -400 : 0;
                    const int x = int(random() % 240) + off, y = int(random() % 380);
                    for (int i = 0; i < 40; ++i) {
                        const int sx = x + int(random() % 40), sy = y + int(random() % 30);
                        segments.push_back({sx, sy, sx + int(random() % 5) - 2,
                                            sy + int(random() % 5) - 2,
                                            Colour(random() & 0xffffff)});
                    }
                    d.trace(segments);
                    ++operations;
                    break;
                }
                case 3:  // a title's label changes
                    d.restore({int(random() % 260) - 10, int(random() % 400) - 10, 238, 48});
                    ++operations;
                    break;
                case 4:  // over the stroke in progress whole
                    if (!d.points.empty()) {
                        int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
                        d.points.forEach([&](const StrokePoint& p) {
                            l = std::min(l, p.x), t = std::min(t, p.y);
                            r = std::max(r, p.x), b = std::max(b, p.y);
                        });
                        const int m = d.width + 10;
                        d.restore({l - m, t - m, r - l + 2 * m, b - t + 2 * m});
                        ++operations;
                    }
                    break;
                default:  // everything, or nothing at all
                    d.restore(random() % 2 ? Rect{-3, -3, kW + 6, kH + 6} : Rect{kW, 10, 40, 40});
                    ++operations;
                    break;
            }
            ASSERT_TRUE(d.replaysToTheCanvas()) << "seed " << seed << ", round " << round;
        }
        EXPECT_LE(d.record.size(), operations) << "seed " << seed;
    }
}

}  // namespace
}  // namespace marevisk
