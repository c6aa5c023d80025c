// Benchmarks of the work that happens while the user waits: tracing the chip text, one pointer
// move on a long stroke, refusing a forged picture, saving the placard. They run offscreen in
// the state the program is in: the window built, shown and drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <cmath>
#include <memory>
#include <optional>

#include "app/toolkit_setup.h"
#include "bench/drawn_window.h"
#include "codecs/picture_decoder.h"
#include "core/document/placard_edits.h"
#include "core/drawing/chip_trace.h"
#include "core/drawing/colour_likeness.h"
#include "core/io/whole_file.h"
#include "core/pixels/line_raster.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/picture_maker.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/drawing/chip_text.h"
#include "ui/drawing/glow_stroke.h"
#include "ui/files/capture.h"
#include "ui/views/placard_editor.h"
#include "ui/window/program_state.h"

namespace marevisk {
namespace {

// The longest start of a line of test text that the 374-pixel text canvas shows whole.
QString TextThatFits() {
    const QString line = QStringLiteral("芯片字体测试举牌图片自定义标题颜色和字体选择");
    Canvas& text_canvas = Control<Canvas>("画板2");
    QFont font(QStringLiteral("微软雅黑"));  // the text canvas's font, as the window sets it
    font.setPixelSize(21);
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    int n = int(line.size());
    while (n > 0 && metrics.horizontalAdvance(line.left(n)) > text_canvas.image().width) --n;
    return line.left(n);
}

// One click of the chip-font button on a text that fits the text canvas. Reports how many
// characters that is and how many source pixels the trace walks through.
void ChipTextThatFits(benchmark::State& state) {
    const QString text = TextThatFits();
    Control<EditBox>("编辑框6").setText(text);
    for (auto _ : state) RenderChipText(ProgramTrace());
    int traced = 0;
    for (int y = 1; y < TraceHeight; ++y)
        for (int x = 1; x < TraceWidth; ++x)
            traced += SourceBitmap->pixel(x, y) != Colour(0xffffff);
    state.counters["characters"] = double(text.size());
    state.counters["traced_pixels"] = traced;
}
BENCHMARK(ChipTextThatFits)->Unit(benchmark::kMillisecond);

// The preview's pixels, drawn on with one-pixel lines as a trace draws its segments.
class PreviewTarget : public TraceTarget {
  public:
    explicit PreviewTarget(Canvas& canvas) : canvas_(canvas) {}
    void setPenColour(Colour colour) override { pen_.colour = colour; }
    void drawLine(int x1, int y1, int x2, int y2) override {
        canvas_.changed(DrawLine(canvas_.pixels(), pen_, x1, y1, x2, y2));
    }

  private:
    Canvas& canvas_;
    Pen pen_;
};

// Renders the fitting text once; the three walks below trace that picture onto the preview.
void RenderTextThatFits() {
    Control<EditBox>("编辑框6").setText(TextThatFits());
    RenderChipText(ProgramTrace());
}

// The tracer's walk alone, on the rendered text.
void ChipTraceWalk(benchmark::State& state) {
    RenderTextThatFits();
    PreviewTarget preview(Control<Canvas>("画板1"));
    for (auto _ : state) TraceChipText(ProgramTrace(), preview);
}
BENCHMARK(ChipTraceWalk)->Unit(benchmark::kMicrosecond);

// The floor: the same walk written directly, whole-number likeness on flat arrays, drawing the
// same lines on the same canvas.
void ChipTraceFloor(benchmark::State& state) {
    RenderTextThatFits();
    PreviewTarget preview(Control<Canvas>("画板1"));
    const BitmapObject& source = *SourceBitmap;
    const int w = source.width(), h = source.height();
    std::vector<std::uint32_t> pixels(std::size_t(w * h)), visited;
    for (auto _ : state) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[std::size_t(y * w + x)] = source.pixel(x, y).value;
        visited.assign(std::size_t(w * h), 0xffffffu);
        const auto alike = [](std::uint32_t a, std::uint32_t b) {
            const int dr = int(a & 255) - int(b & 255), dg = int(a >> 8 & 255) - int(b >> 8 & 255),
                      db = int(a >> 16 & 255) - int(b >> 16 & 255);
            return std::abs(dr + dg + db) <= 179 && std::abs(dr) <= 112 && std::abs(dg) <= 112 &&
                   std::abs(db) <= 112;
        };
        constexpr int kDx[8] = {0, 0, -1, 1, -1, -1, 1, 1}, kDy[8] = {-1, 1, 0, 0, -1, 1, 1, -1};
        for (int x = 1; x < w; ++x)
            for (int y = 1; y < h; ++y) {
                int cx = x, cy = y, ci = y * w + x;
                if (visited[std::size_t(ci)] == pixels[std::size_t(ci)]) continue;
                for (;;) {
                    const bool ok[4] = {cy >= 2, cy <= h - 2, cx >= 2, cx <= w - 2};
                    const bool allowed[8] = {ok[0],          ok[1],          ok[2],
                                             ok[3],          ok[0] && ok[2], ok[1] && ok[2],
                                             ok[3] && ok[1], ok[3] && ok[0]};
                    int k = 0, ni = 0;
                    for (; k < 8; ++k) {
                        if (!allowed[k]) continue;
                        ni = ci + kDy[k] * w + kDx[k];
                        if (alike(pixels[std::size_t(ci)], pixels[std::size_t(ni)]) &&
                            visited[std::size_t(ni)] != pixels[std::size_t(ni)])
                            break;
                    }
                    if (k == 8) {
                        visited[std::size_t(ci)] = 0x0000ffu;
                        break;
                    }
                    preview.setPenColour(Colour(pixels[std::size_t(ni)]));
                    preview.drawLine(2 * cx, 2 * cy, 2 * (cx + kDx[k]), 2 * (cy + kDy[k]));
                    visited[std::size_t(ni)] = pixels[std::size_t(ni)];
                    cx += kDx[k], cy += kDy[k], ci = ni;
                }
            }
    }
}
BENCHMARK(ChipTraceFloor)->Unit(benchmark::kMicrosecond);

// The peer from before: every step through NextTracePixel-like probes of the bitmap objects
// and the double-precision ColourLikeness.
void ChipTraceThroughTheBitmapObjects(benchmark::State& state) {
    RenderTextThatFits();
    PreviewTarget preview(Control<Canvas>("画板1"));
    const BitmapObject& source = *SourceBitmap;
    BitmapObject visited;
    const int w = source.width(), h = source.height();
    constexpr int kDx[8] = {0, 0, -1, 1, -1, -1, 1, 1}, kDy[8] = {-1, 1, 0, 0, -1, 1, 1, -1};
    for (auto _ : state) {
        visited.createBlank(w, h, source.depth(), Colour(0xffffff));
        for (int x = 1; x < w; ++x)
            for (int y = 1; y < h; ++y) {
                int cx = x, cy = y;
                Colour c = source.pixel(x, y);
                if (visited.pixel(x, y) == c) continue;
                for (;;) {
                    int k = 0;
                    Colour n;
                    for (; k < 8; ++k) {
                        const int nx = cx + kDx[k], ny = cy + kDy[k];
                        if (nx < 1 || ny < 1 || nx >= w || ny >= h) continue;
                        n = source.pixel(nx, ny);
                        if (ColourLikeness(c, n, LikenessFactor) == 1 && visited.pixel(nx, ny) != n)
                            break;
                    }
                    if (k == 8) {
                        visited.setPixel(cx, cy, Colour(0x0000ff));
                        break;
                    }
                    preview.setPenColour(n);
                    preview.drawLine(2 * cx, 2 * cy, 2 * (cx + kDx[k]), 2 * (cy + kDy[k]));
                    visited.setPixel(cx + kDx[k], cy + kDy[k], n);
                    cx += kDx[k], cy += kDy[k], c = n;
                }
            }
    }
}
BENCHMARK(ChipTraceThroughTheBitmapObjects)->Unit(benchmark::kMicrosecond);

// A scribble as a hand draws it: 2 to 4 pixels (at most 5) between pointer moves, crossing and
// revisiting itself all over the preview.
StrokePoint ScribblePoint(int i) {
    const double t = i * 0.02;
    return {int(144 + 130 * std::sin(1.3 * t)), int(208 + 190 * std::sin(t))};
}

constexpr int kStrokePoints = 10000;
constexpr int kMovesPerStroke = 1000;  // then a fresh 10,000-point stroke, outside the timing

// Wipes the preview and draws the first 10,000 points of the scribble as moves. Returns the
// number of the next point.
int StartScribble() {
    PlacardEditor& placard = ThePlacard();
    EndStroke(ProgramStroke());
    placard.apply([](Placard p) { return RestoreBackground(std::move(p), p.canvas()); });
    BeginStroke(ProgramStroke(), ScribblePoint(0).x, ScribblePoint(0).y);
    for (int i = 1; i < kStrokePoints; ++i)
        ExtendStroke(ProgramStroke(), placard, ScribblePoint(i).x, ScribblePoint(i).y);
    QApplication::processEvents();
    return kStrokePoints;
}

// Counts the pixels the preview paints.
class PaintedArea : public QObject {
  public:
    explicit PaintedArea(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    ~PaintedArea() override { widget_->removeEventFilter(this); }
    double pixels = 0;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += double(r.width()) * r.height();
            ++paints;
        }
        return false;
    }

  private:
    QWidget* widget_;
};

// One natural move continuing a 10,000-point stroke (up to 11,000 as the moves go on): the
// drawing only.
void NaturalMoveOnATenThousandPointStroke(benchmark::State& state) {
    PlacardEditor& preview = ThePlacard();
    int next = StartScribble();
    for (auto _ : state) {
        if (next == kStrokePoints + kMovesPerStroke) {
            state.PauseTiming();
            next = StartScribble();
            state.ResumeTiming();
        }
        const StrokePoint p = ScribblePoint(next++);
        ExtendStroke(ProgramStroke(), preview, p.x, p.y);
    }
    EndStroke(ProgramStroke());
    QApplication::processEvents();
}
BENCHMARK(NaturalMoveOnATenThousandPointStroke)->Unit(benchmark::kMicrosecond);

// The same with the repaint the move asks for, as the event loop delivers it; reports the
// painted pixels per move.
void MoveWithItsRepaint(benchmark::State& state) {
    PlacardEditor& preview = ThePlacard();
    int next = StartScribble();
    PaintedArea painted(&Control<Canvas>("画板1"));
    for (auto _ : state) {
        if (next == kStrokePoints + kMovesPerStroke) {
            state.PauseTiming();
            next = StartScribble();
            painted.pixels = 0, painted.paints = 0;
            state.ResumeTiming();
        }
        const StrokePoint p = ScribblePoint(next++);
        ExtendStroke(ProgramStroke(), preview, p.x, p.y);
        QApplication::processEvents();
    }
    const int moves = next - kStrokePoints;
    state.counters["painted_px_per_move"] = painted.pixels / std::max(moves, 1);
    state.counters["paints_per_move"] = double(painted.paints) / std::max(moves, 1);
    EndStroke(ProgramStroke());
    QApplication::processEvents();
}
void NaturalMoveWithItsRepaint(benchmark::State& state) {
    MoveWithItsRepaint(state);
}
BENCHMARK(NaturalMoveWithItsRepaint)->Unit(benchmark::kMicrosecond);

// The same in a window grown to 1400 x 1000, where the preview shows the placard at about 2.3
// times its own pixels, drawn again at that size: the rows each move touches are drawn again
// from the background kept at that size and the record replayed onto them.
void NaturalMoveWithItsRepaintInAGrownWindow(benchmark::State& state) {
    QWidget* top = TheWindow().widget();
    const QSize form = top->size();
    top->resize(1400, 1000);
    QApplication::processEvents();
    state.counters["zoom"] = Control<Canvas>("画板1").zoom();
    MoveWithItsRepaint(state);
    top->resize(form);
    QApplication::processEvents();
}
BENCHMARK(NaturalMoveWithItsRepaintInAGrownWindow)->Unit(benchmark::kMicrosecond);

// The peer: the same moves drawing the whole core again after every move, as the stroke once
// did (onto the same pixels, with the same pens).
void NaturalMoveRedrawingTheWholeCore(benchmark::State& state) {
    Canvas& preview = Control<Canvas>("画板1");
    const auto line = [&](const Pen& pen, StrokePoint a, StrokePoint b) {
        preview.changed(DrawLine(preview.pixels(), pen, a.x, a.y, b.x, b.y));
    };
    int next = StartScribble();
    std::vector<StrokePoint> points;
    for (int i = 0; i < next; ++i) points.push_back(ScribblePoint(i));
    for (auto _ : state) {
        if (next == kStrokePoints + kMovesPerStroke) {
            state.PauseTiming();
            next = StartScribble();
            points.resize(std::size_t(next));
            state.ResumeTiming();
        }
        const StrokePoint from = points.back(), p = ScribblePoint(next++);
        const Pen glow = GlowPen(StrokeWidth), core = CorePen(StrokeWidth);
        line(glow, from, p);
        line(core, from, p);
        points.push_back(p);
        for (std::size_t k = 1; k < points.size(); ++k) line(core, points[k - 1], points[k]);
    }
    EndStroke(ProgramStroke());
    QApplication::processEvents();
}
BENCHMARK(NaturalMoveRedrawingTheWholeCore)->Unit(benchmark::kMicrosecond);

void RefuseAForgedHugeBmp(benchmark::State& state) {
    std::string bmp =
        fixtures::MakeBmp({64, 64, 24}, std::vector<std::uint32_t>(64 * 64, 0x123456));
    fixtures::PutLE(bmp, 18, 65500, 4);
    fixtures::PutLE(bmp, 22, 65500, 4);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFitted(bmp, 288, 416, 0xff000000u));
}
BENCHMARK(RefuseAForgedHugeBmp)->Unit(benchmark::kMicrosecond);

void RefuseAForgedHugeJpeg(benchmark::State& state) {
    // A few KB of real JPEG whose frame header claims 65,500 x 65,500.
    std::string jpeg = fixtures::MakeJpeg(Image(64, 64, MakeArgb(1, 2, 3)));
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (std::uint8_t(jpeg[i]) == 0xff && std::uint8_t(jpeg[i + 1]) == 0xc0) {
            jpeg[i + 5] = jpeg[i + 7] = char(0xff);
            jpeg[i + 6] = jpeg[i + 8] = char(0xdc);
            break;
        }
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFitted(jpeg, 288, 416, 0xff000000u));
}
BENCHMARK(RefuseAForgedHugeJpeg)->Unit(benchmark::kMicrosecond);

void SaveThePlacard(benchmark::State& state) {
    const std::string path = "/tmp/marevisk-bench-save.jpg";
    for (auto _ : state) {
        const std::string bytes = CaptureWindow(PreviewCanvasHandle, 222, 389);
        if (!WriteWholeFile(path, bytes)) state.SkipWithError("the placard could not be written");
    }
    std::remove(path.c_str());
}
BENCHMARK(SaveThePlacard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::optional<marevisk::DrawnWindow> window(std::in_place);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
