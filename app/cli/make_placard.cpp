/*
 * Builds a placard from a RenderRequest and writes it as PNG, JPEG or BMP for the command line.
 * PlacardMaker::make starts from the form over a background picture or from a saved project,
 * applies any sheet corners, then applies each title's settings in turn. RenderAndWrite picks a
 * RenderView and encodes either the whole image at once or band by band. Between calls
 * PlacardMaker keeps the last background picture it made, the placard last built over a project
 * and picture, and up to eight opened projects, failures included. Once decodeAhead is called,
 * each background read afresh is also handed to the given runner so its decode can start in the
 * cache.
 */
#include "app/cli/make_placard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <tuple>
#include <vector>

#include "codecs/background_picture.h"
#include "codecs/bmp_writer.h"
#include "codecs/jpeg_writer.h"
#include "codecs/picture_decoder.h"
#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "core/pixels/area_scaler.h"
#include "render/error_words.h"
#include "render/log_font.h"
#include "render/placard_encode.h"
#include "render/placard_project.h"
#include "render/placard_render.h"
#include "render/preview_photo.h"
#include "render/title_look.h"

namespace marevisk::cli {
namespace {

// Maps the request's effect to the drawing's effect; kNone, and any value outside the enumeration,
// give kNone.
TextEffect EffectOf(TitleEffect effect) {
    switch (effect) {
        case TitleEffect::kOutline:
            return TextEffect::kOutline;
        case TitleEffect::kShadow:
            return TextEffect::kShadow;
        case TitleEffect::kEmboss:
            return TextEffect::kEmboss;
        case TitleEffect::kNone:
            break;
    }
    return TextEffect::kNone;
}

// Encode scales to exactly these sides, so the shape of the output does not follow the crop.
constexpr int kPlacardW = 222, kPlacardH = 389;  // the save button's picture

// Projects kept open at once: enough for a batch that goes round a few of them.
constexpr std::size_t kKeptProjects = 8;

// The view `request` asks for: the preview squeezed to 222 x 389, the full-quality export, or
// the full-quality crop stretched to an exact size.
RenderView ViewFor(const Placard& placard, const RenderRequest& request) {
    // The placard size starts from the preview view and is scaled down later in Encode; the other
    // modes start from the full-quality view.
    if (request.size == SizeMode::kPlacard) return PreviewView(placard);
    RenderView view = FullQualityView(placard);
    if (request.size == SizeMode::kExact) {
        // cw and ch are the crop in canvas units, and the scales are recomputed so that crop fills
        // the asked size. A full view 2400 wide at sx 2 gives cw 1200, and a width of 600 then
        // gives sx 0.5 and width 600.
        const double cw = view.width / view.sx, ch = view.height / view.sy;
        view.sx = request.width / cw, view.sy = request.height / ch;
        view.width = request.width, view.height = request.height;
    }
    return view;
}

// errno is read straight after a short fwrite, so the failure carries the system's reason.
Failure WriteBytes(std::FILE* file, const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return Failure(ErrorCode::kSystem, errno);
    return {};
}

// Renders and encodes `placard` at `view` into `file`, band by band for PNG and JPEG.
Failure Encode(std::FILE* file, const Placard& placard, const RenderView& view, OutputKind kind,
               const RenderRequest& request, PlacardCaches* caches, bool second_thread) {
    // Without caches each render works without the shared background and PNG band caches; with
    // them those caches are used across calls.
    BackgroundCache* backgrounds = caches ? &caches->backgrounds : nullptr;
    // These two cases need the finished image in memory: the placard size because it is scaled
    // afterwards, and BMP because EncodeBmp24 takes a whole image. Every other case goes to
    // EncodePlacard.
    if (request.size == SizeMode::kPlacard || kind == OutputKind::kBmp) {
        RenderedPlacard whole = RenderPlacard(placard, view, nullptr, backgrounds);
        if (whole.failure.failed()) return whole.failure;
        if (request.size == SizeMode::kPlacard)
            whole.image = ScaleArea(whole.image, kPlacardW, kPlacardH);
        switch (kind) {
            case OutputKind::kPng:
                return WritePng(file, whole.image, nullptr, caches ? &caches->png_bands : nullptr,
                                second_thread ? 2 : 1);
            case OutputKind::kJpeg:
                return WriteJpeg(file, whole.image, request.quality);
            case OutputKind::kBmp:
                return WriteBytes(file, EncodeBmp24(whole.image));
        }
    }
    EncodeSettings settings;
    settings.jpeg_quality = request.quality;
    settings.png_bands = caches ? &caches->png_bands : nullptr;
    settings.backgrounds = backgrounds;
    settings.second_thread = second_thread;
    return EncodePlacard(file, placard, view,
                         kind == OutputKind::kJpeg ? EncodedKind::kJpeg : EncodedKind::kPng,
                         settings);
}

// The edits that turn one name into the other, a character at a time.
int EditDistance(const QString& a, const QString& b) {
    // Levenshtein distance kept in one row: row[j] is the cost for the first j characters of b,
    // and diagonal holds the previous row's value at j-1. For example, "arial" against "arail"
    // gives 2.
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1,
                                            diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// Characters are compared exactly as given; ClosestFaces passes names that are already
// case-folded.
qsizetype CommonStart(const QString& a, const QString& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Installed faces by their folded names, also without the foundry the toolkit adds to a family
// that two foundries make ("Name [Foundry]").
struct InstalledFaces {
    QStringList names;
    QSet<QString> folded;
    QSet<QString> stand_ins;  // the installed faces the form's faces of another system map to
};

const InstalledFaces& Installed() {
    // Built once, on first use, in a function-local static, so the family list is read a single
    // time per run and faces installed later are not seen.
    static const InstalledFaces faces = [] {
        InstalledFaces f;
        f.names = QFontDatabase::families();
        for (const QString& name : f.names) {
            f.folded.insert(name.toCaseFolded());
            // For "Name [Foundry]", both the full name and "Name" go into folded, so a face given
            // without its foundry is found. The check foundry > 0 skips a name that begins with "
            // [".
            const qsizetype foundry = name.indexOf(QLatin1String(" ["));
            if (foundry > 0) f.folded.insert(name.left(foundry).toCaseFolded());
        }
        // stand_ins gathers every face that the toolkit's substitution table maps some other face
        // to, so ClosestFaces can rank those first.
        for (const QString& face : QFont::substitutions())
            for (const QString& stand_in : QFont::substitutes(face))
                f.stand_ins.insert(stand_in.toCaseFolded());
        return f;
    }();
    return faces;
}

bool CanDraw(const QString& face) {
    const InstalledFaces& installed = Installed();
    // A face is drawable if it is installed under any case, or if its substitute differs from it
    // and is installed.
    if (installed.folded.contains(face.toCaseFolded())) return true;
    const QString stand_in = QFont::substitute(face);
    return stand_in.compare(face, Qt::CaseInsensitive) != 0 &&
           installed.folded.contains(stand_in.toCaseFolded());
}

// Ranked by edit distance less the length of the start they share, so that a face given in part
// ("Noto Sans CJK") finds the whole names; among equals, the faces the form's own titles are
// drawn in come first.
QStringList ClosestFaces(const QString& face, int count) {
    const InstalledFaces& installed = Installed();
    const QString wanted = face.toCaseFolded();
    std::vector<std::tuple<qsizetype, bool, QString>> ranked;
    for (const QString& name : installed.names) {
        const QString folded = name.toCaseFolded();
        // For example, folded "noto sans cjk" against "noto sans cjk sc" scores 3 edits less 13
        // shared characters, which is -10, so a name the face begins is ranked near the top.
        ranked.emplace_back(EditDistance(wanted, folded) - CommonStart(wanted, folded),
                            !installed.stand_ins.contains(folded), name);
    }
    // The count is clamped to the number of installed faces, so partial_sort stays in range even
    // when no faces are installed.
    const std::size_t kept = std::min(ranked.size(), std::size_t(count));
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(kept), ranked.end());
    QStringList closest;
    for (std::size_t i = 0; i < kept; ++i) closest << std::get<2>(ranked[i]);
    return closest;
}

Argb CanvasColour() {
    // Alpha is forced to full, so the canvas colour is opaque whatever the palette holds.
    return QGuiApplication::palette().color(QPalette::Button).rgb() | 0xff000000u;
}

}  // namespace

// Titles are checked in order. Only the first whose face cannot be drawn is reported, with up to
// three close names; titles without a font are skipped.
std::optional<MissingFace> FindMissingFace(const RenderRequest& request) {
    for (int k = 1; k <= kTitleCount; ++k) {
        const TitleRequest& t = request.titles[std::size_t(k - 1)];
        if (!t.font) continue;
        const QString face = QString::fromStdString(t.font->face);
        if (!CanDraw(face)) return MissingFace{k, face, ClosestFaces(face, 3)};
    }
    return std::nullopt;
}

// The canvas colour is read from the palette once, when the maker is constructed.
PlacardMaker::PlacardMaker(bool accept_damaged)
    : colour_(CanvasColour()), accept_damaged_(accept_damaged) {}

// Until this is called, ahead_ is empty and background() starts no early decode. Only the address
// of the caches is kept, so they must outlive the decodes queued here.
void PlacardMaker::decodeAhead(PlacardCaches& caches,
                               std::function<void(std::function<void()>)> ahead) {
    ahead_caches_ = &caches;
    ahead_ = std::move(ahead);
}

void PlacardMaker::startDecode(const std::string& path,
                               const std::shared_ptr<const std::string>& bytes, int w, int h,
                               Argb colour, const RenderRequest& request) {
    // The placard as far as its output's size goes: the canvas and the picture in its place.
    auto sketch_picture = std::make_shared<BackgroundPicture>();
    sketch_picture->bytes = bytes;
    sketch_picture->place = FittedPlace(*bytes, w, h);
    if (sketch_picture->place.empty()) return;  // refused when the placard is made
    auto sketch = std::make_shared<Placard>();
    sketch->canvas_width = w, sketch->canvas_height = h;
    sketch->canvas_colour = colour;
    sketch->picture = sketch_picture;
    const RenderView view = ViewFor(*sketch, request);
    if (view.unit()) return;  // drawn from the picture as the canvas shows it: nothing to decode
    // The key holds what decides the decoded picture here, so the same file at the same size and
    // colour in consecutive rows is queued once. Only the last key is kept, so files A, B, A queue
    // A twice.
    auto key = std::make_tuple(path, w, h, colour, view.width, view.height);
    if (key == ahead_last_) return;
    ahead_last_ = std::move(key);
    // The sketch is captured by shared pointer, so the job can run after this call returns; the
    // caches are captured by the address that decodeAhead stored.
    ahead_([caches = ahead_caches_, sketch, view] {
        // What a placard over the picture asks the cache for; the cache keeps it for them.
        static_cast<void>(
            caches->backgrounds.picture(view, BackgroundOf(*sketch), sketch->picture->bytes));
    });
}

std::shared_ptr<const BackgroundPicture> PlacardMaker::background(const std::string& path, int w,
                                                                  int h, Argb colour,
                                                                  const RenderRequest& request,
                                                                  QString& why) {
    // Only the previous success is remembered; a match on path, size and colour reuses it without
    // reading the file again.
    if (last_ && path == last_path_ && w == last_w_ && h == last_h_ && colour == last_colour_)
        return last_;
    std::shared_ptr<const BackgroundPicture> picture;
    Failure failure;
    // An empty path means the built-in photo at this canvas size and colour.
    if (path.empty()) {
        picture = BasePhotoBackground(w, h, colour);
        if (!picture) failure = ErrorCode::kEmpty;
    } else {
        // ReadWholeFile reports through failure, so empty bytes mean either a read error or an
        // empty file; the two are told apart below.
        auto bytes = std::make_shared<const std::string>(ReadWholeFile(path, &failure));
        if (!bytes->empty()) {
            if (ahead_) startDecode(path, bytes, w, h, colour, request);
            MadeBackground made = MakeBackgroundPicture(bytes, w, h, colour);
            // A damaged picture is refused unless accept_damaged_ is set. The refusal is not
            // remembered, so the next request for the same file reads it again.
            if (made.picture && made.damage != ErrorCode::kNone && !accept_damaged_) {
                why = QCoreApplication::translate(
                          "CommandLine",
                          "图片“%1”不完整：%2（加上 --accept-damaged 可使用读出的部分）")
                          .arg(QString::fromStdString(path), DamageWords(made.damage));
                return nullptr;
            }
            picture = std::move(made.picture);
            failure = made.failure;
        } else if (!failure.failed()) {
            failure = ErrorCode::kEmpty;
        }
    }
    if (!picture) {
        why = QCoreApplication::translate("CommandLine", "无法使用图片“%1”：%2")
                  .arg(QString::fromStdString(path), ErrorWords(failure));
        return nullptr;
    }
    // Only a usable picture replaces the remembered one.
    last_path_ = path;
    last_w_ = w, last_h_ = h, last_colour_ = colour;
    last_ = picture;
    return picture;
}

const Placard& PlacardMaker::over(const std::shared_ptr<const Placard>& project,
                                  const std::shared_ptr<const BackgroundPicture>& picture) {
    // The placard is rebuilt only when the project or picture pointer changes. Because
    // background() returns the same pointer for a repeated file, consecutive rows over one
    // background share one based placard.
    if (!based_.placard || based_.project != project || based_.picture != picture) {
        const TitleLayout& layout = TitleFonts();
        based_ = {project, picture,
                  std::make_shared<const Placard>(project ? SetBackground(*project, picture, layout)
                                                          : FormPlacard(colour_, picture, layout))};
    }
    return *based_.placard;
}

std::shared_ptr<const Placard> PlacardMaker::project(const std::string& path, QString& why) {
    // A hit moves its entry to the front, keeping the list in most-recently-used order, and
    // returns the stored placard and reason; the reason is empty for a project that opened.
    for (auto it = projects_.begin(); it != projects_.end(); ++it) {
        if (it->path != path) continue;
        OpenedFile kept = std::move(*it);
        projects_.erase(it);
        why = kept.why;
        projects_.push_front(std::move(kept));
        return projects_.front().placard;
    }
    // Failures are kept too, with a null placard, so a batch that names a broken project many
    // times reads it only once.
    OpenedFile file{path, nullptr, {}};
    Failure failure;
    const std::string bytes = ReadWholeFile(path, &failure);
    QString reason;
    if (failure.failed()) {
        reason = ErrorWords(failure);
    } else {
        const OpenedProject opened = OpenProject(bytes);
        file.placard = opened.placard;
        // A project can open with a placard yet still report a problem. Its reason is then worked
        // out, but no message is stored because file.placard is not null.
        if (!opened.ok()) reason = ProjectWords(opened);
    }
    if (!file.placard)
        file.why = QCoreApplication::translate("CommandLine", "无法打开工程“%1”：%2")
                       .arg(QString::fromStdString(path), reason);
    why = file.why;
    projects_.push_front(std::move(file));
    // When more than kKeptProjects entries are held, the least recently used one is dropped.
    if (projects_.size() > kKeptProjects) projects_.pop_back();
    return projects_.front().placard;
}

std::shared_ptr<const Placard> PlacardMaker::make(const RenderRequest& request, QString& why,
                                                  std::string* column) {
    // Each failure returns null and, when the caller passed column, names the batch column or
    // setting at fault.
    const auto about = [column](std::string name) {
        if (column) *column = std::move(name);
        return nullptr;
    };
    const TitleLayout& layout = TitleFonts();
    // From the form every title takes the request's settings or their defaults; from a project
    // only the settings given change it.
    const bool form = request.project.empty();
    Placard p;
    if (form) {
        const auto picture =
            background(request.background, kCanvasWidth, kCanvasHeight, colour_, request, why);
        if (!picture) return about("background");
        p = over(nullptr, picture);
    } else {
        const auto saved = project(request.project, why);
        if (!saved) return about("project");
        p = *saved;
        // Only a background given in the request replaces the project's picture, and it is made at
        // the project's canvas size and colour.
        if (!request.background.empty()) {
            const auto picture = background(request.background, p.canvas_width, p.canvas_height,
                                            p.canvas_colour, request, why);
            if (!picture) return about("background");
            // As the picture button puts one in: what was drawn is gone, the sheet is its own.
            p = over(saved, picture);
        }
    }
    // The sheet goes in before the titles, so the on-sheet check below sees a sheet that was given
    // only by the request.
    if (request.sheet) {
        const auto& c = *request.sheet;
        p = SetSheet(
            std::move(p),
            Quad{PointF{c[0], c[1]}, PointF{c[2], c[3]}, PointF{c[4], c[5]}, PointF{c[6], c[7]}},
            SheetSource::kHandles, layout);
    }
    for (int k = 1; k <= kTitleCount; ++k) {
        const TitleRequest& t = request.titles[std::size_t(k - 1)];
        // On the form every setting is applied, with empty text, colour 0 and the form font as
        // defaults, so every title takes the request's values or these defaults. On a project only
        // the settings given change.
        if (form || t.text)
            p = SetTitleText(std::move(p), k, t.text.value_or(std::string()), layout);
        if (form || t.rgb) {
            // The request holds 0xRRGGBB, and the red and blue bytes are swapped before the Colour
            // is made, so #FF8000 becomes 0x0080FF.
            const std::uint32_t rgb = t.rgb.value_or(0);
            p = SetTitleColour(std::move(p), k,
                               Colour(((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff)),
                               layout);
        }
        if (form || t.font) {
            LogFont font = FormTitleFont();
            if (t.font) {
                FontRecord record;
                record.name = t.font->face;
                record.size = t.font->points;
                record.bold = t.font->bold, record.italic = t.font->italic;
                record.underline = t.font->underline, record.strikeout = t.font->strikeout;
                // The point size becomes a LogFont at the pixels per inch that ScreenPixelsPerInch
                // reports.
                font = LogFontFromRecord(record, ScreenPixelsPerInch());
            }
            p = SetTitleFont(std::move(p), k, font, layout);
        }
        // The position is set only when given, even on the form.
        if (t.at) {
            p = SetTitleLeft(std::move(p), k, (*t.at)[0], layout);
            p = SetTitleTop(std::move(p), k, (*t.at)[1], layout);
        }
        if (form || t.effect)
            p = SetTitleEffect(std::move(p), k, EffectOf(t.effect.value_or(TitleEffect::kNone)),
                               layout);
        if (form) {
            // Titles 1 to 3 are on the form; 4 and 5 come when given.
            p = ShowTitle(std::move(p), k, k <= 3 || t.text.has_value(), layout);
        } else if (t.text) {
            // A title given its text shows, as one added in the window does with its row.
            p = ShowTitleRow(ShowTitle(std::move(p), k, true, layout), k);
        }
        // Without a sheet the title would quietly stay level, which is not what was asked for.
        if (t.on_sheet == true && !p.sheet) {
            why = QCoreApplication::translate(
                      "CommandLine",
                      "图片上找不到纸，第 %1 个标题无法贴在纸上；用 --sheet X1,Y1,…,X4,Y4 "
                      "给出纸的四个角")
                      .arg(k);
            // The column is named with the title number, for example "on-sheet2".
            return about("on-sheet" + std::to_string(k));
        }
        // As the title menu puts it there: it stays where it starts if that is on the sheet.
        if (t.on_sheet) p = PutTitleOnSheet(std::move(p), k, *t.on_sheet, layout);
        // Fit, vertical and light are applied after any PutTitleOnSheet, and only when given.
        if (t.fit) p = SetTitleFit(std::move(p), k, *t.fit, layout);
        if (t.vertical) p = SetTitleVertical(std::move(p), k, *t.vertical, layout);
        if (t.light) p = SetTitleLight(std::move(p), k, *t.light, layout);
    }
    return std::make_shared<const Placard>(std::move(p));
}

bool RenderAndWrite(const Placard& placard, const RenderRequest& request, bool overwrite,
                    QString& why, PlacardCaches* caches, bool second_thread) {
    const auto say = [&](const Failure& failure) {
        // The file refused its bytes, or the picture could not be made for it.
        why = (failure.code == ErrorCode::kSystem
                   ? QCoreApplication::translate("CommandLine", "无法写入“%1”：%2")
                   : QCoreApplication::translate("CommandLine", "无法制作“%1”：%2"))
                  .arg(QString::fromStdString(request.out), ErrorWords(failure));
        return false;
    };
    const RenderView view = ViewFor(placard, request);
    // Standard output always gets PNG, whatever the request's kind, and it is flushed so a failed
    // write is reported. When only the flush fails, errno gives the reason.
    if (request.out == "-") {
        const Failure failure =
            Encode(stdout, placard, view, OutputKind::kPng, request, caches, second_thread);
        if (failure.failed() || std::fflush(stdout) != 0)
            return say(failure.failed() ? failure : Failure(ErrorCode::kSystem, errno));
        return true;
    }
    // An output name whose kind cannot be told falls back to PNG here.
    const OutputKind kind = OutputKindFor(request.out).value_or(OutputKind::kPng);
    // WriteFileThrough hands Encode the file to write; without overwrite, kKeepExisting is passed.
    const Failure failure = WriteFileThrough(
        request.out,
        [&](std::FILE* file) {
            return Encode(file, placard, view, kind, request, caches, second_thread);
        },
        overwrite ? FileReplace::kReplace : FileReplace::kKeepExisting);
    return failure.failed() ? say(failure) : true;
}

}  // namespace marevisk::cli
