#include "codecs/heif_decoder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codecs/heif_library.h"
#include "codecs/heif_sequence.h"
#include "core/memory/memory_budget.h"

namespace marevisk {
namespace {

ErrorCode CodeOf(const heif_error& e) {
    if (e.subcode == heif_suberror_Security_limit_exceeded) return ErrorCode::kTooLarge;
    switch (e.code) {
        case heif_error_Invalid_input:
            return e.subcode == heif_suberror_End_of_data ? ErrorCode::kCutOff
                                                          : ErrorCode::kDamaged;
        case heif_error_Unsupported_filetype:
        case heif_error_Unsupported_feature:
            return ErrorCode::kUnsupported;
        case heif_error_Memory_allocation_error:
            return ErrorCode::kTooMuchMemory;
        default:
            return ErrorCode::kDamaged;
    }
}

// One picture's decode, which may outlive the call that started it: libheif has no way to stop a
// decode, so a cancelled one is left to finish on its own thread while the caller goes on. It
// owns everything libheif reads from, and frees it all when the last of the two lets go.
struct HeifJob {
    explicit HeifJob(const HeifLibrary& library, Bytes data)
        : heif(library),
          bytes(data),
          context(heif.context_alloc(), heif.context_free),
          handle(nullptr, heif.image_handle_release),
          options(heif.decoding_options_alloc(), heif.decoding_options_free),
          image(nullptr, heif.image_release) {}

    const HeifLibrary& heif;
    const std::string bytes;  // libheif reads these without a copy of its own
    std::unique_ptr<heif_context, decltype(HeifLibrary::context_free)> context;
    std::unique_ptr<heif_image_handle, decltype(HeifLibrary::image_handle_release)> handle;
    std::unique_ptr<heif_decoding_options, decltype(HeifLibrary::decoding_options_free)> options;
    std::unique_ptr<heif_image, decltype(HeifLibrary::image_release)> image;
    heif_error result{};
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;

    void decode() {
        heif_image* raw = nullptr;
        const heif_error e = heif.decode_image(handle.get(), &raw, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGBA, options.get());
        std::lock_guard hold(lock);
        image.reset(raw);
        result = e;
        done = true;
        finished.notify_all();
    }
};

// How often a waiting decode asks whether it is still wanted.
constexpr std::chrono::milliseconds kAskEvery{10};

}  // namespace

bool DecodeHeif(Bytes data, PictureSink& sink, ErrorCode& error) {
    const HeifLibrary* heif = OpenHeifLibrary();
    if (!heif) return error = ErrorCode::kUnsupported, false;
    // A sequence with no still image beside its track: its first frame as a still of its own.
    const std::optional<std::string> still = StillOfSequence(data);
    const auto job = std::make_shared<HeifJob>(*heif, still ? Bytes(*still) : data);
    heif_context* const context = job->context.get();
    if (!context || !job->options) return error = ErrorCode::kTooMuchMemory, false;
    // libheif refuses bigger pictures itself, before taking memory for them.
    heif->context_set_maximum_image_size_limit(context, kMaxPictureSide + 1);
    heif_error e = heif->context_read_from_memory_without_copy(context, job->bytes.data(),
                                                               job->bytes.size(), nullptr);
    if (e.code != heif_error_Ok) return error = CodeOf(e), false;
    heif_image_handle* raw_handle = nullptr;
    e = heif->context_get_primary_image_handle(context, &raw_handle);
    job->handle.reset(raw_handle);
    heif_image_handle* const handle = raw_handle;
    if (e.code != heif_error_Ok || !handle) return error = CodeOf(e), false;

    // The size as shown (turned), and as coded.
    const int w = heif->image_handle_get_width(handle);
    const int h = heif->image_handle_get_height(handle);
    if (!SizeAllowed(w, h, error)) return false;
    const int coded_w = heif->image_handle_get_ispe_width(handle);
    const int coded_h = heif->image_handle_get_ispe_height(handle);
    if (coded_w > kMaxPictureSide || coded_h > kMaxPictureSide)
        return error = ErrorCode::kTooLarge, false;
    // Coded planes (at most three full ones, plus alpha), 2 bytes a sample past 8 bits; the
    // RGBA picture and its turned copy at 4 bytes a pixel.
    const long long coded = (long long)std::max(coded_w, w) * std::max(coded_h, h);
    const long long sample = heif->image_handle_get_luma_bits_per_pixel(handle) > 8 ? 2 : 1;
    const long long planes = heif->image_handle_has_alpha_channel(handle) ? 4 : 3;
    // The sink has the size before the budget is asked: a size can be read whatever decoding costs.
    if (!sink.declare(w, h, Orientation{})) return error = ErrorCode::kTooLarge, false;
    if (!FitsMemoryBudget(std::uint64_t(coded) * std::uint64_t(planes * sample + 8)))
        return error = ErrorCode::kTooMuchMemory, false;

    job->options->ignore_transformations = 0;  // turned and mirrored as stored: rows come upright
    job->options->convert_hdr_to_8bit = 1;
    {
        std::thread decoding([job] { job->decode(); });
        std::unique_lock hold(job->lock);
        while (!job->finished.wait_for(hold, kAskEvery, [&] { return job->done; })) {
            if (!sink.stopped()) continue;
            // Not wanted any more: the decode ends on its own, and frees what it holds then.
            hold.unlock();
            decoding.detach();
            return error = ErrorCode::kCancelled, false;
        }
        hold.unlock();
        decoding.join();
    }
    const heif_image* image = job->image.get();
    if (job->result.code != heif_error_Ok || !image) return error = CodeOf(job->result), false;
    int stride = 0;
    const std::uint8_t* plane =
        heif->image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int iw = heif->image_get_width(image, heif_channel_interleaved);
    const int ih = heif->image_get_height(image, heif_channel_interleaved);
    if (!plane || iw <= 0 || ih <= 0 || stride < iw * 4 ||
        heif->image_get_bits_per_pixel_range(image, heif_channel_interleaved) != 8)
        return error = ErrorCode::kDamaged, false;
    // The decoded picture is what is shown. It may differ from the size the boxes gave: turned
    // when a rotation comes before the size among the item's properties, larger for a layered
    // picture whose first layer is smaller. The sink learns the size again.
    if (iw != w || ih != h) {
        if (!SizeAllowed(iw, ih, error)) return false;
        if (!sink.declare(iw, ih, Orientation{})) return error = ErrorCode::kTooLarge, false;
    }
    const bool premultiplied = heif->image_handle_is_premultiplied_alpha(handle);
    if (sink.stopped()) return error = ErrorCode::kCancelled, false;
    sink.begin(iw, ih);
    std::vector<Argb> line(std::size_t(iw), 0);
    for (int y = 0; y < ih; ++y) {
        const std::uint8_t* s = plane + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < iw; ++x, s += 4) {
            int r = s[0], g = s[1], b = s[2];
            const int a = s[3];
            if (premultiplied && a > 0 && a < 255)
                r = std::min(255, r * 255 / a), g = std::min(255, g * 255 / a),
                b = std::min(255, b * 255 / a);
            line[std::size_t(x)] = MakeArgb(r, g, b, a);
        }
        sink.row(y, line.data());
        if (sink.stopped()) return error = ErrorCode::kCancelled, false;
    }
    return true;
}

}  // namespace marevisk
