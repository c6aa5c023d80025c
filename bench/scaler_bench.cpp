// The two waits that run through the area scaler, each beside a peer in the same run:
//  - importing a 48-megapixel 24-bit BMP (read the file, decode, fit to the 288 x 416 canvas)
//    against a plain pass that streams the same file in 1 MiB pieces and box-sums its pixels;
//  - saving the placard (capture the preview, scale to 222 x 389, BMP, write with fsync)
//    against the toolkit's grab() + scaled(SmoothTransformation) + BMP save + fsync.
// Runs offscreen with the main window shown; the toolkit repaints the preview before every
// iteration, so each pass starts in the state the program's own passes start in. The runs are
// repeated and interleaved at random; the medians and their ratios are printed at the end.
//
//   scaler_bench [Google Benchmark flags]   (defaults: 15 repetitions, random interleaving)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/toolkit_setup.h"
#include "bench/drawn_window.h"
#include "codecs/picture_decoder.h"
#include "core/io/whole_file.h"
#include "core/pixels/fit_rule.h"
#include "ui/files/capture.h"
#include "ui/window/program_state.h"

namespace marevisk {
namespace {

constexpr int kPhotoW = 8000, kPhotoH = 6000, kCanvasW = 288, kCanvasH = 416;
const char* const kPhotoPath = "/tmp/marevisk-bench-48mp.bmp";
const char* const kSavePath = "/tmp/marevisk-bench-save.bmp";

void Put(std::string& s, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xff);
}

// A photo-like bottom-up 24-bit BMP, written row by row.
void WritePhoto() {
    const std::size_t stride = (std::size_t(kPhotoW) * 3 + 3) & ~std::size_t(3);
    std::string header(54, '\0');
    header[0] = 'B', header[1] = 'M';
    Put(header, 2, std::uint32_t(54 + stride * kPhotoH), 4);
    Put(header, 10, 54, 4), Put(header, 14, 40, 4);
    Put(header, 18, kPhotoW, 4), Put(header, 22, kPhotoH, 4);
    Put(header, 26, 1, 2), Put(header, 28, 24, 2);
    FILE* f = std::fopen(kPhotoPath, "wb");
    if (!f) return;
    std::fwrite(header.data(), 1, header.size(), f);
    std::vector<unsigned char> row(stride, 0);
    unsigned seed = 1;
    for (int y = 0; y < kPhotoH; ++y) {
        for (int x = 0; x < kPhotoW; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) & 15);
            row[3 * std::size_t(x)] = (unsigned char)((200 - y / 40 + noise) & 255);
            row[3 * std::size_t(x) + 1] = (unsigned char)((x * y / 4000 + noise) & 255);
            row[3 * std::size_t(x) + 2] = (unsigned char)((x / 31 + y / 17 + noise) & 255);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}

// The toolkit draws the preview, as it has just done whenever the user clicks.
void ToolkitDraws(benchmark::State& state) {
    state.PauseTiming();
    benchmark::DoNotOptimize(PreviewCanvasHandle->grab());
    state.ResumeTiming();
}

void ImportBmpOurs(benchmark::State& state) {
    for (auto _ : state) {
        ToolkitDraws(state);
        const std::string bytes = ReadWholeFile(kPhotoPath);
        const FittedPicture p = DecodeFitted(bytes, kCanvasW, kCanvasH, 0xfff0f0f0u);
        if (!p.ok()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(p.image.pixels.data());
    }
}

// The same without reading the file: decoding and reducing bytes already in memory.
void ImportBmpDecodeOnly(benchmark::State& state) {
    const std::string bytes = ReadWholeFile(kPhotoPath);
    for (auto _ : state) {
        ToolkitDraws(state);
        const FittedPicture p = DecodeFitted(bytes, kCanvasW, kCanvasH, 0xfff0f0f0u);
        if (!p.ok()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(p.image.pixels.data());
    }
}

// Reads the file in 1 MiB pieces and adds every pixel into the box of the fitted picture it
// falls in: the least any import of this file has to do.
void ImportBmpStreamingPeer(benchmark::State& state) {
    const Rect place = FitCentred(kCanvasW, kCanvasH, kPhotoW, kPhotoH);
    const std::size_t stride = (std::size_t(kPhotoW) * 3 + 3) & ~std::size_t(3);
    std::vector<int> box_of_column(kPhotoW);
    for (int x = 0; x < kPhotoW; ++x) box_of_column[std::size_t(x)] = x * place.width / kPhotoW;
    std::vector<unsigned char> buffer(std::size_t(1) << 20);
    std::vector<std::uint32_t> sums(std::size_t(place.width) * place.height * 3);
    for (auto _ : state) {
        ToolkitDraws(state);
        std::fill(sums.begin(), sums.end(), 0u);
        const int fd = ::open(kPhotoPath, O_RDONLY | O_CLOEXEC);
        std::size_t have = 0, skip = 54;
        int y = kPhotoH - 1;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data() + have, buffer.size() - have);
            if (n <= 0) break;
            have += std::size_t(n);
            std::size_t at = std::min(skip, have);
            skip -= at;
            for (; at + stride <= have && y >= 0; at += stride, --y) {
                const unsigned char* p = buffer.data() + at;
                std::uint32_t* box =
                    &sums[std::size_t(y * place.height / kPhotoH) * std::size_t(place.width) * 3];
                for (int x = 0; x < kPhotoW; ++x, p += 3) {
                    std::uint32_t* s = box + 3 * std::size_t(box_of_column[std::size_t(x)]);
                    s[0] += p[0], s[1] += p[1], s[2] += p[2];
                }
            }
            std::memmove(buffer.data(), buffer.data() + at, have - at);
            have -= at;
        }
        ::close(fd);
        benchmark::DoNotOptimize(sums.data());
    }
}

void SaveOurs(benchmark::State& state) {
    for (auto _ : state) {
        ToolkitDraws(state);
        const std::string bytes = CaptureWindow(PreviewCanvasHandle, 222, 389);
        if (!WriteWholeFile(kSavePath, bytes)) state.SkipWithError("not written");
    }
}

void SaveToolkitPeer(benchmark::State& state) {
    for (auto _ : state) {
        ToolkitDraws(state);
        const QImage scaled = PreviewCanvasHandle->grab().toImage().scaled(
            222, 389, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QFile file(QString::fromUtf8(kSavePath));
        if (!file.open(QIODevice::WriteOnly) || !scaled.save(&file, "BMP") || !file.flush() ||
            ::fsync(file.handle()) != 0)
            state.SkipWithError("not written");
    }
}

BENCHMARK(ImportBmpOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportBmpDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportBmpStreamingPeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveToolkitPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, plus each "ours" median over its peer's median.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                real_[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpu_[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("ImportBmpOurs", "ImportBmpStreamingPeer");
        Ratio("ImportBmpDecodeOnly", "ImportBmpStreamingPeer");
        Ratio("SaveOurs", "SaveToolkitPeer");
    }

  private:
    // Wall time is what the user waits; processor time of this thread shows the same work
    // without the other processes that share the machine (and without waiting for the disk).
    void Ratio(const std::string& ours, const std::string& peer) {
        if (!real_.count(ours) || !real_.count(peer) || real_[peer] <= 0 || cpu_[peer] <= 0) return;
        std::printf("%s / %s (medians): wall %.2f, processor %.2f\n", ours.c_str(), peer.c_str(),
                    real_[ours] / real_[peer], cpu_[ours] / cpu_[peer]);
    }
    std::map<std::string, double> real_, cpu_;
};

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    marevisk::DrawnWindow window;
    marevisk::WritePhoto();

    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=15";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});  // given flags win
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    marevisk::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::remove(marevisk::kPhotoPath);
    std::remove(marevisk::kSavePath);
    return 0;
}
