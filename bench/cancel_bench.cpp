// How soon a picture decode ends once it is asked to stop, beside the whole decode of the same
// picture in the same run: a 4000 x 3000 photo-like picture as lossy WebP, lossless WebP,
// progressive JPEG, baseline JPEG and PNG, made at start-up by the libraries' own encoders.
// Each iteration decodes the picture whole, then again with a second thread asking it to stop
// at a random moment within the whole decode's time; the latency runs from the ask to the
// decode's return. The medians and their ratio are printed at the end. For WebP, libwebp's own
// decode in one call (WebPDecodeBGRA) is timed too: what taking the data in pieces costs. Where
// heif-enc is installed, HEIC too: libheif cannot be stopped, so its decode is left to finish on
// a thread of its own.
//
//   cancel_bench [Google Benchmark flags]   (each kind: 21 iterations)
#include <benchmark/benchmark.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "codecs/image_sink.h"
#include "codecs/picture_decoder.h"
#include "core/io/whole_file.h"

namespace marevisk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 4000, kH = 3000;

// Smooth gradients with a little noise, as a camera's photo, or one flat colour: RGB, top row
// first. The flat one costs libwebp almost no bytes for many rows: the hardest case for stopping
// between pieces of data.
std::vector<std::uint8_t> Photo(bool flat) {
    std::vector<std::uint8_t> rgb(std::size_t(kW) * kH * 3);
    unsigned seed = 1;
    std::uint8_t* p = rgb.data();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x, p += 3) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) & 15);
            if (flat) {
                p[0] = 40, p[1] = 90, p[2] = 200;
                continue;
            }
            p[0] = std::uint8_t((200 - y / 40 + noise) & 255);
            p[1] = std::uint8_t((x * y / 40000 + noise) & 255);
            p[2] = std::uint8_t((x / 31 + y / 17 + noise) & 255);
        }
    return rgb;
}

std::string Webp(const std::vector<std::uint8_t>& rgb, bool lossless) {
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = lossless;
    config.quality = lossless ? 25 : 80;
    config.method = lossless ? 1 : 4;  // a quick lossless encoder: the decode is what is timed
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.width = kW, picture.height = kH;
    picture.use_argb = lossless;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    std::string out;
    if (WebPPictureImportRGB(&picture, rgb.data(), kW * 3) && WebPEncode(&config, &picture))
        out.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return out;
}

std::string Jpeg(const std::vector<std::uint8_t>& rgb, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);  // a failure ends the bench, as it should
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = kW, cinfo.image_height = kH;
    cinfo.input_components = 3, cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + std::size_t(cinfo.next_scanline) * kW * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(mem), size);
    std::free(mem);
    return out;
}

std::string Png(const std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW, image.height = kH, image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// Keeps the picture, as the program's import does; stops once `stop` is set.
class StoppableSink : public ImageSink {
  public:
    explicit StoppableSink(const std::atomic<bool>* stop) : stop_(stop) {}
    bool stopped() const override { return stop_ && stop_->load(std::memory_order_relaxed); }

  private:
    const std::atomic<bool>* stop_;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::size_t(p * double(v.size() - 1) + 0.5)];
}
double Median(const std::vector<double>& v) {
    return Percentile(v, 0.5);
}

struct Figures {
    std::vector<double> whole, latency, one_call;
    int finished_first = 0;  // stops asked too late: the decode had already ended
};
std::map<std::string, Figures> g_figures;
std::map<std::string, std::string> g_pictures;

void StopLatency(benchmark::State& state, const std::string& kind) {
    const std::string& bytes = g_pictures[kind];
    Figures& f = g_figures[kind];
    std::mt19937 random(7);
    for (auto _ : state) {
        // Whole.
        Clock::time_point start = Clock::now();
        {
            StoppableSink sink(nullptr);
            ErrorCode error = ErrorCode::kNone;
            if (!DecodePicture(bytes, sink, error)) state.SkipWithError("refused");
            benchmark::DoNotOptimize(sink.image.pixels.data());
        }
        const Clock::duration whole = Clock::now() - start;
        f.whole.push_back(Ms(whole));
        if (kind.rfind("webp", 0) == 0) {
            start = Clock::now();
            int w = 0, h = 0;
            std::uint8_t* pixels = WebPDecodeBGRA(
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h);
            if (!pixels) state.SkipWithError("libwebp refused");
            f.one_call.push_back(Ms(Clock::now() - start));
            WebPFree(pixels);
        }
        // Asked to stop at a random moment within the whole decode's time.
        const auto ask_after = std::chrono::duration_cast<Clock::duration>(
            whole * std::uniform_real_distribution<double>(0.02, 0.95)(random));
        std::atomic<bool> stop{false};
        Clock::time_point asked;
        StoppableSink sink(&stop);
        ErrorCode error = ErrorCode::kNone;
        start = Clock::now();
        std::thread asker([&] {
            std::this_thread::sleep_until(start + ask_after);
            asked = Clock::now();
            stop.store(true, std::memory_order_relaxed);
        });
        const bool shown = DecodePicture(bytes, sink, error);
        const Clock::time_point ended = Clock::now();
        asker.join();
        if (shown)
            ++f.finished_first;
        else if (error == ErrorCode::kCancelled)
            f.latency.push_back(Ms(ended - asked));
        else
            state.SkipWithError("refused when stopped");
    }
    state.counters["whole_ms"] = Median(f.whole);
    state.counters["stop_ms"] = Median(f.latency);
    state.counters["ratio"] = Median(f.whole) > 0 ? Median(f.latency) / Median(f.whole) : 0;
}

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    using namespace marevisk;
    const std::vector<std::uint8_t> rgb = Photo(false);
    g_pictures["webp_lossy"] = Webp(rgb, false);
    g_pictures["webp_lossless"] = Webp(rgb, true);
    g_pictures["jpeg_progressive"] = Jpeg(rgb, true);
    g_pictures["jpeg_baseline"] = Jpeg(rgb, false);
    g_pictures["png"] = Png(rgb);
    g_pictures["webp_lossy_flat"] = Webp(Photo(true), false);
    // HEIC through libheif's own encoder tool, where it is installed (libheif-examples).
    if (std::system("command -v heif-enc >/dev/null 2>&1") == 0) {
        const std::string png = "/tmp/marevisk_cancel_bench.png",
                          heic = "/tmp/marevisk_cancel_bench.heic";
        if (std::FILE* f = std::fopen(png.c_str(), "wb")) {
            const std::string bytes = Png(rgb);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        if (std::system(("heif-enc -q 80 -o " + heic + " " + png + " >/dev/null 2>&1").c_str()) ==
            0) {
            Failure read;
            g_pictures["heic"] = ReadWholeFile(heic, &read);
        }
        std::remove(png.c_str());
        std::remove(heic.c_str());
    }
    for (const auto& [kind, bytes] : g_pictures) {
        if (bytes.empty()) {
            std::fprintf(stderr, "could not encode %s\n", kind.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("StopLatency/" + kind).c_str(), StopLatency, kind)
            ->Iterations(21)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-18s %10s %11s %10s %10s %10s %9s %10s\n", "4000 x 3000", "bytes", "whole (ms)",
                "stop (ms)", "worst", "ratio", "too late", "one call");
    for (const auto& [kind, f] : g_figures)
        std::printf("%-18s %10zu %11.1f %10.2f %10.2f %10.4f %9d %10.1f\n", kind.c_str(),
                    g_pictures[kind].size(), Median(f.whole), Median(f.latency),
                    Percentile(f.latency, 1), Median(f.latency) / std::max(Median(f.whole), 1e-9),
                    f.finished_first, Median(f.one_call));
    return 0;
}
