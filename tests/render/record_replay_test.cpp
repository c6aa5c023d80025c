// The record of a canvas replayed over its background gives the canvas's pixels again, at any
// scale and band by band.
#include "render/record_replay.h"

#include <gtest/gtest.h>

#include <random>

#include "core/pixels/line_raster.h"
#include "core/pixels/raster_op.h"
#include "render/band_render.h"
#include "render/record_replay.h"
#include "tests/fixtures/picture_maker.h"

namespace marevisk {
namespace {

// A canvas in plain code: the image, its background and its record, kept as the preview does.
struct PlainCanvas {
    static constexpr int kW = 288, kH = 416;
    Argb colour = MakeArgb(240, 240, 240);
    Image picture;
    Rect place{30, 40, 200, 300};
    Image image{kW, kH};
    std::vector<RecordEntry> record;  // every line that changed pixels, and every restore
    Pen pen;

    PlainCanvas() : picture(200, 300) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.row(y)[x] = MakeArgb(x % 256, (y * 3) % 256, (x * y) % 256);
        restore(image.rect());
    }
    void restore(const Rect& area) {
        const Rect r = area.intersected(image.rect());
        if (r.empty()) return;
        image.fill(r, colour);
        image.blit(picture, place.x, place.y, r);
        RecordEntry e;
        e.kind = RecordEntry::Kind::Restore;
        e.area = r;
        record.push_back(e);
    }
    void line(long long x1, long long y1, long long x2, long long y2) {
        const Rect changed = DrawLine(image, pen, x1, y1, x2, y2);
        if (!changed.empty())
            record.push_back({RecordEntry::Kind::Line, x1, y1, x2, y2, pen, changed});
    }
    // The glow stroke: a masked 5-pixel band and a white core per move, then the whole core again.
    void stroke(const std::vector<std::pair<int, int>>& points) {
        for (std::size_t n = 1; n < points.size(); ++n) {
            const auto [lx, ly] = points[n - 1];
            const auto [x, y] = points[n];
            pen = {5, kModeMaskNotPen, Colour(0xffff00)};
            line(lx, ly, x, y);
            pen = {0, kModeCopyPen, Colour(0xffffff)};
            line(lx, ly, x, y);
            for (std::size_t k = 1; k <= n; ++k)
                line(points[k - 1].first, points[k - 1].second, points[k].first, points[k].second);
        }
    }
    CanvasBackground background() const { return {kW, kH, colour, place, &picture, {}}; }
    Image replay(const RenderView& view) const {
        Image out;
        EXPECT_FALSE(PaintBackground(out, view, background()).failed());
        ReplayRecord(out, view, record, background());
        return out;
    }
};

std::vector<std::pair<int, int>> Wander(std::mt19937& random, int n) {
    std::vector<std::pair<int, int>> points;
    int x = 20 + int(random() % 240), y = 20 + int(random() % 370);
    for (int i = 0; i < n; ++i) {
        x = std::clamp(x + int(random() % 9) - 4, -5, 292);
        y = std::clamp(y + int(random() % 9) - 4, -5, 420);
        points.push_back({x, y});
    }
    return points;
}

// A busy use: strokes, chip-like dotted segments, restores under titles, odd modes and widths.
void BusyUse(PlainCanvas& canvas, unsigned seed) {
    std::mt19937 random(seed);
    for (int round = 0; round < 6; ++round) {
        canvas.stroke(Wander(random, 40));
        for (int i = 0; i < 60; ++i) {  // a trace: short copy-pen steps in many colours
            canvas.pen = {0, kModeCopyPen, Colour(random() & 0xffffff)};
            const int x = int(random() % 140) * 2, y = int(random() % 20) * 2;
            canvas.line(x, y, x + 2 * (int(random() % 3) - 1), y + 2 * (int(random() % 3) - 1));
        }
        canvas.pen = {int(random() % 12), int(random() % 16), Colour(random() & 0xffffff)};
        canvas.line(random() % 300, random() % 430, random() % 300, random() % 430);
        canvas.restore({int(random() % 250), int(random() % 380), 238, 48});
        // The same line twice with an operation that does not repeat to the same result.
        canvas.pen = {int(random() % 4), 6, Colour(random() & 0xffffff)};
        const long long x = random() % 280, y = random() % 400;
        canvas.line(x, y, x + 40, y + 15);
        canvas.line(x, y, x + 40, y + 15);
    }
}

class ReplayTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ReplayTest, AtItsOwnSizeTheReplayIsTheCanvas) {
    PlainCanvas canvas;
    BusyUse(canvas, GetParam());
    ASSERT_GT(canvas.record.size(), 0u);
    EXPECT_EQ(canvas.replay(UnitView(PlainCanvas::kW, PlainCanvas::kH)).pixels,
              canvas.image.pixels);
}

TEST_P(ReplayTest, ScaledLinesKeptOffLaterRestoresEqualReplayingTheRestores) {
    PlainCanvas canvas;
    BusyUse(canvas, GetParam());
    const std::vector<RecordEntry>& entries = canvas.record;
    for (const RenderView& view :
         {RenderView{0, 0, 2.5, 2.5, 720, 1040}, RenderView{30, 40, 3.0, 3.02, 600, 906}}) {
        Image background;
        // The canvas's picture has no file to decode at other scales: the background is its
        // colour there, for both replays alike.
        static_cast<void>(PaintBackground(background, view, canvas.background()));
        Image masked = background, restoring = background;
        ReplayRecord(masked, view, entries, canvas.background());
        ReplayRecordRestoring(restoring, view, entries, background);
        EXPECT_EQ(masked.pixels, restoring.pixels) << view.sx;
    }
}

// Band by band (as exports are encoded while they are made) the picture decoded at its own size
// and the record replayed give the whole render's pixels, whatever the cuts; the cuts keep clear
// of the ranges asked for.
TEST_P(ReplayTest, BandsGiveTheWholeRendersPixels) {
    PlainCanvas canvas;
    BusyUse(canvas, GetParam());
    const std::vector<RecordEntry>& entries = canvas.record;
    Image photo(500, 750);  // the picture at 2.5 times its drawn size
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            photo.row(y)[x] = MakeArgb(x % 256, (y * 3) % 256, (x ^ y) % 256);
    const std::string jpeg = fixtures::MakeJpeg(photo);
    CanvasBackground background = canvas.background();
    background.source = jpeg;
    BandCuts plain, around;
    plain.rows = 7;
    around.rows = 32;
    around.most = 150;
    around.whole = {{100, 230}, {240, 600}, {700, 705}};  // the second one is too tall to keep
    for (const RenderView& view :
         {RenderView{30, 40, 2.5, 2.5, 500, 750}, RenderView{0, 0, 2.5, 2.5, 720, 1040}}) {
        ASSERT_TRUE(StreamsIntoBands(view, background));
        Image whole;
        ASSERT_FALSE(PaintBackground(whole, view, background).failed());
        ReplayRecord(whole, view, entries, background);
        for (const BandCuts& cuts : {plain, around}) {
            Image bands(view.width, view.height, 0u);
            int next = 0;
            const Failure f =
                RenderBands(view, background, entries, cuts, [&](Image& band, int top) {
                    EXPECT_EQ(top, next);
                    EXPECT_LE(band.height, std::max(cuts.rows, cuts.most));
                    bands.blit(band, 0, top, bands.rect());
                    next = top + band.height;
                    for (const auto& [first, end] : cuts.whole)
                        EXPECT_FALSE(end - first <= cuts.most && first < next && next < end)
                            << next;
                    band = Image();  // the renderer must make do without the buffer
                    return Failure();
                });
            EXPECT_FALSE(f.failed());
            EXPECT_EQ(next, view.height);
            EXPECT_TRUE(bands.pixels == whole.pixels) << view.width << ", " << cuts.rows;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplayTest, ::testing::Values(1u, 2u, 3u, 17u, 99u));

}  // namespace
}  // namespace marevisk
