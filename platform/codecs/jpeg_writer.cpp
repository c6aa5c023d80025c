/*
 * Encodes an Image to JPEG through libjpeg, with libjpeg's fatal errors sent through a
 * setjmp/longjmp pair rather than the library's default exit handler. WriteJpeg sets up the error
 * manager, then passes one scanline per Image row in B, G, R, X layout, checking for cancellation
 * every 32 rows. A failure becomes kSystem with errno (EIO when errno is zero), and a cancellation
 * becomes kCancelled.
 */
#include "platform/codecs/jpeg_writer.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cerrno>
#include <csetjmp>

namespace marevisk {
namespace {

// mgr must stay the first member, because Leave casts cinfo->err, which points at mgr, back to the
// whole Errors to reach jump.
struct Errors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's error_exit, which must not return; control goes back to the setjmp in
// WriteJpeg.
void Leave(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}
void Silent(j_common_ptr) {}

}  // namespace

Failure WriteJpeg(std::FILE* file, const Image& image, int quality, WorkProgress* progress) {
    if (image.empty()) return ErrorCode::kEmpty;
    jpeg_compress_struct cinfo{};
    Errors errors{};
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = Leave;
    errors.mgr.output_message = Silent;
    // volatile so its value can be read reliably after a longjmp back to the setjmp below.
    volatile bool cancelled = false;
    // Cleared so that a nonzero errno seen after a failure comes from this write.
    errno = 0;
    if (setjmp(errors.jump)) {
        const int err = errno;
        jpeg_destroy_compress(&cinfo);
        if (cancelled) return ErrorCode::kCancelled;
        return Failure(ErrorCode::kSystem, err ? err : EIO);
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;  // B, G, R, A bytes in memory
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        // Checks only on rows 0, 32, 64 and so on ((y & 31) == 0), so the cost of checking stays
        // small.
        if (progress && (y & 31) == 0) {
            if (progress->cancelled()) {
                cancelled = true;
                jpeg_abort_compress(&cinfo);
                jpeg_destroy_compress(&cinfo);
                return ErrorCode::kCancelled;
            }
            progress->report(y, image.height);
        }
        // The const_cast is there because libjpeg's row type is non-const.
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(image.row(y)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return {};
}

}  // namespace marevisk
