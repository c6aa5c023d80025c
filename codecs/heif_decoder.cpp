#include "codecs/heif_decoder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "codecs/heif_library.h"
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

}  // namespace

bool DecodeHeif(Bytes data, PictureSink& sink, ErrorCode& error) {
    const HeifLibrary* heif = OpenHeifLibrary();
    if (!heif) return error = ErrorCode::kUnsupported, false;
    std::unique_ptr<heif_context, decltype(heif->context_free)> context(heif->context_alloc(),
                                                                        heif->context_free);
    if (!context) return error = ErrorCode::kTooMuchMemory, false;
    // libheif refuses bigger pictures itself, before taking memory for them.
    heif->context_set_maximum_image_size_limit(context.get(), kMaxPictureSide + 1);
    heif_error e = heif->context_read_from_memory_without_copy(context.get(), data.data(),
                                                               data.size(), nullptr);
    if (e.code != heif_error_Ok) return error = CodeOf(e), false;
    heif_image_handle* raw_handle = nullptr;
    e = heif->context_get_primary_image_handle(context.get(), &raw_handle);
    std::unique_ptr<heif_image_handle, decltype(heif->image_handle_release)> handle(
        raw_handle, heif->image_handle_release);
    if (e.code != heif_error_Ok || !handle) return error = CodeOf(e), false;

    // The size as shown (turned), and as coded.
    const int w = heif->image_handle_get_width(handle.get());
    const int h = heif->image_handle_get_height(handle.get());
    if (!SizeAllowed(w, h, error)) return false;
    const int coded_w = heif->image_handle_get_ispe_width(handle.get());
    const int coded_h = heif->image_handle_get_ispe_height(handle.get());
    if (coded_w > kMaxPictureSide || coded_h > kMaxPictureSide)
        return error = ErrorCode::kTooLarge, false;
    // Coded planes (at most three full ones, plus alpha), 2 bytes a sample past 8 bits; the
    // RGBA picture and its turned copy at 4 bytes a pixel.
    const long long coded = (long long)std::max(coded_w, w) * std::max(coded_h, h);
    const long long sample = heif->image_handle_get_luma_bits_per_pixel(handle.get()) > 8 ? 2 : 1;
    const long long planes = heif->image_handle_has_alpha_channel(handle.get()) ? 4 : 3;
    if (!FitsMemoryBudget(std::uint64_t(coded) * std::uint64_t(planes * sample + 8),
                          std::uint64_t(kHeifMemoryLimit)))
        return error = ErrorCode::kTooMuchMemory, false;
    if (!sink.declare(w, h, Orientation{})) return error = ErrorCode::kTooLarge, false;

    std::unique_ptr<heif_decoding_options, decltype(heif->decoding_options_free)> options(
        heif->decoding_options_alloc(), heif->decoding_options_free);
    if (!options) return error = ErrorCode::kTooMuchMemory, false;
    options->ignore_transformations = 0;  // turned and mirrored as stored: the rows come upright
    options->convert_hdr_to_8bit = 1;
    heif_image* raw_image = nullptr;
    e = heif->decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                           heif_chroma_interleaved_RGBA, options.get());
    std::unique_ptr<heif_image, decltype(heif->image_release)> image(raw_image,
                                                                     heif->image_release);
    if (e.code != heif_error_Ok || !image) return error = CodeOf(e), false;
    int stride = 0;
    const std::uint8_t* plane =
        heif->image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int iw = heif->image_get_width(image.get(), heif_channel_interleaved);
    const int ih = heif->image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || iw <= 0 || ih <= 0 || iw > w || ih > h || stride < iw * 4 ||
        heif->image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
        return error = ErrorCode::kDamaged, false;
    const bool premultiplied = heif->image_handle_is_premultiplied_alpha(handle.get());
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
        // The picture is made by now; what is left to spare is laying its rows on.
        if (sink.stopped()) return error = ErrorCode::kCancelled, false;
    }
    return true;
}

}  // namespace marevisk
