/*
 * Writes an Image to a stdio file as JPEG through libjpeg, in one call or row by row.
 * JpegRowWriter keeps the compressor and its error state in State and needs start, then write
 * calls that together supply exactly height rows in order, then finish. A libjpeg error longjmps
 * back into the method that set the jump, which destroys the compressor and stores a Failure that
 * every later call returns.
 */
#include "codecs/jpeg_writer.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <csetjmp>

namespace marevisk {
namespace {

// mgr must stay first: libjpeg hands back only the jpeg_error_mgr pointer, and Leave casts it to
// Errors to reach the jump buffer.
struct Errors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void Leave(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}
void Silent(j_common_ptr) {}

// Rows handed to libjpeg per call.
constexpr int kRowsPerCall = 16;

}  // namespace

// Every call into libjpeg is made from a function that has set `errors.jump`; nothing with a
// destructor lives between it and libjpeg.
struct JpegRowWriter::State {
    jpeg_compress_struct cinfo{};
    Errors errors{};
    bool created = false;
    int width = 0, height = 0;
    Failure failure;

    ~State() {
        if (created) jpeg_destroy_compress(&cinfo);
    }
    // After libjpeg left through longjmp.
    Failure fail() {
        // errno is read before jpeg_destroy_compress can change it; a longjmp with errno still 0,
        // as each method clears it first, becomes EIO.
        const int err = errno;
        jpeg_destroy_compress(&cinfo);
        created = false;
        failure = Failure(ErrorCode::kSystem, err ? err : EIO);
        return failure;
    }
};

JpegRowWriter::JpegRowWriter() : state_(std::make_unique<State>()) {}
JpegRowWriter::~JpegRowWriter() = default;

Failure JpegRowWriter::start(std::FILE* file, int width, int height, int quality) {
    State& s = *state_;
    // A writer starts once: a second start returns kDamaged, and one after a failure returns that
    // failure.
    if (s.created || s.failure.failed())
        return s.failure.failed() ? s.failure : ErrorCode::kDamaged;
    if (width < 1 || height < 1) return s.failure = ErrorCode::kEmpty;
    s.width = width, s.height = height;
    s.cinfo.err = jpeg_std_error(&s.errors.mgr);
    s.errors.mgr.error_exit = Leave;
    s.errors.mgr.output_message = Silent;
    errno = 0;
    if (setjmp(s.errors.jump)) return s.fail();
    jpeg_create_compress(&s.cinfo);
    s.created = true;
    jpeg_stdio_dest(&s.cinfo, file);
    s.cinfo.image_width = JDIMENSION(width);
    s.cinfo.image_height = JDIMENSION(height);
    s.cinfo.input_components = 4;
    // Four bytes per pixel with the fourth ignored, so alpha is dropped and Image rows go in as
    // they are.
    s.cinfo.in_color_space = JCS_EXT_BGRX;  // B, G, R, A bytes in memory
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, quality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);
    return {};
}

Failure JpegRowWriter::write(const Image& rows, int first, int count) {
    State& s = *state_;
    if (s.failure.failed()) return s.failure;
    // These refusals are not stored, so the writer stays usable; count is checked against the rows
    // not yet written.
    if (!s.created || rows.width != s.width || first < 0 || count < 0 ||
        first + count > rows.height || count > s.height - int(s.cinfo.next_scanline))
        return ErrorCode::kDamaged;
    JSAMPROW pointers[kRowsPerCall];
    errno = 0;
    if (setjmp(s.errors.jump)) return s.fail();
    for (int done = 0; done < count;) {
        const int n = std::min(kRowsPerCall, count - done);
        for (int i = 0; i < n; ++i)
            pointers[i] =
                const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(rows.row(first + done + i)));
        // With count 40 the calls take 16, 16 and 8 rows. A call taking none would loop forever,
        // so zero is stored as a lasting EIO failure.
        const int written = int(jpeg_write_scanlines(&s.cinfo, pointers, JDIMENSION(n)));
        if (written == 0) return s.failure = Failure(ErrorCode::kSystem, EIO);
        done += written;
    }
    return {};
}

Failure JpegRowWriter::finish() {
    State& s = *state_;
    if (s.failure.failed()) return s.failure;
    // All height rows must have been written; clearing created keeps the destructor from
    // destroying the compressor again.
    if (!s.created || int(s.cinfo.next_scanline) != s.height) return ErrorCode::kDamaged;
    errno = 0;
    if (setjmp(s.errors.jump)) return s.fail();
    jpeg_finish_compress(&s.cinfo);
    jpeg_destroy_compress(&s.cinfo);
    s.created = false;
    return {};
}

Failure WriteJpeg(std::FILE* file, const Image& image, int quality, WorkProgress* progress) {
    if (image.empty()) return ErrorCode::kEmpty;
    JpegRowWriter writer;
    if (const Failure f = writer.start(file, image.width, image.height, quality); f.failed())
        return f;
    constexpr int kRowsBetweenChecks = 32;
    // With height 70 the bands are 32, 32 and 6 rows, reported at 0, 32 and 64; a cancel returns
    // before finish, leaving the destructor to free the compressor.
    for (int y = 0; y < image.height; y += kRowsBetweenChecks) {
        if (progress) {
            if (progress->cancelled()) return ErrorCode::kCancelled;
            progress->report(y, image.height);
        }
        const int n = std::min(kRowsBetweenChecks, image.height - y);
        if (const Failure f = writer.write(image, y, n); f.failed()) return f;
    }
    return writer.finish();
}

}  // namespace marevisk
