// A stroke item added whole, as a saved record gives it back, is the item its moves made: the
// same points, bands and pens, the same bounds, left out alike when it draws nothing; and it is
// always an item of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/document/draw_record.h"
#include "core/document/placard_edits.h"

namespace marevisk {
namespace {

constexpr int kW = 288, kH = 416;

// One thing done on the preview: 'p' a press at (x, y), 'm' a move to it, 'r' the button let go,
// 't' a trace of one segment to (x, y) from the point 40 pixels left of it, 'e' a restore of the
// 40 x 40 pixels from (x, y).
struct Step {
    char what;
    int x = 0, y = 0;
};

DrawRecord Drawn(const std::vector<Step>& steps, int width) {
    DrawRecord record(kW, kH);
    SharedList<StrokePoint> points;
    for (const Step& s : steps) {
        switch (s.what) {
            case 'p':
                points.push_back({s.x, s.y});
                break;
            case 'm':
                points.push_back({s.x, s.y});
                record.extendStroke(points, GlowPen(width), CorePen(width));
                break;
            case 'r':
                points.clear();
                break;
            case 't':
                record.addTrace({{s.x - 40, s.y, s.x, s.y, Colour(0x00ff00)}});
                break;
            default:
                record.addRestore({s.x, s.y, 40, 40});
        }
    }
    return record;
}

// The same record made again item by item, each stroke from lists of its own.
DrawRecord Rebuilt(const DrawRecord& drawn) {
    DrawRecord record(kW, kH);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto& what = drawn[i].what;
        if (const auto* s = std::get_if<StrokeItem>(&what)) {
            SharedList<StrokePoint> points;
            SharedList<std::uint32_t> bands;
            s->points.forEach([&](const StrokePoint& p) { points.push_back(p); });
            s->bands.forEach([&](std::uint32_t k) { bands.push_back(k); });
            record.addStroke(points, bands, s->glow, s->core);
        } else if (const auto* t = std::get_if<TraceItem>(&what)) {
            record.addTrace(t->segments);
        } else {
            record.addRestore(std::get<RestoreItem>(what).area);
        }
    }
    return record;
}

std::vector<Step> Scribble(unsigned seed, int moves, int reach) {
    std::mt19937 random(seed);
    std::vector<Step> steps{{'p', 140, 200}};
    int x = 140, y = 200;
    for (int i = 0; i < moves; ++i) {
        x += int(random() % unsigned(2 * reach + 1)) - reach;
        y += int(random() % unsigned(2 * reach + 1)) - reach;
        steps.push_back({random() % 15 == 0 ? 'p' : 'm', x, y});
    }
    return steps;
}

TEST(DrawRecordAddStroke, GivesTheItemsAndBoundsTheMovesGave) {
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        int width;
    } cases[] = {
        {"one move", {{'p', 10, 10}, {'m', 50, 60}}, 0},
        {"presses mid-stroke", {{'p', 30, 40}, {'m', 80, 45}, {'p', 150, 150}, {'m', 160, 60}}, 0},
        {"a long scribble with presses", Scribble(1, 3000, 6), 0},
        {"a wide pen over the canvas's edges", Scribble(2, 200, 90), 40},
        {"continued after a trace and a restore",
         {{'p', 30, 40},
          {'m', 60, 50},
          {'t', 200, 300},
          {'m', 90, 40},
          {'e', 70, 20},
          {'m', 110, 80},
          {'m', 120, 90}},
         3},
        {"two strokes, and one from outside the canvas in",
         {{'p', 5, 5}, {'m', 20, 30}, {'r'}, {'p', -500, -40}, {'m', -20, -3}, {'m', 40, 30}},
         6},
        {"far points", {{'p', -1000000, 5}, {'m', 1000000, 300}, {'m', 100, -1000000}}, 12},
    };
    for (const Case& c : cases) {
        const DrawRecord drawn = Drawn(c.steps, c.width);
        ASSERT_FALSE(drawn.empty()) << c.name;
        const DrawRecord rebuilt = Rebuilt(drawn);
        EXPECT_TRUE(rebuilt == drawn) << c.name;
        ASSERT_EQ(rebuilt.size(), drawn.size()) << c.name;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(rebuilt[i].bounds, drawn[i].bounds) << c.name << ", item " << i;
    }
}

TEST(DrawRecordAddStroke, KeepsNothingThatDrawsNothing) {
    const struct Case {
        const char* name;
        SharedList<StrokePoint> points;
        SharedList<std::uint32_t> bands;
    } cases[] = {
        {"no points", {}, {}},
        {"one point", {{10, 10}}, {}},
        {"one point and a band", {{10, 10}}, {1}},
        {"wholly off the canvas", {{-300, 10}, {-100, 400}, {-50, 20}}, {1, 2}},
        {"below the canvas", {{0, kH + 10}, {kW, kH + 10}}, {1}},
        {"a band of no segment", {{10, 10}, {50, 50}}, {0}},
        {"a band past the last point", {{10, 10}, {50, 50}}, {1, 2}},
        {"a band far past it", {{10, 10}, {50, 50}}, {0xffffffffu}},
    };
    for (const Case& c : cases) {
        DrawRecord record(kW, kH);
        record.addStroke(c.points, c.bands, GlowPen(0), CorePen(0));
        EXPECT_TRUE(record.empty()) << c.name;
        record.addTrace({{0, 100, 100, 100, Colour(0xff)}});
        record.addStroke(c.points, c.bands, GlowPen(0), CorePen(0));
        EXPECT_EQ(record.size(), 1u) << c.name << ", after a trace";
    }
}

// Added whole, a stroke never grows the item before it, even the same stroke with the same pens;
// a move that goes on from its points grows it as a move grows the item it made.
TEST(DrawRecordAddStroke, IsAlwaysAnItemOfItsOwn) {
    DrawRecord record(kW, kH);
    SharedList<StrokePoint> points{{30, 40}, {60, 50}, {90, 40}};
    const SharedList<std::uint32_t> bands{1, 2};
    record.addStroke(points, bands, GlowPen(0), CorePen(0));
    record.addStroke(points, bands, GlowPen(0), CorePen(0));
    ASSERT_EQ(record.size(), 2u);
    EXPECT_TRUE(record[0] == record[1]);

    points.push_back({120, 90});
    record.extendStroke(points, GlowPen(0), CorePen(0));
    ASSERT_EQ(record.size(), 2u);
    const auto& grown = std::get<StrokeItem>(record[1].what);
    EXPECT_TRUE(grown.points == points);
    EXPECT_TRUE(grown.bands == (SharedList<std::uint32_t>{1, 2, 3}));

    SharedList<StrokePoint> other{{30, 40}, {60, 50}, {90, 40}, {120, 90}, {130, 95}};
    record.extendStroke(other, GlowPen(0), CorePen(0));
    EXPECT_EQ(record.size(), 3u) << "another stroke is another item";
}

}  // namespace
}  // namespace marevisk
