// Finding the sheet in a picture as it is set: a camera-sized photo and the base photograph,
// against the floor of reading every pixel of the big photo once.
// Run: build/bin/sheet_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//      --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "codecs/image_sink.h"
#include "codecs/jpeg_decoder.h"
#include "core/io/whole_file.h"
#include "core/sheet/sheet_finder.h"
#include "core/sheet/working_copy.h"
#include "tests/fixtures/sheet_photo.h"

namespace marevisk {
namespace {

// A 4000 x 3000 photo: a made-up scene drawn at 1000 x 750, each pixel spread over 4 x 4 with
// fresh grain, so the reduced copy sees a textured picture as a camera gives it.
const Image& CameraPhoto() {
    static const Image photo = [] {
        fixtures::SheetPhotoSpec spec;
        spec.width = 1000, spec.height = 750, spec.seed = 31;
        spec.sheet = {{{300, 400}, {720, 350}, {740, 700}, {320, 730}}};
        spec.person = {500, 130}, spec.person_size = 1.6, spec.fingers = true;
        spec.sheet_shade = 30;
        const Image small = fixtures::MakeSheetPhoto(spec);
        Image big(4000, 3000);
        std::uint32_t noise = 12345;
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = int(noise >> 29) - 4;  // -4..3 on every channel
                const Argb c = small.at(x / 4, y / 4);
                const auto ch = [&](int v) { return v + n < 0 ? 0 : v + n > 255 ? 255 : v + n; };
                big.row(y)[x] = MakeArgb(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
            }
        return big;
    }();
    return photo;
}

const Image& BasePhoto() {
    static const Image photo = [] {
        ImageSink sink;
        ErrorCode error = ErrorCode::kNone;
        if (!DecodeJpeg(ReadWholeFile(MAREVISK_ASSETS_DIR "/base_photo.jpg"), sink, error))
            std::abort();  // the program's own photograph: nothing to measure without it
        return sink.image;
    }();
    return photo;
}

void FindSheetIn4000x3000(benchmark::State& state) {
    const Image& photo = CameraPhoto();
    if (!FindSheet(photo)) state.SkipWithError("no sheet found");
    for (auto _ : state) benchmark::DoNotOptimize(FindSheet(photo));
}
BENCHMARK(FindSheetIn4000x3000)->Unit(benchmark::kMillisecond);

void ReduceOnly4000x3000(benchmark::State& state) {
    const Image& photo = CameraPhoto();
    for (auto _ : state) benchmark::DoNotOptimize(ReduceForSearch(photo, 512));
}
BENCHMARK(ReduceOnly4000x3000)->Unit(benchmark::kMillisecond);

// The floor: one pass that reads every pixel of the big photo.
void ReadEveryPixel4000x3000(benchmark::State& state) {
    const Image& photo = CameraPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            std::accumulate(photo.pixels.begin(), photo.pixels.end(), std::uint64_t(0),
                            [](std::uint64_t sum, Argb p) { return sum + p.value; }));
}
BENCHMARK(ReadEveryPixel4000x3000)->Unit(benchmark::kMillisecond);

void FindSheetInBasePhoto283x410(benchmark::State& state) {
    const Image& photo = BasePhoto();
    if (!FindSheet(photo)) state.SkipWithError("no sheet found");
    for (auto _ : state) benchmark::DoNotOptimize(FindSheet(photo));
}
BENCHMARK(FindSheetInBasePhoto283x410)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marevisk

BENCHMARK_MAIN();
