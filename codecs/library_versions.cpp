/*
 * Reports the version of each library used to read and write picture and project files, asking the
 * library at run time where it has a call for it and falling back to the numbers compiled in for
 * libjpeg-turbo and giflib.
 */
#include "codecs/library_versions.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/decode.h>
#include <zlib.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "codecs/heif_library.h"
#include "core/project/project_file.h"

namespace marevisk {
namespace {

std::string Dotted(int major, int minor, int patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FileLibraryVersions() {
    const int jpeg = LIBJPEG_TURBO_VERSION_NUMBER;  // built against: libjpeg has no run-time call
    // libwebp packs its version as 0xMMmmpp, so 0x010203 splits into 1.2.3 below.
    const int webp = WebPGetDecoderVersion();
    // Null, or a library without get_version, leaves libheif with an empty version.
    const HeifLibrary* heif = OpenHeifLibrary();
    return {
        {"libjpeg-turbo", Dotted(jpeg / 1000000, jpeg / 1000 % 1000, jpeg % 1000)},
        {"libpng", png_get_libpng_ver(nullptr)},
        {"giflib", Dotted(GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE)},
        {"libwebp", Dotted(webp >> 16, (webp >> 8) & 0xff, webp & 0xff)},
        {"libheif", heif && heif->get_version ? heif->get_version() : ""},
        {"zlib", zlibVersion()},
        {"libzip", ZipLibraryVersion()},
    };
}

}  // namespace marevisk
