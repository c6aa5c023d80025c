// A placard drawn a band of rows at a time straight into a PNG or JPEG file: the one way the
// window's exports and the command line write full-size pictures.
#pragma once
#include <cstdio>

#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "core/document/placard.h"
#include "render/background_cache.h"
#include "render/render_view.h"

namespace marevisk {

enum class EncodedKind { kPng, kJpeg };

struct EncodeSettings {
    int jpeg_quality = kJpegExportQuality;  // 1..100
    PngBandCache* png_bands = nullptr;      // shared by the placards of a batch, or null
    BackgroundCache* backgrounds = nullptr;
    // As RenderPlacardInBands takes it; without, a PNG's bands are compressed on this thread too.
    bool second_thread = true;
};

// Renders `placard` at `view` band by band (RenderPlacardInBands) into `file` as `kind`. Fails as
// the renderer and the writers do; a failure leaves an unfinished file for the caller to remove.
Failure EncodePlacard(std::FILE* file, const Placard& placard, const RenderView& view,
                      EncodedKind kind, const EncodeSettings& settings = {},
                      WorkProgress* progress = nullptr);

}  // namespace marevisk
