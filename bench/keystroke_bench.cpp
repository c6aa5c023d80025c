// A key typed into a title that lies on the sheet, to the preview painted, in the state the
// program runs in (the window built, shown and drawn, offscreen): the titles on the sheet are
// fitted again and drawn again, in flat colour or in the sheet's light. Goal: 5 ms a title on the
// sheet. In rows and in columns. Each iteration also takes the floor, one layout of the title's
// text in its fitted font, in turns with the key; the counters give both medians and their ratio.
// Run:
//   keystroke_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextLayout>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "bench/drawn_window.h"
#include "core/document/placard_edits.h"
#include "render/title_look.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/titles/title_slots.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<Placard> g_start;  // the placard as the window starts

// Counts the preview's paints, to wait for the one a key asked for.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget& w) : widget_(w) { w.installEventFilter(this); }
    ~PaintWatch() override { widget_.removeEventFilter(this); }
    int paints() const { return paints_; }
    bool until(int seen) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (paints_ == seen) {
            if (Clock::now() > deadline) return false;
            QApplication::processEvents();
        }
        return true;
    }
    void settle() {
        const auto deadline = Clock::now() + std::chrono::milliseconds(250);
        const int seen = paints_;
        while (paints_ == seen && Clock::now() < deadline) QApplication::processEvents();
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints_;
        return false;
    }

  private:
    QWidget& widget_;
    int paints_ = 0;
};

void Key(QWidget& to, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&to, &release);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Args: how many titles lie on the sheet (1..3), whether they take the sheet's light, and
// whether they are written in columns.
void KeyOnTheSheet(benchmark::State& state) {
    const int titles = int(state.range(0));
    const bool light = state.range(1) != 0;
    const bool vertical = state.range(2) != 0;
    PlacardEditor& editor = ThePlacard();
    Canvas& preview = Control<Canvas>("画板1");
    PaintWatch watch(preview);
    const char* const texts[] = {"恭喜发财", "Happy New Year", "万事如意 心想事成"};
    editor.apply([&](Placard p) {
        p = *g_start;
        const TitleLayout& layout = editor.layout();
        for (int k = 1; k <= titles; ++k) {
            p = SetTitleText(std::move(p), k, texts[k - 1], layout);
            p = PutTitleOnSheet(std::move(p), k, true, layout);
            p = SetTitleLight(std::move(p), k, light, layout);
            p = SetTitleVertical(std::move(p), k, vertical, layout);
        }
        return p;
    });
    watch.settle();
    auto& box = Control<EditBox>(SlotOf(1).edit);
    box.setFocus();
    box.end(false);
    const auto timed = [&](auto act) {
        const int seen = watch.paints();
        const auto start = Clock::now();
        act();
        return watch.until(seen) ? Ms(Clock::now() - start) : -1.0;
    };
    // The floor: the title's text laid out once in the font it is drawn in.
    const auto layout_once = [&] {
        const TitleDrawing d = DrawingOf(editor.placard(), 1);
        const auto start = Clock::now();
        QTextLayout layout(d.look.text, d.look.font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        benchmark::DoNotOptimize(layout.maximumWidth());
        return Ms(Clock::now() - start);
    };
    std::vector<double> key_ms, layout_ms;
    bool floor_first = false;
    for (auto _ : state) {
        floor_first = !floor_first;
        const double floor_before = floor_first ? layout_once() : 0;
        const double key = timed([&] { Key(box, Qt::Key_A, QStringLiteral("好")); });
        const double floor = floor_first ? floor_before : layout_once();
        Key(box, Qt::Key_Backspace, {});
        watch.settle();
        if (key < 0) return state.SkipWithError("the preview did not paint");
        state.SetIterationTime(key / 1000);
        key_ms.push_back(key);
        layout_ms.push_back(floor);
    }
    const double key = Median(key_ms), floor = Median(layout_ms);
    state.counters["median_ms"] = key;
    state.counters["per_title_ms"] = key / titles;
    state.counters["layout_ms"] = floor;
    state.counters["x_layout"] = key / floor;
}
BENCHMARK(KeyOnTheSheet)
    ->ArgNames({"titles", "light", "vertical"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::optional<marevisk::DrawnWindow> window(std::in_place);
    marevisk::g_start = marevisk::ThePlacard().placard();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    marevisk::g_start.reset();
    window.reset();
    return 0;
}
