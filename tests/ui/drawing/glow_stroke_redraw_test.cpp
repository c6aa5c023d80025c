// A move redraws only the cores its band covered; the pixels must be those of drawing the whole
// core again after every move, and those the renderer draws of the placard. Long random strokes,
// driven through the handlers, against a straightforward whole-core redraw on a copy of the
// preview.
#include <random>

#include "core/pixels/line_raster.h"
#include "render/placard_render.h"
#include "tests/window_fixture.h"
#include "ui/drawing/glow_stroke.h"

namespace marevisk::testing {
namespace {

// The stroke drawn the plain way: after every move, every segment's core again.
class WholeRedrawStroke {
  public:
    explicit WholeRedrawStroke(Image image) : image(std::move(image)) {}
    void begin(int x, int y) {
        active_ = true;
        last_ = {x, y};
        points_.push_back({x, y});
    }
    void extend(int x, int y) {
        if (!active_) return;
        DrawLine(image, {5, kModeMaskNotPen, Colour(0xffff00)}, last_.x, last_.y, x, y);
        const Pen core{0, kModeCopyPen, Colour(0xffffff)};
        DrawLine(image, core, last_.x, last_.y, x, y);
        points_.push_back({x, y});
        for (std::size_t k = 1; k < points_.size(); ++k)
            DrawLine(image, core, points_[k - 1].x, points_[k - 1].y, points_[k].x, points_[k].y);
        last_ = {x, y};
    }
    void end() {
        active_ = false;
        points_.clear();
    }
    Image image;

  private:
    bool active_ = false;
    StrokePoint last_;
    std::vector<StrokePoint> points_;
};

int DifferingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

class GlowStrokeRedrawTest : public WindowTest, public ::testing::WithParamInterface<unsigned> {
  protected:
    void begin(int x, int y) {
        BeginStroke(ProgramStroke(), x, y);
        reference_->begin(x, y);
    }
    void extend(int x, int y) {
        ExtendStroke(ProgramStroke(), ThePlacard(), x, y);
        reference_->extend(x, y);
    }
    void end() {
        EndStroke(ProgramStroke());
        reference_->end();
    }
    void expectSame(int move) {
        ASSERT_EQ(DifferingPixels(preview().image(), reference_->image), 0)
            << "after move " << move;
    }
    // The preview, kept up to date edit by edit, is what the renderer draws of the placard.
    void expectRendered() {
        Placard bare = placard();
        for (Title& t : bare.titles) t.shown = false;
        EXPECT_EQ(DifferingPixels(RenderPlacard(bare, PreviewView(bare)).image, preview().image()),
                  0);
    }
    std::unique_ptr<WholeRedrawStroke> reference_;
};

// A hand's scribble: mostly 2 to 4 pixel steps in a slowly turning direction, with pauses,
// returns to old parts of the stroke, jumps, excursions past the edge, presses while the stroke
// goes on, new strokes, and other drawing on the preview in between.
TEST_P(GlowStrokeRedrawTest, LongRandomStrokesGiveThePixelsOfAWholeRedraw) {
    reference_ = std::make_unique<WholeRedrawStroke>(preview().image());
    std::mt19937 rng(GetParam());
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
    const int w = preview().image().width, h = preview().image().height;
    std::vector<StrokePoint> visited;
    double x = uniform(0, w - 1), y = uniform(0, h - 1), heading = 0;
    begin(int(x), int(y));
    constexpr int kMoves = 4000;
    for (int move = 1; move <= kMoves; ++move) {
        const int what = uniform(0, 9999) / 10;
        const bool new_stroke = uniform(0, 2999) == 0;
        if (what < 80) {
            // a pause: the pointer reports the same place again
        } else if (what < 110 && !visited.empty()) {
            const StrokePoint old = visited[std::size_t(uniform(0, int(visited.size()) - 1))];
            x = old.x, y = old.y;  // straight back onto an old part
        } else if (what < 115) {
            x = uniform(-40, w + 40), y = uniform(-40, h + 40);  // a long jump, maybe outside
        } else if (what < 118) {
            begin(int(x), int(y));  // pressed again while the stroke goes on
            x += uniform(-30, 30), y += uniform(-30, 30);
        } else if (new_stroke) {
            end();
            x = uniform(0, w - 1), y = uniform(0, h - 1);
            begin(int(x), int(y));
            continue;
        } else if (what < 121) {
            // Something else changes the preview: a title moved off it, or a traced line.
            const Rect area{uniform(0, w - 1), uniform(0, h - 1), uniform(1, 80), uniform(1, 60)};
            edit([&](Placard p) { return RestoreBackground(std::move(p), area); });
            const Rect r = area.intersected(preview().image().rect());
            for (int yy = r.y; yy < r.bottom(); ++yy)
                for (int xx = r.x; xx < r.right(); ++xx)
                    reference_->image.row(yy)[xx] = preview().image().at(xx, yy);
            continue;
        } else if (what < 122) {
            const int a = uniform(0, w), b = uniform(0, h), c = uniform(0, w), d = uniform(0, h);
            drawLine(a, b, c, d, Colour(0x3366cc));
            DrawLine(reference_->image, {0, kModeCopyPen, Colour(0x3366cc)}, a, b, c, d);
            continue;
        } else {
            heading += std::uniform_real_distribution(-0.6, 0.6)(rng);
            const double step = std::uniform_real_distribution(2.0, 4.0)(rng);
            x += step * std::cos(heading), y += step * std::sin(heading);
            if (x < -10 || x > w + 10 || y < -10 || y > h + 10) heading += 3.14159;
        }
        extend(int(std::lround(x)), int(std::lround(y)));
        visited.push_back({int(std::lround(x)), int(std::lround(y))});
        if (move % 50 == 0) expectSame(move);
    }
    expectSame(kMoves);
    expectRendered();
    end();
}

INSTANTIATE_TEST_SUITE_P(Seeds, GlowStrokeRedrawTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace marevisk::testing
