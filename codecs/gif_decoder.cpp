/*
 * Decodes the first frame of a GIF with giflib, which reads from memory through a callback over a
 * Source cursor. Records are scanned up to the first image descriptor, and graphic control
 * extensions met on the way set the transparent index. The frame's rows are then placed on a
 * screen-wide row buffer and passed to the sink, in interlace order when the frame is flagged.
 * GifCloser closes the giflib handle on every return.
 */
#include "codecs/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace marevisk {
namespace {

// The cursor the read callback advances; `at` stays within data.size().
struct Source {
    Bytes data;
    std::size_t at = 0;
};

int Read(GifFileType* gif, GifByteType* out, int wanted) {
    auto* src = static_cast<Source*>(gif->UserData);
    // Near the end fewer bytes than wanted are given, and zero once the data is used up, so giflib
    // sees the data end.
    const std::size_t n =
        std::min<std::size_t>(std::size_t(std::max(wanted, 0)), src->data.size() - src->at);
    std::memcpy(out, src->data.data() + src->at, n);
    src->at += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int gif_error = 0;
        DGifCloseFile(gif, &gif_error);
    }
};

// Skips an extension, noting the transparent index of a graphic control block.
bool ReadExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    // block[0] is the block length; when bit 0 of the flags byte block[1] is set, block[4] is the
    // transparent index, otherwise a later control block clears it.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent = (block[1] & 1) ? block[4] : -1;
    // The sub-blocks must be drained so the next record type is read from the right place.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

// Why giflib stopped: the data ran out, memory did, or the data contradicts itself.
ErrorCode Reason(int gif_error) {
    if (gif_error == D_GIF_ERR_READ_FAILED) return ErrorCode::kCutOff;
    if (gif_error == D_GIF_ERR_NOT_ENOUGH_MEM) return ErrorCode::kTooMuchMemory;
    return ErrorCode::kDamaged;
}

}  // namespace

bool DecodeGif(Bytes data, PictureSink& sink, ErrorCode& error) {
    Source source{data};
    int gif_error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, Read, &gif_error));
    if (!gif) return error = Reason(gif_error), false;
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return error = Reason(gif->Error), false;
        // A trailer before any image descriptor means there is no frame.
        if (type == TERMINATE_RECORD_TYPE) return error = ErrorCode::kDamaged, false;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension(gif.get(), transparent)) return error = Reason(gif->Error), false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK) return error = Reason(gif->Error), false;
        break;
    }
    const GifImageDesc& frame = gif->Image;
    const long long fw = frame.Width, fh = frame.Height, fx = frame.Left, fy = frame.Top;
    if (!SizeAllowed(fw, fh, error)) return false;
    // The logical screen; a broken one is replaced by the frame's extent.
    long long sw = gif->SWidth, sh = gif->SHeight;
    // Example: a zero screen with a 10x20 frame at (5,0) becomes 15x20.
    if (sw <= 0 || sh <= 0) sw = fx + fw, sh = fy + fh;
    if (!SizeAllowed(sw, sh, error)) return false;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // Entries past the map's count stay opaque black; with no map at all, a grey ramp.
    std::vector<Argb> palette(256, 0xff000000u);
    if (map && map->Colors) {
        for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
            palette[std::size_t(i)] =
                MakeArgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    } else {
        for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = MakeArgb(i, i, i);
    }
    if (transparent >= 0) palette[std::size_t(transparent)] = 0;

    if (!sink.declare(int(sw), int(sh), Orientation{})) return error = ErrorCode::kTooLarge, false;
    sink.begin(int(sw), int(sh));
    std::vector<GifPixelType> indices(static_cast<std::size_t>(fw));
    // Reused for every row, so columns outside the frame keep their 0.
    std::vector<Argb> row(std::size_t(sw), 0);  // screen pixels outside the frame: transparent
    // Row order of the four interlace passes.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    long long delivered = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? starts[pass] : 0,
                  step = frame.Interlace ? steps[pass] : 1;
        // Interlaced: rows 0,8,16…, then 4,12…, then 2,6…, then the odd rows.
        for (long long r = start; r < fh; r += step) {
            // Rows read so far are shown, and the rest reported missing.
            if (DGifGetLine(gif.get(), indices.data(), int(fw)) != GIF_OK)
                return error = Reason(gif->Error), delivered > 0;
            const long long y = fy + r;
            // Rows outside the screen are still read, keeping giflib's position.
            if (y < 0 || y >= sh) continue;
            for (long long x = 0; x < fw; ++x) {
                const long long sx = fx + x;
                if (sx >= 0 && sx < sw) row[std::size_t(sx)] = palette[indices[std::size_t(x)]];
            }
            sink.row(int(y), row.data());
            ++delivered;
            if (sink.stopped()) return error = ErrorCode::kCancelled, false;
        }
    }
    // A frame of zero height delivers no row and is refused.
    return delivered > 0 || (error = ErrorCode::kDamaged, false);
}

}  // namespace marevisk
