// libheif, opened the first time a HEIF or AVIF picture is decoded instead of being linked at
// start. With its HEVC and AV1 decoders it is the largest set of libraries the program uses, and
// loading and setting them up would cost every start several milliseconds for pictures most
// runs never see.
#pragma once

#include <libheif/heif.h>

namespace marevisk {

// The libheif functions the HEIF decoder calls, each named as in libheif without `heif_`.
struct HeifLibrary {
    decltype(&heif_context_alloc) context_alloc;
    decltype(&heif_context_free) context_free;
    decltype(&heif_context_set_maximum_image_size_limit) context_set_maximum_image_size_limit;
    decltype(&heif_context_read_from_memory_without_copy) context_read_from_memory_without_copy;
    decltype(&heif_context_get_primary_image_handle) context_get_primary_image_handle;
    decltype(&heif_image_handle_release) image_handle_release;
    decltype(&heif_image_handle_get_width) image_handle_get_width;
    decltype(&heif_image_handle_get_height) image_handle_get_height;
    decltype(&heif_image_handle_get_ispe_width) image_handle_get_ispe_width;
    decltype(&heif_image_handle_get_ispe_height) image_handle_get_ispe_height;
    decltype(&heif_image_handle_get_luma_bits_per_pixel) image_handle_get_luma_bits_per_pixel;
    decltype(&heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel;
    decltype(&heif_image_handle_is_premultiplied_alpha) image_handle_is_premultiplied_alpha;
    decltype(&heif_decoding_options_alloc) decoding_options_alloc;
    decltype(&heif_decoding_options_free) decoding_options_free;
    decltype(&heif_decode_image) decode_image;
    decltype(&heif_image_release) image_release;
    decltype(&heif_image_get_plane_readonly) image_get_plane_readonly;
    decltype(&heif_image_get_width) image_get_width;
    decltype(&heif_image_get_height) image_get_height;
    decltype(&heif_image_get_bits_per_pixel_range) image_get_bits_per_pixel_range;
    decltype(&heif_get_version) get_version;  // may be null: only reported
};

// The library, opened by the first call from any thread and kept for the rest of the run. Null,
// on every call, when it is not installed, is older than the version the program was built
// against (whose structures the decoder fills in), or lacks one of the functions.
const HeifLibrary* OpenHeifLibrary();

}  // namespace marevisk
