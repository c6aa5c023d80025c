// The placard's history, in the state the program runs in (the window built, shown and drawn,
// offscreen):
// - the memory 200 varied steps (typing bursts, title drags, strokes, colours, effects, traces,
//   added rows) hold over an 8000 x 6000 photo set as the background, against the heap in use
//   with that placard loaded and no step yet; goal: 64 MiB;
// - Ctrl+Z and Ctrl+Shift+Z on a glow stroke, a typed title and the background over a
//   4000 x 3000 photo, to the preview painted; goal: 30 ms. Each iteration also takes one repaint
//   of the whole preview (the floor), in turns with the key, and the counters give both medians
//   and their ratio.
// Run:
//   history_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/drawn_window.h"
#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "ui/controls/canvas.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/edit_box.h"
#include "ui/drawing/chip_text.h"
#include "ui/drawing/glow_stroke.h"
#include "ui/files/background_import.h"
#include "ui/titles/title_drag.h"
#include "ui/titles/title_slots.h"
#include "ui/views/placard_editor.h"
#include "ui/window/program_state.h"

namespace marevisk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMiB = 1 << 20;

std::optional<Placard> g_start;  // the placard as the window starts

// A photo-like picture: smooth shapes with grain, as a camera gives them, compressed row by row
// so that the whole picture is never in memory.
std::string Photo(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(w), c.image_height = JDIMENSION(h);
    c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<double> across(std::size_t(w), 0.0), down(std::size_t(h), 0.0),
        diagonal(std::size_t(w + h), 0.0);
    for (int x = 0; x < w; ++x) across[std::size_t(x)] = std::sin(x / 310.0);
    for (int y = 0; y < h; ++y) down[std::size_t(y)] = std::cos(y / 270.0);
    for (int d = 0; d < w + h; ++d) diagonal[std::size_t(d)] = std::sin(d / 900.0);
    std::vector<JSAMPLE> row(std::size_t(w) * 3);
    unsigned seed = 5;
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int n = int(seed >> 16 & 15) - 7;
            const double a = across[std::size_t(x)] * down[std::size_t(y)],
                         b = diagonal[std::size_t(x + y)];
            JSAMPLE* p = &row[std::size_t(x) * 3];
            p[0] = JSAMPLE(std::clamp(int(128 + 90 * a) + n, 0, 255));
            p[1] = JSAMPLE(std::clamp(int(120 + 70 * b) + n, 0, 255));
            p[2] = JSAMPLE(std::clamp(int(110 + 60 * a * b) + n, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// Counts the paints of a widget, so that a measurement ends once it has painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget& w) : widget_(w) { w.installEventFilter(this); }
    ~PaintWatch() override { widget_.removeEventFilter(this); }

    int paints() const { return paints_; }
    // Turns the event loop until the widget has painted since it had painted `seen` times; false
    // when it has not within `limit`. The filter sees the paint event before the widget paints,
    // so the paint is over once processEvents returns.
    bool until(int seen, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = Clock::now() + limit;
        while (paints_ == seen) {
            if (Clock::now() > deadline) return false;
            QApplication::processEvents();
        }
        return true;
    }
    // After an event the user caused: the repaint it asked for, if any.
    void settle() { until(paints_, std::chrono::milliseconds(250)); }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints_;
        return false;
    }

  private:
    QWidget& widget_;
    int paints_ = 0;
};

Canvas& Preview() {
    return Control<Canvas>("画板1");
}

// A key pressed in the window, as the keyboard gives it to the focused control.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* to = QApplication::focusWidget();
    if (!to) to = TheWindow().widget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}
void Undo() {
    Press(Qt::Key_Z, Qt::ControlModifier);
}
void Redo() {
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// The start of a session: the placard as the window first shows it, an empty history.
void StartFresh(PaintWatch& watch) {
    const int seen = watch.paints();
    ThePlacard().startFresh(*g_start);
    watch.until(seen, std::chrono::milliseconds(250));  // nothing to paint when nothing changed
}

// `bytes` as the background, as the picture button gives them to the preview.
bool UseBackground(const std::string& bytes, PaintWatch& watch) {
    const int seen = watch.paints();
    if (!UseBackgroundPicture(bytes, {}, QStringLiteral("photo.jpg"))) return false;
    return watch.until(seen);
}

// Keys typed into title k's box: `erase` backspaces, then `text` character by character, each
// key painted before the next. The box then loses the focus, which ends the burst.
void Type(int k, int erase, const QString& text, PaintWatch& watch) {
    auto& box = Control<EditBox>(SlotOf(k).edit);
    box.end(false);
    for (int i = 0; i < erase && !box.text().isEmpty(); ++i) {
        box.backspace();
        watch.settle();
    }
    for (const QChar ch : text) {
        box.insert(QString(ch));
        watch.settle();
    }
    ThePlacard().endTyping();
}

// A right-button stroke as a hand draws it: 2 to 4 pixels between pointer moves, its heading
// wandering, kept on the preview; each move painted before the next.
void Stroke(int moves, std::mt19937& random, PaintWatch& watch) {
    const StrokeState stroke = ProgramStroke();
    std::uniform_real_distribution<double> turn(-0.35, 0.35), step(2.0, 4.0);
    double x = 40 + random() % 208, y = 40 + random() % 336, heading = (random() % 628) / 100.0;
    BeginStroke(stroke, int(x), int(y));
    for (int i = 0; i < moves; ++i) {
        heading += turn(random);
        const double d = step(random);
        const double nx = x + d * std::cos(heading), ny = y + d * std::sin(heading);
        if (nx < 4 || nx > kCanvasWidth - 4 || ny < 4 || ny > kCanvasHeight - 4) {
            heading += 3.14159;  // back from the edge
            continue;
        }
        x = nx, y = ny;
        ExtendStroke(stroke, ThePlacard(), int(std::lround(x)), int(std::lround(y)));
        watch.settle();
    }
    EndStroke(stroke);
}

// Title k pressed, dragged by (dx, dy) over `ticks` ticks of its timer, released: the handlers
// read the pointer, so it moves.
void Drag(int k, int dx, int dy, int ticks, PaintWatch& watch) {
    const QPoint from = QCursor::pos();
    BeginTitleDrag(k, DragAnchorOfSlot(k));
    for (int t = 1; t <= ticks; ++t) {
        QCursor::setPos(from + QPoint(dx * t / ticks, dy * t / ticks));
        FollowTitleDrag(k, DragAnchorOfSlot(k));
        watch.settle();
    }
    EndTitleDrag(k);
}

// A colour chosen in title k's picker.
void ChooseColour(int k, Colour colour, PaintWatch& watch) {
    if (ThePlacard().placard().title(k).colour == colour) colour = Colour(colour.value ^ 0x404040);
    auto& picker = Control<ColourPicker>(SlotOf(k).picker);
    picker.setColour(colour);
    emit picker.colourChosen();
    watch.settle();
}

// An effect chosen in title k's menu.
void ChooseEffect(int k, TextEffect effect, PaintWatch& watch) {
    PlacardEditor& placard = ThePlacard();
    if (placard.placard().title(k).effect == effect)
        effect = effect == TextEffect::kNone ? TextEffect::kOutline : TextEffect::kNone;
    placard.apply(
        [&](Placard p) { return SetTitleEffect(std::move(p), k, effect, placard.layout()); },
        {StepKind::kEffect, k});
    watch.settle();
}

// `text` written on the text canvas and traced onto the preview by the chip-font button.
void Trace(const QString& text, PaintWatch& watch) {
    Control<EditBox>("编辑框6").setText(text);
    RenderChipText(ProgramTrace());
    watch.settle();
}

// The heap in use, and the resident set, with what the allocator holds free given back.
struct Memory {
    double heap = 0, resident = 0;
};
Memory MemoryNow() {
    QApplication::processEvents();
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    Memory now;
    now.heap = double(m.uordblks + m.hblkhd);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    now.resident = double(resident) * double(sysconf(_SC_PAGESIZE));
    return now;
}

// The one-in-a-cycle things a person does, ten to a cycle, in an order that mixes them.
constexpr int kSteps = 200;
const char* const kWords[] = {"Hello",    "举牌",     "Happy 2", "生日快乐", "Go team!",
                              "周末加油", "Marevisk", "第一名",  "Thanks",   "晚安"};
constexpr Colour kColours[] = {Colour(0x0000ff), Colour(0x00ff00), Colour(0xff0000),
                               Colour(0x00ffff), Colour(0xff00ff), Colour(0xffffff),
                               Colour(0x000000), Colour(0x3080c0)};
constexpr TextEffect kEffects[] = {TextEffect::kOutline, TextEffect::kShadow, TextEffect::kEmboss,
                                   TextEffect::kNone};

// Step i of the session (0-based). Each makes one step of the history.
void DoStep(int i, std::mt19937& random, PaintWatch& watch) {
    const int cycle = i / 10, k = 1 + (i + cycle) % 3;
    const Title& title = ThePlacard().placard().title(k);
    if (i == 57 || i == 123) {
        i == 57 ? AddOneTitle() : AddTwoTitles();
        return watch.settle();
    }
    switch (i % 10) {
        case 0:
        case 5: {
            // Words added to the title; a long one loses its last word first.
            const int erase = title.text.size() > 12 ? 5 : 0;
            return Type(k, erase, QString::fromUtf8(kWords[(i / 5) % 10]), watch);
        }
        case 1:
        case 4:
        case 8:
            return Stroke(60 + int(random() % 340), random, watch);
        case 2:
        case 7: {
            // Back toward the middle of the preview when the title strays.
            const int dx = int(random() % 61) - 30 +
                           (title.left > 120  ? -25
                            : title.left < 10 ? 25
                                              : 0),
                      dy = int(random() % 61) - 30 +
                           (title.top > 300  ? -25
                            : title.top < 60 ? 25
                                             : 0);
            return Drag(k, dx != 0 || dy != 0 ? dx : 7, dy, 4 + int(random() % 12), watch);
        }
        case 3:
            return ChooseColour(k, kColours[(i / 10 + k) % 8], watch);
        case 6:
            return ChooseEffect(k, kEffects[(i / 10) % 4], watch);
        default:
            if (cycle % 2 == 0) return Trace(QString::fromUtf8(kWords[cycle % 10]), watch);
            return ChooseColour(k, kColours[(i / 10 + k + 3) % 8], watch);
    }
}

// 200 steps over an 8000 x 6000 background: the heap in use, and the resident set, they add to
// the placard with that background and no step yet; then what clearing the history gives back
// (the steps alone, without what the placard itself grew by).
void TwoHundredStepsOver48Megapixels(benchmark::State& state) {
    PaintWatch watch(Preview());
    StartFresh(watch);
    const Memory empty = MemoryNow();
    {
        const std::string photo = Photo(8000, 6000);
        if (!UseBackground(photo, watch)) return state.SkipWithError("the photo was refused");
    }
    const Memory loaded = MemoryNow();
    QUndoStack& history = ThePlacard().history();
    const int start_steps = history.count();
    std::mt19937 random(11);
    const QPoint home = QCursor::pos();
    for (auto _ : state)
        for (int i = 0; i < kSteps; ++i) DoStep(i, random, watch);
    QCursor::setPos(home);
    const Memory after = MemoryNow();
    const int steps = history.count() - start_steps;
    history.clear();
    const Memory cleared = MemoryNow();

    const double beyond = after.heap - loaded.heap;
    state.counters["steps"] = steps;
    state.counters["document_MiB"] = (loaded.heap - empty.heap) / kMiB;
    state.counters["beyond_document_MiB"] = beyond / kMiB;
    state.counters["resident_beyond_MiB"] = (after.resident - loaded.resident) / kMiB;
    state.counters["history_alone_MiB"] = (after.heap - cleared.heap) / kMiB;
    std::printf(
        "%d steps over 8000 x 6000 (%.1f MiB of JPEG; the placard with it %.1f MiB): "
        "%.2f MiB of heap beyond it (resident %.2f MiB), the history alone %.2f MiB; "
        "goal 64 MiB: %s\n",
        steps, double(ThePlacard().placard().picture->bytes->size()) / kMiB,
        (loaded.heap - empty.heap) / kMiB, beyond / kMiB, (after.resident - loaded.resident) / kMiB,
        (after.heap - cleared.heap) / kMiB, beyond <= 64 * kMiB ? "holds" : "FAILS");
    if (steps != kSteps) state.SkipWithError("the session made another number of steps");
}
BENCHMARK(TwoHundredStepsOver48Megapixels)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

const std::string& Photo12Megapixels() {
    static const std::string photo = Photo(4000, 3000);
    return photo;
}

// The step on top of the history the timings undo and redo.
enum class LastStep { kStroke, kTyping, kBackground };

// A 4000 x 3000 photo as the background, a title typed and a 600-move stroke, in an order that
// puts `last` on top. Qt has drawn the window before.
bool PlacardEndingWith(LastStep last, PaintWatch& watch) {
    StartFresh(watch);
    std::mt19937 random(3);
    const auto type = [&] { Type(1, 0, QStringLiteral("举牌 Undo 标题"), watch); };
    const auto stroke = [&] { Stroke(600, random, watch); };
    if (last != LastStep::kBackground && !UseBackground(Photo12Megapixels(), watch)) return false;
    if (last == LastStep::kTyping) stroke(), type();
    if (last != LastStep::kTyping) type(), stroke();
    if (last == LastStep::kBackground && !UseBackground(Photo12Megapixels(), watch)) return false;
    return true;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The key on the step to the preview painted, against the floor: one repaint of the whole
// preview as the canvas asks for it, taken in the same iteration, before and after the key in
// turns. `back` then puts the step back, outside the timing.
void AgainstOneRepaint(benchmark::State& state, void (*key)(), void (*back)()) {
    PaintWatch watch(Preview());
    if (!PlacardEndingWith(LastStep(state.range(0)), watch))
        return state.SkipWithError("the photo was refused");
    const auto timed = [&](auto act) {
        const int seen = watch.paints();
        const auto start = Clock::now();
        act();
        const bool painted = watch.until(seen);
        return painted ? Ms(Clock::now() - start) : -1.0;
    };
    const auto repaint = [&] { Preview().changed(Preview().image().rect()); };
    if (key == &Redo) Undo(), watch.settle();
    key(), watch.settle(), back(), watch.settle();  // once untimed, as the user did before
    std::vector<double> step_ms, repaint_ms;
    bool floor_first = false;
    for (auto _ : state) {
        floor_first = !floor_first;
        const double floor_before = floor_first ? timed(repaint) : 0;
        const double step = timed(key);
        const double floor = floor_first ? floor_before : timed(repaint);
        back(), watch.settle();
        if (step < 0 || floor < 0) return state.SkipWithError("the preview did not paint");
        state.SetIterationTime(step / 1000);
        step_ms.push_back(step);
        repaint_ms.push_back(floor);
    }
    if (key == &Redo) Redo(), watch.settle();
    const double step = Median(step_ms), floor = Median(repaint_ms);
    state.counters["median_ms"] = step;
    state.counters["repaint_ms"] = floor;
    state.counters["x_repaint"] = step / floor;
}

void UndoToPaintedPreview(benchmark::State& state) {
    AgainstOneRepaint(state, &Undo, &Redo);
}
void RedoToPaintedPreview(benchmark::State& state) {
    AgainstOneRepaint(state, &Redo, &Undo);
}

void StepKinds(benchmark::internal::Benchmark* b) {
    b->ArgName("last");  // 0: a stroke, 1: a typed title, 2: the background
    for (const LastStep s : {LastStep::kStroke, LastStep::kTyping, LastStep::kBackground})
        b->Arg(int(s));
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(UndoToPaintedPreview)->Apply(StepKinds);
BENCHMARK(RedoToPaintedPreview)->Apply(StepKinds);

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::optional<marevisk::DrawnWindow> window(std::in_place);
    marevisk::g_start = marevisk::ThePlacard().placard();
    marevisk::Photo12Megapixels();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    marevisk::g_start.reset();
    window.reset();
    return 0;
}
