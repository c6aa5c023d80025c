/*
 * Encodes an Image as 8-bit RGB PNG through libpng, using custom write and flush callbacks that
 * save errno in an Output before raising png_error. Every libpng failure, including the one raised
 * on purpose for cancellation, longjmps to the single setjmp in WritePng. That handler frees the
 * structs and picks the result: kCancelled if the flag is set, kSystem with the saved errno if a
 * write or flush failed, and kTooMuchMemory otherwise.
 */
#include "platform/codecs/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>

namespace marevisk {
namespace {

// error stays 0 until WriteBytes or Flush fails, and WritePng reads it to tell an I/O failure
// apart from any other libpng error.
struct Output {
    std::FILE* file;
    int error = 0;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, size, out->file) != size) {
        out->error = errno ? errno : EIO;
        png_error(png, "write");
    }
}
void Flush(png_structp png) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    if (std::fflush(out->file) != 0) {
        out->error = errno ? errno : EIO;
        png_error(png, "flush");
    }
}
// Warning handler that does nothing, so libpng prints nothing.
void Quiet(png_structp, png_const_charp) {}

}  // namespace

Failure WritePng(std::FILE* file, const Image& image, WorkProgress* progress) {
    if (image.empty()) return ErrorCode::kEmpty;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
    if (!png) return ErrorCode::kTooMuchMemory;
    png_infop info = png_create_info_struct(png);
    Output out{file};
    volatile bool cancelled = false;
    // A missing info struct uses the same cleanup path as every later error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (cancelled) return ErrorCode::kCancelled;
        return out.error ? Failure(ErrorCode::kSystem, out.error)
                         : Failure(ErrorCode::kTooMuchMemory);
    }
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // Pixels sit in memory as B, G, R, A bytes.
    png_set_bgr(png);
    // With the filler set, each 4-byte pixel in memory is written as 3 bytes, which matches the
    // RGB colour type declared in the header.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height; ++y) {
        if (progress && (y & 31) == 0) {
            if (progress->cancelled()) {
                cancelled = true;
                // Raised as an error so that cancellation goes through the same setjmp cleanup,
                // where the flag tells it apart from a real failure.
                png_error(png, "cancelled");
            }
            progress->report(y, image.height);
        }
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.row(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace marevisk
