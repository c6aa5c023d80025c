/*
 * Tests the chip-text tracer TraceChipText and its single step NextTracePixel. The fixture builds
 * a source bitmap from rows of colours and hands a TraceState, made from its own fields, to both.
 * Tests that call NextTracePixel directly set width_, height_ and visited_ themselves first.
 * Segments come back through a Recorder as "colour:x1,y1>x2,y2", at twice the pixel coordinates.
 * Small hand-made pictures pin down walk order, end marks and edges, and random pictures must
 * match PlainTrace segment by segment and mark by mark.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "core/drawing/chip_trace.h"
#include "core/drawing/colour_likeness.h"
#include "core/drawing/trace_step.h"
#include "tests/core/drawing/plain_trace.h"

namespace marevisk {
namespace {

// Colours keep red in the low byte, so R is 0x0000ff. R is also the mark a walk leaves on the
// pixel where it ends.
constexpr Colour W(0xffffff), K(0x000000), R(0x0000ff), G(0x00ff00);
using testing::PlainTrace;
using testing::Recorder;

class TraceTest : public ::testing::Test {
  protected:
    BitmapObject source_, visited_;
    std::int32_t width_ = 0, height_ = 0;
    Colour background_;
    // Declared after the fields it is built from. Tests change width_, height_ and visited_ after
    // construction and expect NextTracePixel to see the new values.
    const TraceState state_{source_, visited_, width_, height_, background_};

    // Rows of the source picture, top row first.
    void source(const std::vector<std::vector<Colour>>& rows) {
        // The width comes from the first row, so rows must not be empty and every row must be as
        // long as the first.
        const int h = int(rows.size()), w = int(rows[0].size());
        source_.createBlank(w, h, 24, W);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                source_.setPixel(x, y, rows[std::size_t(y)][std::size_t(x)]);
    }
    // A fresh Recorder each call, so the result holds only this trace's segments.
    std::vector<std::string> trace() {
        Recorder r;
        TraceChipText(state_, r);
        return r.segments;
    }
};

TEST_F(TraceTest, AWalkFollowsLikePixelsAndSkipsColumnAndRowZero) {
    // Black lies at (0..2,0), (0..2,1) and (2,2). Only (1,1), (2,1) and (2,2) lie past row and
    // column 0.
    source({
        {K, K, K, K},
        {K, K, K, W},
        {W, W, K, W},
        {W, W, W, W},
    });
    // Scan from (1,1): up is row 0 (never), right (2,1), down (2,2), then up-left back to the
    // start, which the walk did not mark when it began; there it ends.
    EXPECT_EQ(trace(), (std::vector<std::string>{"0:2,2>4,2", "0:4,2>4,4", "0:4,4>2,2"}));
    EXPECT_EQ(visited_.pixel(1, 1), R) << "the end of the walk is marked red";
    EXPECT_EQ(visited_.pixel(2, 2), K);
    EXPECT_EQ(visited_.pixel(0, 0), W) << "row and column 0 never take part";
}

TEST_F(TraceTest, ALonePixelDrawsNothingAndIsMarked) {
    source({{W, W, W}, {W, G, W}, {W, W, W}});
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(visited_.pixel(1, 1), R);
}

TEST_F(TraceTest, AWalkReturnsToItsStartAndSegmentsTakeTheColourTheyLeadTo) {
    // A 2 x 2 block of like colours: down first, straight back up to the unmarked start, then
    // right and down.
    const Colour k2(0x101010);
    // K sits at (1,1) and (2,2), k2 at (2,1) and (1,2). The two differ by 0x10 in each channel, so
    // all four pixels are alike.
    source({{W, W, W, W}, {W, K, k2, W}, {W, k2, K, W}, {W, W, W, W}});
    EXPECT_EQ(trace(), (std::vector<std::string>{"101010:2,2>2,4", "0:2,4>2,2", "101010:2,2>4,2",
                                                 "0:4,2>4,4"}));
    // At (2,2) the like neighbours (2,1), (1,2) and (1,1) already carry their own colour in
    // visited_, so the walk stops there.
    EXPECT_EQ(visited_.pixel(2, 2), R);
}

TEST_F(TraceTest, TheSameTextTracesToTheSameSegmentsTwice) {
    source({{W, W, W, W, W}, {W, K, W, K, W}, {W, K, K, K, W}, {W, W, W, K, W}});
    const auto first = trace();
    EXPECT_FALSE(first.empty());
    // Both traces share visited_, so equal output shows the marks left by the first trace do not
    // change the second.
    EXPECT_EQ(trace(), first);
}

TEST_F(TraceTest, AnEmptySourceDrawsNothing) {
    // The source has no pixels, and width_ and height_ are still 0 from the fixture.
    source_.clear();
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(visited_.width(), -1);
}

TEST_F(TraceTest, RandomPicturesTraceAsThePlainWalkDoes) {
    std::mt19937 rng(7);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
    for (int picture = 0; picture < 300; ++picture) {
        // A width or height of 1 leaves only row or column 0, which never takes part, so such
        // pictures draw nothing.
        const int w = uniform(1, 40), h = uniform(1, 24);
        // A few base colours and shades around them close to the likeness limits: channels
        // 112 and 113 apart, sums 179 and 180 apart; white, and the red that ends a walk.
        std::vector<Colour> palette = {W, R};
        for (int k = 0; k < 3; ++k) {
            const int r = uniform(0, 255), g = uniform(0, 255), b = uniform(0, 255);
            palette.push_back(Colour(std::uint32_t(r | g << 8 | b << 16)));
            for (int shade = 0; shade < 3; ++shade) {
                const auto near = [&](int v) {
                    return std::clamp(
                        v + uniform(-1, 1) * uniform(55, 62) * (uniform(0, 1) ? 1 : 2), 0, 255);
                };
                palette.push_back(Colour(std::uint32_t(near(r) | near(g) << 8 | near(b) << 16)));
            }
        }
        std::vector<std::vector<Colour>> rows(std::size_t(h),
                                              std::vector<Colour>(std::size_t(w), W));
        for (auto& row : rows)
            for (Colour& c : row) c = palette[std::size_t(uniform(0, int(palette.size()) - 1))];
        source(rows);
        // A separate bitmap, so the plain walk and the tracer never see each other's marks.
        BitmapObject plain_visited;
        const std::vector<std::string> plain = PlainTrace(source_, plain_visited);
        ASSERT_EQ(trace(), plain) << "picture " << picture;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(visited_.pixel(x, y), plain_visited.pixel(x, y))
                    << "picture " << picture << " at " << x << "," << y;
    }
}

struct NeighbourCase {
    const char* name;
    int x, y;
    std::vector<std::pair<int, int>> like;  // like pixels around, others white
    // A want_x of -1 means no neighbour may be entered, and then want_y is not checked.
    int want_x, want_y;
};

TEST_F(TraceTest, NeighboursAreTriedInTheirFixedOrderWithinTheEdges) {
    const NeighbourCase cases[] = {
        {"up first", 2, 2, {{2, 1}, {2, 3}, {1, 2}}, 2, 1},
        {"down before left", 2, 2, {{2, 3}, {1, 2}}, 2, 3},
        {"left before right", 2, 2, {{3, 2}, {1, 2}}, 1, 2},
        {"straight before diagonal", 2, 2, {{1, 1}, {3, 2}}, 3, 2},
        {"up-left first diagonal", 2, 2, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}, 1, 1},
        {"down-left", 2, 2, {{1, 3}, {3, 3}, {3, 1}}, 1, 3},
        {"down-right before up-right", 2, 2, {{3, 3}, {3, 1}}, 3, 3},
        {"up-right last", 2, 2, {{3, 1}}, 3, 1},
        {"row 1 never looks up", 2, 1, {{2, 0}}, -1, 0},
        {"column 1 never looks left", 1, 2, {{0, 2}}, -1, 0},
        {"last row never looks down", 2, 4, {{2, 5}}, -1, 0},
        {"last column never looks right", 4, 2, {{5, 2}}, -1, 0},
        {"last row and column can be entered", 3, 3, {{4, 4}}, 4, 4},
    };
    for (const NeighbourCase& c : cases) {
        std::vector<std::vector<Colour>> rows(5, std::vector<Colour>(5, W));
        rows[std::size_t(c.y)][std::size_t(c.x)] = K;
        // Like pixels outside the 5 × 5 grid are dropped. Those cases check that the edge stops
        // the walk even with nothing beyond it.
        for (auto [x, y] : c.like)
            if (x < 5 && y < 5) rows[std::size_t(y)][std::size_t(x)] = K;
        source(rows);
        // source() sets only the bitmap, but NextTracePixel reads the size from these fields.
        width_ = height_ = 5;
        // A fresh all-white visited map each case, so no entries carry over between cases.
        visited_.createBlank(5, 5, 24, W);
        const PixelProbe next = NextTracePixel(state_, {c.x, c.y, K});
        EXPECT_EQ(next.x, c.want_x) << c.name;
        if (c.want_x != -1) {
            EXPECT_EQ(next.y, c.want_y) << c.name;
            EXPECT_EQ(next.colour, K) << c.name;
        }
    }
}

TEST_F(TraceTest, VisitedNeighboursAndWhiteAreNeverEntered) {
    source({{W, W, W, W}, {W, K, K, W}, {W, W, W, W}, {W, W, W, W}});
    width_ = height_ = 4;
    visited_.createBlank(4, 4, 24, W);
    // (1,1) has its like pixel to the right; up and left are row and column 0.
    EXPECT_EQ(NextTracePixel(state_, {1, 1, K}).x, 2);
    // Marking a pixel with its own colour is what counts as entered.
    visited_.setPixel(2, 1, K);  // entered before
    EXPECT_EQ(NextTracePixel(state_, {1, 1, K}).x, -1);
    // A white pixel next to a white one: the visited mark equals its colour from the start.
    EXPECT_EQ(NextTracePixel(state_, {2, 2, W}).x, -1);
}

}  // namespace
}  // namespace marevisk
