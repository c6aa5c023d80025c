// The placard rendered a band of rows at a time (as every export is made) against the whole
// picture at once: the same pixels at every band height, with strokes, traces and titles across
// the seams; and an export is the very file the whole picture gives.
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "codecs/jpeg_writer.h"
#include "core/io/whole_file.h"
#include "render/background_cache.h"
#include "render/placard_render.h"
#include "render/title_band.h"
#include "tests/fixtures/picture_maker.h"
#include "tests/window_fixture.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"
#include "ui/files/placard_export.h"

namespace marevisk::testing {
namespace {

// Counts its reports, and asks to stop once it has been told `stop_after` of them.
class CountingProgress : public WorkProgress {
  public:
    explicit CountingProgress(int stop_after = -1) : stop_after_(stop_after) {}
    bool cancelled() const override { return stop_after_ >= 0 && reports >= stop_after_; }
    void report(long long done, long long total) override {
        ++reports;
        rising = rising && done >= last;
        last = done;
        whole = done == total;
    }
    int reports = 0;
    long long last = 0;
    bool rising = true, whole = false;

  private:
    int stop_after_;
};

// The progress of a placard that decodes a picture other placards share: its first report (64
// rows in) holds the decode until another placard has taken a band, then lets it go on or, with
// `stop`, stops it. Waits with a generous deadline, so that a placard that cannot take a band
// before the decode is done fails the test rather than hangs it.
class HeldDecode : public WorkProgress {
  public:
    explicit HeldDecode(bool stop) : stop_(stop) {}
    bool cancelled() const override {
        const std::lock_guard lock(mutex_);
        return stop_ && released_;
    }
    void report(long long, long long) override {
        std::unique_lock lock(mutex_);
        if (held_) return;
        held_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return released_; });
    }
    // Waits until the decode is held.
    bool waitHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return held_; });
    }
    // Called as another placard takes a band: whether the decode was still held then.
    bool release() {
        const std::lock_guard lock(mutex_);
        const bool was = held_ && !released_;
        released_ = true;
        changed_.notify_all();
        return was;
    }

  private:
    bool stop_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, released_ = false;
};

class PlacardBandsTest : public WindowTest {
  protected:
    // Strokes, a trace and titles with every effect, some on the sheet, some over the strokes.
    void busyUse() {
        stroke({{30, 60}, {250, 330}, {60, 380}, {200, 90}});
        stamp("芯片AB");
        Type(&control("编辑框5"), "Seam 举牌");
        Type(&control("编辑框4"), "second");
        edit([&](Placard p) {
            p = SetTitleEffect(std::move(p), 1, TextEffect::kOutline, layout());
            p = PutTitleOnSheet(std::move(p), 1, true, layout());
            p = SetTitleEffect(std::move(p), 2, TextEffect::kShadow, layout());
            return SetTitleColour(std::move(p), 2, Colour(0x00ff00), layout());
        });
        place(2, 40, 200);  // over the stroke: wiped under it
        stroke({{10, 250}, {270, 240}});
    }
    // The whole picture at once, off the window's thread as exports render it.
    static Image WholeRender(const Placard& s, const RenderView& view) {
        RenderedPlacard r;
        std::thread([&] { r = RenderPlacard(s, view); }).join();
        EXPECT_FALSE(r.failure.failed());
        return r.image;
    }
    // The rows each title's own pixels lie in, first and end.
    static Placard Bare(const Placard& s) {
        Placard bare = s;
        for (Title& t : bare.titles) t.shown = false;
        return bare;
    }
    static std::vector<std::pair<int, int>> TitleRows(const Placard& s, const RenderView& view) {
        const Image under = WholeRender(Bare(s), view);
        std::vector<std::pair<int, int>> rows;
        for (int k = 1; k <= kTitleCount; ++k) {
            if (!s.title(k).shown) continue;
            Placard one = Bare(s);
            one.title(k).shown = true;
            const Image with = WholeRender(one, view);
            int first = view.height, end = 0;
            for (int y = 0; y < view.height; ++y)
                if (!std::equal(with.row(y), with.row(y) + view.width, under.row(y)))
                    first = std::min(first, y), end = y + 1;
            rows.emplace_back(first, end);
        }
        return rows;
    }
    // The bands laid back together, made off the window's thread as exports are; checks they come
    // top first and that none is cut through the letters of a title.
    static Image Banded(const Placard& s, const RenderView& view, int rows,
                        const std::vector<std::pair<int, int>>& titles) {
        Image whole(view.width, view.height, 0u);
        int next = 0;
        Failure f;
        std::thread([&] {
            f = RenderPlacardInBands(s, view, rows, [&](Image& band, int top) {
                EXPECT_EQ(top, next);
                EXPECT_EQ(band.width, view.width);
                EXPECT_GT(band.height, 0);
                whole.blit(band, 0, top, whole.rect());
                next = top + band.height;
                for (const auto& [first, end] : titles)
                    EXPECT_FALSE(first < next && next < end) << "a cut through a title at " << next;
                return Failure();
            });
        }).join();
        EXPECT_FALSE(f.failed());
        EXPECT_EQ(next, view.height);
        return whole;
    }
    // The titles drawn band by band over the rest, bands of `rows` rows cut through them.
    static Image LabelsOnBands(const Placard& s, const RenderView& view, int rows) {
        Image whole = WholeRender(Bare(s), view);
        std::thread([&] {
            const TitleBands drawn(view, ShownTitles(s));
            for (int top = 0; top < view.height; top += rows) {
                Image band(view.width, std::min(rows, view.height - top));
                for (int y = 0; y < band.height; ++y)
                    std::copy_n(whole.row(top + y), view.width, band.row(y));
                drawn.draw(band, top);
                whole.blit(band, 0, top, whole.rect());
            }
        }).join();
        return whole;
    }
    static int Differences(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return -1;
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    }
    static std::string Photo(int w, int h, int orientation = 0) {
        Image photo(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                photo.row(y)[x] = MakeArgb(x * 255 / w, 90 + (x ^ y) % 60, y * 255 / h);
        return fixtures::MakeJpeg(photo, {.orientation = orientation});
    }
    // The bands of `s`, sharing `cache` and all on one thread as a batch's placards are, laid
    // back together; `taken` is called with each band's first and end row.
    struct Shared {
        Image image;
        Failure failure;
    };
    static Shared SharedRender(const Placard& s, const RenderView& view, BackgroundCache& cache,
                               WorkProgress* progress, const std::function<void(int, int)>& taken) {
        Shared out{Image(view.width, view.height, 0u), {}};
        out.failure = RenderPlacardInBands(
            s, view, 16,
            [&](Image& band, int top) {
                out.image.blit(band, 0, top, out.image.rect());
                taken(top, top + band.height);
                return Failure();
            },
            progress, &cache, false);
        return out;
    }
    void importPicture(const std::string& bytes) { ASSERT_TRUE(useBackground(bytes)); }
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QStringList files() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

TEST_F(PlacardBandsTest, BandsOfAnyHeightGiveTheWholeRendersPixels) {
    busyUse();
    const auto check = [](const Placard& s, const char* what) {
        const RenderView view = FullQualityView(s);
        const Image whole = WholeRender(s, view);
        const auto titles = TitleRows(s, view);
        for (const int rows : {5, 32, 333, view.height + 5})
            EXPECT_EQ(Differences(Banded(s, view, rows, titles), whole), 0) << what << ", " << rows;
        for (const int rows : {5, 61})
            EXPECT_EQ(Differences(LabelsOnBands(s, view, rows), whole), 0)
                << what << ", titles cut every " << rows;
    };
    check(placard(), "the base photograph's twin");
    Placard plain = placard();
    plain.picture.reset();
    check(plain, "no picture");
    // A photo of an odd size, larger than its place; then more strokes and a title moved.
    importPicture(Photo(1501, 1097));
    stroke({{5, 100}, {280, 300}, {140, 20}});
    stamp("再来");
    place(2, 40, 120);
    check(placard(), "an imported photo");
    // Turned by its Exif block: decoded upright at the size it is needed, then cut into bands.
    importPicture(Photo(900, 1200, 6));
    busyUse();
    check(placard(), "a turned photo");
}

TEST_F(PlacardBandsTest, AJpegExportIsTheFileTheWholeRenderGives) {
    struct Case {
        const char* what;
        std::string picture;  // empty: the base photograph
    };
    const Case cases[] = {
        {"base photograph", ""},
        {"upright photo", Photo(1200, 900)},
        {"photo turned by its Exif block", Photo(900, 1200, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.picture.empty()) importPicture(c.picture);
        busyUse();
        const Placard s = placard();
        const RenderView view = FullQualityView(s);
        // Off the window's thread, as the window runs it.
        CountingProgress progress;
        Failure exported;
        std::thread([&] {
            exported = ExportPlacard(s, ExportKind::Jpeg, path("out.jpg"), &progress);
        }).join();
        ASSERT_FALSE(exported.failed());
        EXPECT_GT(progress.reports, 0);
        EXPECT_TRUE(progress.rising && progress.whole) << "rows done, to the end";
        const Failure written = WriteFileThrough(path("whole.jpg"), [&](std::FILE* file) {
            return WriteJpeg(file, WholeRender(s, view), kJpegExportQuality);
        });
        ASSERT_FALSE(written.failed());
        const std::string out = ReadWholeFile(path("out.jpg"));
        EXPECT_TRUE(out == ReadWholeFile(path("whole.jpg")));
        QImageReader reader(QString::fromStdString(path("out.jpg")));
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), QSize(view.width, view.height));
    }
}

// Placards over one picture share its decode: a placard that asks for it while another decodes
// it draws each band as soon as the rows under it are decoded, and gets the pixels it would
// have had alone. A decode that fails fails the placards drawing from it; the next decodes anew.
TEST_F(PlacardBandsTest, PlacardsSharingAPictureDrawItsRowsAsTheyArrive) {
    importPicture(Photo(1200, 900));
    busyUse();
    const Placard first = placard();
    const Placard second = SetTitleText(first, 1, "Second 第二", layout());
    const RenderView view = FullQualityView(first);
    const Image first_alone = WholeRender(first, view), second_alone = WholeRender(second, view);
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "the decode stops" : "the decode goes on");
        BackgroundCache cache;
        HeldDecode held(stop);
        Shared decoding, drawing;
        std::thread decoder(
            [&] { decoding = SharedRender(first, view, cache, &held, [](int, int) {}); });
        ASSERT_TRUE(held.waitHeld());
        // The first band that shows some of the picture.
        const int picture_top = view.map(BackgroundOf(first).place).y;
        bool band_while_held = false;
        std::thread([&] {
            drawing = SharedRender(second, view, cache, nullptr, [&](int top, int end) {
                if (top <= picture_top && picture_top < end) band_while_held = held.release();
            });
        }).join();
        decoder.join();
        EXPECT_TRUE(band_while_held) << "the first band waited for the whole picture";
        if (stop) {
            EXPECT_EQ(decoding.failure, Failure(ErrorCode::kCancelled));
            EXPECT_EQ(drawing.failure, Failure(ErrorCode::kCancelled));
        } else {
            EXPECT_FALSE(decoding.failure.failed());
            EXPECT_FALSE(drawing.failure.failed());
            EXPECT_EQ(Differences(decoding.image, first_alone), 0);
            EXPECT_EQ(Differences(drawing.image, second_alone), 0);
        }
        // The next placard takes the kept picture, or decodes it again after a failure.
        Shared next;
        std::thread([&] {
            next = SharedRender(second, view, cache, nullptr, [](int, int) {});
        }).join();
        EXPECT_FALSE(next.failure.failed());
        EXPECT_EQ(Differences(next.image, second_alone), 0);
    }
}

TEST_F(PlacardBandsTest, ACancelledOrRefusedBandedExportLeavesNothingBehind) {
    busyUse();
    const Placard s = placard();
    ASSERT_TRUE(WriteWholeFile(path("sign.jpg"), "the old one"));
    for (const int stop_after : {0, 1, 10}) {
        CountingProgress progress(stop_after);
        EXPECT_EQ(ExportPlacard(s, ExportKind::Jpeg, path("sign.jpg"), &progress),
                  Failure(ErrorCode::kCancelled))
            << stop_after;
    }
    const Failure missing =
        ExportPlacard(s, ExportKind::Jpeg, dir_.filePath("missing/sign.jpg").toStdString());
    EXPECT_EQ(missing.code, ErrorCode::kSystem);
    EXPECT_EQ(ReadWholeFile(path("sign.jpg")), "the old one");
    EXPECT_EQ(files(), QStringList{"sign.jpg"});
}

}  // namespace
}  // namespace marevisk::testing
