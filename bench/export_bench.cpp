// Full-quality export of a 4000 x 3000 photo placard (three titles, a stroke, a chip trace),
// each against a peer in the same run:
// - as JPEG, against djpeg | cjpeg -quality 92 on the same photo (also followed by sync of the
//   file, since the export syncs its file before renaming it into place);
// - as PNG, against libpng encoding the same pixels at the same compression level;
// - with a 10,000-point stroke, against the same with a 1,000-point stroke.
// Runs offscreen. Compare the medians:
//   export_bench --benchmark_enable_random_interleaving=true
// and the peak memory one JPEG export adds, against the output picture's RGBA size:
//   export_bench --peak
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>

#include "bench/drawn_window.h"
#include "codecs/background_picture.h"
#include "codecs/png_writer.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "render/placard_render.h"
#include "tests/fixtures/picture_maker.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/drawing/chip_text.h"
#include "ui/drawing/glow_stroke.h"
#include "ui/files/placard_export.h"
#include "ui/views/placard_editor.h"
#include "ui/window/program_state.h"

namespace marevisk {
namespace {

const char* const kPhoto = "/tmp/marevisk-bench-photo.jpg";
const char* const kOut = "/tmp/marevisk-bench-out";

std::unique_ptr<Placard> g_short, g_long;  // 1,000- and 10,000-point strokes

// Smooth shapes with grain, as a camera gives them.
std::string Photo() {
    Image photo(4000, 3000);
    std::mt19937 random(5);
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 4000; ++x) {
            const double a = std::sin(x / 310.0) * std::cos(y / 270.0),
                         b = std::sin((x + y) / 900.0);
            const int n = int(random() % 13) - 6;
            photo.row(y)[x] = MakeArgb(std::clamp(int(128 + 90 * a) + n, 0, 255),
                                       std::clamp(int(120 + 70 * b) + n, 0, 255),
                                       std::clamp(int(110 + 60 * a * b) + n, 0, 255));
        }
    return fixtures::MakeJpeg(photo, {.quality = 90});
}

// The placard after a use with `points` stroke points, as the window's handlers leave it.
std::unique_ptr<Placard> UsedPlacard(const std::string& photo, int points) {
    PlacardEditor& preview = ThePlacard();
    const Placard& now = preview.placard();
    MadeBackground made =
        MakeBackgroundPicture(photo, now.canvas_width, now.canvas_height, now.canvas_colour);
    preview.apply(
        [&](Placard p) { return SetBackground(std::move(p), made.picture, preview.layout()); });
    Control<EditBox>("编辑框5").setText(QStringLiteral("举牌图 Full quality"));
    Control<EditBox>("编辑框4").setText(QStringLiteral("第二行标题"));
    Control<EditBox>("编辑框1").setText(QStringLiteral("Third title"));
    const StrokeState stroke = ProgramStroke();
    BeginStroke(stroke, 144, 208);
    for (int i = 1; i < points; ++i) {
        const double t = i * 6.0 / points;
        ExtendStroke(stroke, preview, int(144 + 130 * std::sin(1.3 * t * 3)),
                     int(208 + 100 * std::sin(t * 3)));
    }
    EndStroke(stroke);
    Control<EditBox>("编辑框6").setText(QStringLiteral("芯片字体"));
    RenderChipText(ProgramTrace());
    return std::make_unique<Placard>(preview.placard());
}

void Export(benchmark::State& state, const Placard& s, ExportKind kind) {
    for (auto _ : state)
        if (ExportPlacard(s, kind, kOut).failed()) state.SkipWithError("export failed");
}

void ExportJpegStroke1000(benchmark::State& state) {
    Export(state, *g_short, ExportKind::Jpeg);
}
void ExportJpegStroke10000(benchmark::State& state) {
    Export(state, *g_long, ExportKind::Jpeg);
}
void ExportPngStroke1000(benchmark::State& state) {
    Export(state, *g_short, ExportKind::Png);
}

void PeerDjpegCjpeg92(benchmark::State& state) {
    const std::string command =
        std::string("djpeg ") + kPhoto + " | cjpeg -quality 92 > " + kOut + ".peer.jpg";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg | cjpeg failed");
}

// The same, made as durable as the export makes its file before renaming it into place.
void PeerDjpegCjpeg92Synced(benchmark::State& state) {
    const std::string out = std::string(kOut) + ".peer.jpg";
    const std::string command =
        std::string("djpeg ") + kPhoto + " | cjpeg -quality 92 > " + out + " && sync " + out;
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg | cjpeg failed");
}

// libpng as its manual shows it, same pixels, same level and filter, to a file.
void PeerLibpngSamePixels(benchmark::State& state) {
    const Image pixels = RenderPlacard(*g_short, FullQualityView(*g_short)).image;
    for (auto _ : state) {
        std::FILE* f = std::fopen(kOut, "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_compression_level(png, kPngCompressionLevel);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);  // the filter ours uses
        png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < pixels.height; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.row(y)));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
}

constexpr int kRepetitions = 5;
BENCHMARK(ExportJpegStroke1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->Iterations(1);
BENCHMARK(PeerDjpegCjpeg92)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->Iterations(1);
BENCHMARK(PeerDjpegCjpeg92Synced)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->Iterations(1);
BENCHMARK(ExportJpegStroke10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->Iterations(1);
BENCHMARK(ExportPngStroke1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->Iterations(1);
BENCHMARK(PeerLibpngSamePixels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->Iterations(1);

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The photo is made in a child process, so that making it does not count in this one's peak.
int MeasurePeak() {
    if (const pid_t child = fork(); child == 0) {
        _exit(WriteWholeFile(kPhoto, Photo()) ? 0 : 1);
    } else {
        int status = 0;
        waitpid(child, &status, 0);
    }
    const std::string photo = ReadWholeFile(kPhoto);
    const std::unique_ptr<Placard> placard = UsedPlacard(photo, 1000);
    QApplication::processEvents();
    const RenderView view = FullQualityView(*placard);
    const long before = PeakKilobytes();
    const Failure why = ExportPlacard(*placard, ExportKind::Jpeg, kOut);
    const long after = PeakKilobytes();
    const double rgba_mib = double(view.width) * view.height * 4 / (1 << 20);
    std::printf("export %dx%d %s: peak grew by %.1f MiB; output RGBA %.1f MiB; limit %.1f MiB\n",
                view.width, view.height, why.failed() ? "FAILED" : "ok", (after - before) / 1024.0,
                rgba_mib, rgba_mib + 64);
    std::remove(kPhoto);
    std::remove(kOut);
    return why.failed() ? 1 : 0;
}

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::optional<marevisk::DrawnWindow> window(std::in_place);
    if (argc > 1 && std::string(argv[1]) == "--peak") {
        return marevisk::MeasurePeak();
    }
    const std::string photo = marevisk::Photo();
    if (!marevisk::WriteWholeFile(marevisk::kPhoto, photo)) {
        std::fprintf(stderr, "cannot write %s\n", marevisk::kPhoto);
        return 1;
    }
    marevisk::g_short = marevisk::UsedPlacard(photo, 1000);
    marevisk::g_long = marevisk::UsedPlacard(photo, 10000);
    QApplication::processEvents();  // measured after the toolkit has drawn
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    marevisk::g_short.reset();
    marevisk::g_long.reset();
    window.reset();
    std::remove(marevisk::kPhoto);
    std::remove(marevisk::kOut);
    std::remove((std::string(marevisk::kOut) + ".peer.jpg").c_str());
    return 0;
}
