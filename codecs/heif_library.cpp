/*
 * Loads libheif at run time with dlopen and resolves each function the decoder needs into one
 * static HeifLibrary table. The table is handed out only when every required symbol resolved and
 * the installed version shares the built major version with a minor at least as new;
 * OpenHeifLibrary caches that outcome, null included.
 */
#include "codecs/heif_library.h"

#include <dlfcn.h>
#include <libheif/heif_version.h>

#include <string>

namespace marevisk {
namespace {

// The library's major version is its soname's: libheif.so.1 for every 1.x.
constexpr int kBuiltMajor = (LIBHEIF_NUMERIC_VERSION >> 24) & 0xff;
// Example: 0x010F0000 gives major 1 and minor 15.
constexpr int kBuiltMinor = (LIBHEIF_NUMERIC_VERSION >> 16) & 0xff;

template <class F>
bool Find(void* library, const char* name, F& function) {
    // A missing symbol leaves the member null and the call returns false.
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

HeifLibrary* Open() {
    const std::string soname = "libheif.so." + std::to_string(kBuiltMajor);
    // RTLD_NOW resolves the library's own references before returning, so an incomplete install
    // fails here rather than during a decode.
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    decltype(&heif_get_version_number_major) major = nullptr;
    decltype(&heif_get_version_number_minor) minor = nullptr;
    // Static so the returned pointer outlives Open; it stays filled even when the load is refused,
    // but is then never returned.
    static HeifLibrary l;
    // Not part of `complete`: its absence does not refuse the library.
    Find(library, "heif_get_version", l.get_version);
    const bool complete =
        Find(library, "heif_get_version_number_major", major) &&
        Find(library, "heif_get_version_number_minor", minor) &&
        Find(library, "heif_context_alloc", l.context_alloc) &&
        Find(library, "heif_context_free", l.context_free) &&
        Find(library, "heif_context_set_maximum_image_size_limit",
             l.context_set_maximum_image_size_limit) &&
        Find(library, "heif_context_read_from_memory_without_copy",
             l.context_read_from_memory_without_copy) &&
        Find(library, "heif_context_get_primary_image_handle",
             l.context_get_primary_image_handle) &&
        Find(library, "heif_image_handle_release", l.image_handle_release) &&
        Find(library, "heif_image_handle_get_width", l.image_handle_get_width) &&
        Find(library, "heif_image_handle_get_height", l.image_handle_get_height) &&
        Find(library, "heif_image_handle_get_ispe_width", l.image_handle_get_ispe_width) &&
        Find(library, "heif_image_handle_get_ispe_height", l.image_handle_get_ispe_height) &&
        Find(library, "heif_image_handle_get_luma_bits_per_pixel",
             l.image_handle_get_luma_bits_per_pixel) &&
        Find(library, "heif_image_handle_has_alpha_channel", l.image_handle_has_alpha_channel) &&
        Find(library, "heif_image_handle_is_premultiplied_alpha",
             l.image_handle_is_premultiplied_alpha) &&
        Find(library, "heif_decoding_options_alloc", l.decoding_options_alloc) &&
        Find(library, "heif_decoding_options_free", l.decoding_options_free) &&
        Find(library, "heif_decode_image", l.decode_image) &&
        Find(library, "heif_image_release", l.image_release) &&
        Find(library, "heif_image_get_plane_readonly", l.image_get_plane_readonly) &&
        Find(library, "heif_image_get_width", l.image_get_width) &&
        Find(library, "heif_image_get_height", l.image_get_height) &&
        Find(library, "heif_image_get_bits_per_pixel_range", l.image_get_bits_per_pixel_range);
    // A build against 1.15 accepts 1.16 but refuses 1.14.
    if (!complete || major() != kBuiltMajor || minor() < kBuiltMinor) {
        dlclose(library);
        return nullptr;
    }
    return &l;
}

}  // namespace

const HeifLibrary* OpenHeifLibrary() {
    // Set on the first call only; as a function-local static it is initialized thread-safely, so
    // concurrent first callers wait for a single Open.
    static const HeifLibrary* const library = Open();
    return library;
}

}  // namespace marevisk
