// Peak memory of decoding a picture for the placard, against the floor of the picture at the size
// it is shown at (4 bytes a shown pixel): files whose chunks declare 2 GB, a text chunk that
// inflates to 100 MB, and the biggest valid pictures (a 16383 x 16383 lossy WebP, a 6000 x 6000
// lossless WebP, a 16384 x 16384 interlaced PNG), from tests/fixtures/files/upright. Each decode
// runs in a child process of its own, whose peak resident memory (getrusage) less what it held
// before the decode is the figure; shown at the full-quality placard's size, 1132 x 1640.
//
//   picture_memory_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "codecs/picture_decoder.h"
#include "core/io/whole_file.h"

namespace marevisk {
namespace {

constexpr int kCanvasW = 1132, kCanvasH = 1640;

struct Measure {
    long peak_kib = 0;   // growth of the peak resident memory during the decode
    long shown_kib = 0;  // the decoded picture at its shown size
    double seconds = 0;
    int error = 0, damage = 0;
};

long PeakKib() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

// Decodes `file` in a child process and reports what it measured through a pipe.
Measure MeasureInChild(const std::string& file) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Measure m;
        const std::string bytes = ReadWholeFile(file);
        const long before = PeakKib();
        const auto start = std::chrono::steady_clock::now();
        const FittedPicture shown = DecodeFitted(bytes, kCanvasW, kCanvasH, 0xff808080u);
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.peak_kib = PeakKib() - before;
        m.shown_kib = long(shown.image.pixels.size() * 4 / 1024);
        m.error = int(shown.error), m.damage = int(shown.damage);
        const bool written = write(fds[1], &m, sizeof m) == ssize_t(sizeof m);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    Measure m;
    const bool read_all = read(fds[0], &m, sizeof m) == ssize_t(sizeof m);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read_all) m.error = -1;
    return m;
}

void BM_PeakMemory(benchmark::State& state, std::string name) {
    const std::string file = std::string(MAREVISK_FIXTURES_UPRIGHT) + "/" + name;
    Measure m;
    for (auto _ : state) {
        m = MeasureInChild(file);
        state.SetIterationTime(m.seconds);
    }
    state.counters["peak_MiB"] = double(m.peak_kib) / 1024;
    state.counters["shown_MiB"] = double(m.shown_kib) / 1024;
    // Beyond the floor: what the bound of 64 MiB is about.
    state.counters["beyond_MiB"] = double(m.peak_kib - m.shown_kib) / 1024;
    state.counters["error"] = m.error;
    state.counters["damage"] = m.damage;
}

void Register() {
    for (const char* kind : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "eXIf"})
        benchmark::RegisterBenchmark((std::string("chunk_2GB/") + kind).c_str(), BM_PeakMemory,
                                     std::string("huge_") + kind + ".png")
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const char* name :
         {"big_text.png", "bench_lossy_16383.webp", "bench_lossless_6000.webp",
          "bench_interlaced_16384.png", "interlaced_2560.png", "lossy_4096.webp"})
        benchmark::RegisterBenchmark((std::string("picture/") + name).c_str(), BM_PeakMemory,
                                     std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    marevisk::Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
