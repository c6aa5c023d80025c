// Fitting a title to the held sheet, as each keystroke does, against the floor of laying the same
// text out once at one size. Each iteration times both, one after the other, so the ratio is taken
// on the same machine state.
// Run: build/bin/sheet_fit_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextLayout>
#include <chrono>

#include "core/sheet/base_photo_sheet.h"
#include "render/sheet_fit.h"

namespace marevisk {
namespace {

using Clock = std::chrono::steady_clock;

// The floor: lays the text out once in lines of `width`, taking lines until the layout gives no
// valid one. The line count is kept live so the work is not optimised away.
void LayOnce(const QFont& font, const QString& text, double width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
    }
    layout.endLayout();
    benchmark::DoNotOptimize(layout.lineCount());
}

// One untimed fit first gives the font size it chose and the width of its area on the sheet. The
// floor then lays out the same text at that size in that width.
void FitAgainstOneLayout(benchmark::State& state, const char* face, const char* text) {
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(36);
    const std::vector<TitleToFit> titles{{font, QString::fromUtf8(text)}};
    const Quad sheet = BasePhotoSheet();
    const auto first = FitTitlesOnSheet(sheet, titles);
    // No result means no sheet was found, so the run is marked failed rather than timing nothing.
    if (!first) {
        state.SkipWithError("no sheet");
        return;
    }
    QFont fitted = first->titles[0].font;
    const double width = first->area.width();
    double fit_seconds = 0, floor_seconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(FitTitlesOnSheet(sheet, titles));
        const auto b = Clock::now();
        LayOnce(fitted, titles[0].text, width);
        const auto c = Clock::now();
        fit_seconds += std::chrono::duration<double>(b - a).count();
        floor_seconds += std::chrono::duration<double>(c - b).count();
        // Only the fit's time is handed to the benchmark as the iteration time; the layout is
        // timed beside it just for the counters.
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    const double n = double(state.iterations());
    state.counters["fit_ms"] = 1e3 * fit_seconds / n;
    state.counters["one_layout_ms"] = 1e3 * floor_seconds / n;
    // A ratio of the summed times, not an average of per-iteration ratios: 12 ms of fitting
    // against 0.4 ms of layout gives 30.
    state.counters["ratio"] = fit_seconds / floor_seconds;
}

void FitChinese15(benchmark::State& state) {
    FitAgainstOneLayout(state, "Noto Sans CJK SC", "恭喜发财万事如意心想事成新年快乐");
}
// With manual time, the reported time is only what SetIterationTime was given, the fit alone.
BENCHMARK(FitChinese15)->UseManualTime()->Unit(benchmark::kMillisecond);

void FitMixed40(benchmark::State& state) {
    FitAgainstOneLayout(state, "Comic Neue",
                        "Happy 新年快乐 2025! 恭喜发财, best wishes 万事如意!");
}
BENCHMARK(FitMixed40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    // Set before QGuiApplication is made, so fonts and text layout work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
