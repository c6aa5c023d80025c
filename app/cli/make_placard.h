// Makes the placards of the command line with the window's own machinery: the main window is
// built (never shown) and set up as a person would set it up for each placard, then a snapshot of
// its preview is rendered through the same renderer as the window's exports, on any thread.
#pragma once
#include <QString>
#include <memory>

#include "app/cli/render_request.h"
#include "codecs/png_writer.h"
#include "core/io/failure.h"
#include "render/background_cache.h"
#include "render/placard_snapshot.h"

namespace marevisk {
class Window;
}

namespace marevisk::cli {

// The window the placards are set up in. Use on the toolkit's thread only.
class PlacardStage {
  public:
    PlacardStage();
    ~PlacardStage();

    // The preview set up as `request` says, as a snapshot that can be rendered anywhere; null
    // with `why` in the program's words when it cannot be (an unreadable picture).
    std::shared_ptr<const PlacardSnapshot> prepare(const RenderRequest& request, QString& why);

  private:
    std::unique_ptr<Window> window_;
    std::string background_;  // the picture file the preview now shows; empty: the base photo
    bool sheet_set_ = false;  // the preview's sheet was given by a request, not found
};

// What the placards of one batch share, from one to the next: the picture decoded at the
// output's scale, and the PNG bands already compressed. Most placards of a batch differ from
// each other only where their titles are.
struct PlacardCaches {
    BackgroundCache backgrounds;
    PngBandCache png_bands;
};

// Renders `snapshot` as `request` asks (size, kind, quality) and writes it to `request.out`
// through a temporary file, or to standard output for "-". An existing file is replaced only
// with `overwrite`. Safe on any thread; `caches` may be shared by placards rendered at once.
// False with `why` in the program's words.
bool RenderAndWrite(const PlacardSnapshot& snapshot, const RenderRequest& request, bool overwrite,
                    QString& why, PlacardCaches* caches = nullptr);

}  // namespace marevisk::cli
