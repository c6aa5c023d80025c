#include "render/placard_encode.h"

#include "render/placard_render.h"

namespace marevisk {
namespace {

// Rows per band: a multiple of the encoders' row groups (16 for JPEG's 4:2:0 blocks and the PNG
// writer's compression bands), small enough for a band to stay in the processor's cache between
// the two threads.
constexpr int kBandRows = 32;

template <class Writer>
Failure Through(Writer& writer, Failure started, const Placard& placard, const RenderView& view,
                const EncodeSettings& settings, WorkProgress* progress) {
    if (started.failed()) return started;
    const Failure f = RenderPlacardInBands(
        placard, view, kBandRows, [&](Image& band, int) { return writer.write(band); }, progress,
        settings.backgrounds, settings.second_thread);
    return f.failed() ? f : writer.finish();
}

}  // namespace

Failure EncodePlacard(std::FILE* file, const Placard& placard, const RenderView& view,
                      EncodedKind kind, const EncodeSettings& settings, WorkProgress* progress) {
    if (kind == EncodedKind::kJpeg) {
        JpegRowWriter writer;
        const Failure started = writer.start(file, view.width, view.height, settings.jpeg_quality);
        return Through(writer, started, placard, view, settings, progress);
    }
    PngRowWriter writer;
    // Without a second thread for the rows, none for the compression either.
    const Failure started = writer.start(file, view.width, view.height, settings.png_bands,
                                         settings.second_thread ? 2 : 1);
    return Through(writer, started, placard, view, settings, progress);
}

}  // namespace marevisk
