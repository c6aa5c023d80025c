/*
 * Opens and saves placard projects. On opening, ReadProject parses the bytes, then the background
 * is rebuilt for the canvas's size and colour: either the program's own photograph from its
 * resources, or the stored picture bytes decoded again. A refused project or an unusable
 * background both leave the placard null, with `problem` or `picture` saying why. On saving,
 * WriteProject gets an extension only for a picture the placard carries its own bytes for, plus a
 * PNG thumbnail rendered as the preview shows the canvas.
 */
#include "render/placard_project.h"

#include <cstdio>
#include <cstdlib>

#include "codecs/background_picture.h"
#include "codecs/picture_format.h"
#include "codecs/png_writer.h"
#include "core/pixels/area_scaler.h"
#include "core/project/project_file.h"
#include "render/placard_render.h"
#include "render/preview_photo.h"

namespace marevisk {
namespace {

// The thumbnail fits a square of this side, and small canvases are enlarged to reach it.
constexpr int kThumbnailSide = 256;

// The extension a picture's kind is known by, for its entry in the project.
const char* ExtensionOf(const std::string& bytes) {
    // Both PCX variants share one extension; bytes RecognisePicture cannot place fall through to
    // "bin".
    switch (RecognisePicture(bytes)) {
        case PictureFormat::Bmp:
            return "bmp";
        case PictureFormat::Jpeg:
            return "jpg";
        case PictureFormat::Icon:
            return "ico";
        case PictureFormat::Cursor:
            return "cur";
        case PictureFormat::Gif:
            return "gif";
        case PictureFormat::Pcx8:
        case PictureFormat::Pcx1:
            return "pcx";
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Webp:
            return "webp";
        case PictureFormat::Heif:
            return "heic";
        case PictureFormat::None:
            break;
    }
    return "bin";
}

// The placard as the preview shows it, fitted into kThumbnailSide, as PNG bytes.
std::string Thumbnail(const Placard& placard) {
    const RenderedPlacard shown = RenderPlacard(placard, PreviewView(placard));
    if (shown.failure.failed() || shown.image.empty()) return {};
    // The factor fits the longer side to 256: a 1000x500 canvas gives k = 0.256 and 256x128; a
    // 100x50 canvas gives k = 2.56 and is also 256x128.
    const double k = std::min(double(kThumbnailSide) / shown.image.width,
                              double(kThumbnailSide) / shown.image.height);
    // max(1, ...) keeps a very thin picture at least one pixel: 10000x10 would otherwise scale to
    // a height of 0.256, truncated to 0.
    const Image small = ScaleArea(shown.image, std::max(1, int(shown.image.width * k)),
                                  std::max(1, int(shown.image.height * k)));
    char* data = nullptr;
    std::size_t size = 0;
    // open_memstream collects the PNG in a growing malloc'd buffer; `data` and `size` are final
    // only after fclose, hence the copy after closing.
    std::FILE* memory = open_memstream(&data, &size);
    if (!memory) return {};
    const bool written = !WritePng(memory, small, nullptr, nullptr, 1).failed();
    std::fclose(memory);
    std::string bytes = written ? std::string(data, size) : std::string();
    std::free(data);
    return bytes;
}

}  // namespace

OpenedProject OpenProject(std::string_view bytes) {
    OpenedProject opened;
    ProjectRead read = ReadProject(bytes);
    // A refused project returns with a null placard and the parser's problem.
    if (!read.ok()) return opened.problem = read.problem, opened;
    auto placard = std::make_shared<Placard>(std::move(read.placard));
    // Read before the switch because each background is fitted to this canvas size and colour.
    const int w = placard->canvas_width, h = placard->canvas_height;
    const Argb colour = placard->canvas_colour;
    switch (read.background) {
        case BackgroundKind::kNone:
            break;
        case BackgroundKind::kBasePhoto:
            placard->picture = BasePhotoBackground(w, h, colour);
            // The resources lack the photograph; the placard stays null, so the open fails.
            if (!placard->picture) return opened.picture = ErrorCode::kEmpty, opened;
            break;
        case BackgroundKind::kPicture: {
            MadeBackground made =
                MakeBackgroundPicture(std::move(read.background_bytes), w, h, colour);
            if (!made.picture) return opened.picture = made.failure, opened;
            placard->picture = std::move(made.picture);
            break;
        }
    }
    // Set only after the background succeeded, so ok() means the project and its picture both
    // worked.
    opened.placard = std::move(placard);
    return opened;
}

std::string SaveProject(const Placard& placard) {
    // Only a picture that is not the base photo and has bytes of its own gets an extension;
    // otherwise WriteProject gets an empty one.
    const bool own = placard.picture && !placard.picture->base_photo && placard.picture->bytes;
    return WriteProject(placard, own ? ExtensionOf(*placard.picture->bytes) : "",
                        Thumbnail(placard));
}

}  // namespace marevisk
