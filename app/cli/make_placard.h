// Makes the placards of the command line: each request becomes a placard document, built by the
// same edits a person's actions make in the window (from the form, or from a project as it was
// saved), and is rendered through the same renderer as the window's exports, on any thread. No
// window is involved.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/cli/render_request.h"
#include "codecs/png_writer.h"
#include "core/document/placard.h"
#include "render/background_cache.h"

namespace marevisk::cli {

// What the placards of one batch share, from one to the next: the picture decoded at the
// output's scale, and the PNG bands already compressed. Most placards of a batch differ from
// each other only where their titles are.
struct PlacardCaches {
    BackgroundCache backgrounds;
    PngBandCache png_bands;
};

// Builds placards from requests. Use on one thread (the toolkit's); what it makes may be rendered
// on any.
class PlacardMaker {
  public:
    // `accept_damaged`: a background picture with rows missing is used as far as it was read,
    // rather than refused.
    explicit PlacardMaker(bool accept_damaged = false);

    // The placard `request` describes, or null with `why` in the program's words when it cannot
    // be made (an unreadable picture, a project refused). With a project, only what the request
    // sets is changed; without one, every title is as the request says or its defaults.
    // `column`, when given, names the setting the failure is about ("background", "project",
    // "on-sheet2"), as a batch table's column.
    std::shared_ptr<const Placard> make(const RenderRequest& request, QString& why,
                                        std::string* column = nullptr);

    // For a batch: each picture file read from then on is handed to `ahead`, as soon as it is
    // read, to be decoded into `caches` at the size the request's output needs, while the rest of
    // the placard is made (the picture searched for its sheet, the titles laid out). A row whose
    // titles or strokes reach beyond its picture needs it at another size and decodes it itself.
    void decodeAhead(PlacardCaches& caches, std::function<void(std::function<void()>)> ahead);

  private:
    // `path` (the base photograph when empty) fitted into a canvas of w x h and `colour`, for
    // `request`.
    std::shared_ptr<const BackgroundPicture> background(const std::string& path, int w, int h,
                                                        Argb colour, const RenderRequest& request,
                                                        QString& why);
    // Hands `bytes`, read from `path` to be fitted into such a canvas, to the decode ahead; not
    // again for the same file, canvas and output size in a row (a picture the rows refuse is read
    // again for each of them).
    void startDecode(const std::string& path, const std::shared_ptr<const std::string>& bytes,
                     int w, int h, Argb colour, const RenderRequest& request);
    // The placard the project file at `path` holds.
    std::shared_ptr<const Placard> project(const std::string& path, QString& why);

    Argb colour_;
    bool accept_damaged_;
    PlacardCaches* ahead_caches_ = nullptr;
    std::function<void(std::function<void()>)> ahead_;
    std::tuple<std::string, int, int, Argb, int, int> ahead_last_;  // path, canvas, output size
    // The last picture read, for the next request over the same file (a batch's rows).
    std::string last_path_;
    int last_w_ = 0, last_h_ = 0;
    Argb last_colour_ = 0;
    std::shared_ptr<const BackgroundPicture> last_;
    // The last placard put over a picture (the form's, or a project's), before any row's own
    // settings: putting one there searches the picture for the sheet, which a batch's rows over
    // one picture would otherwise each do again.
    struct Based {
        std::shared_ptr<const Placard> project;  // null for the form
        std::shared_ptr<const BackgroundPicture> picture;
        std::shared_ptr<const Placard> placard;
    };
    Based based_;
    const Placard& over(const std::shared_ptr<const Placard>& project,
                        const std::shared_ptr<const BackgroundPicture>& picture);
    // The projects opened lately, the latest first, refused ones with why: a batch's rows over a
    // few projects read and decode each once, and report a bad one without reading it again.
    struct OpenedFile {
        std::string path;
        std::shared_ptr<const Placard> placard;
        QString why;
    };
    std::deque<OpenedFile> projects_;
};

// A title's font face that no installed font answers to, with the installed faces closest to it,
// the closest first.
struct MissingFace {
    int title = 0;
    QString face;
    QStringList closest;
};

// The first title of `request` whose face is neither installed nor stood in for by an installed
// one (as the form's faces of another system are); none when every face can be drawn. The
// toolkit would quietly draw an unknown face in some other font. Needs the application object.
std::optional<MissingFace> FindMissingFace(const RenderRequest& request);

// Renders `placard` as `request` asks (size, kind, quality) and writes it to `request.out`
// through a temporary file, or to standard output for "-", a band of rows at a time. An existing
// file is replaced only with `overwrite`. Safe on any thread; `caches` may be shared by placards
// rendered at once. With `second_thread`, each band is encoded on a second thread while the next
// renders; without, all of it is done on this thread. False with `why` in the program's words.
[[nodiscard]] bool RenderAndWrite(const Placard& placard, const RenderRequest& request,
                                  bool overwrite, QString& why, PlacardCaches* caches = nullptr,
                                  bool second_thread = true);

}  // namespace marevisk::cli
