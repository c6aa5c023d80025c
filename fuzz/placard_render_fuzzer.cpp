// Random placards through the renderer. The bytes choose a run of the document's own edits (titles'
// texts, colours, fonts, places, effects, columns, the sheet and its titles, the background,
// strokes, chip traces, restores), starting from the form's placard as the command line starts,
// and the result is exported as the command line exports it (EncodePlacard to PNG) at the
// canvas's own size and at one other view: full quality, a scale, or an exact size (each at most
// 1200 x 1200). What a person would see must hold: the export finishes, our own decoder reads it
// back at the view's size with the very pixels of the whole-picture render, and exporting again
// (with the batch's caches warm) gives the same bytes.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdio.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codecs/background_picture.h"
#include "codecs/bmp_writer.h"
#include "codecs/image_sink.h"
#include "codecs/jpeg_writer.h"
#include "codecs/picture_decoder.h"
#include "codecs/png_writer.h"
#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "core/project/placard_json.h"
#include "render/font_mapping.h"
#include "render/log_font.h"
#include "render/placard_encode.h"
#include "render/placard_render.h"
#include "render/title_look.h"

namespace {

using namespace marevisk;

constexpr int kMostSide = 1200;  // of a view: keeps a run short
constexpr int kMostEdits = 48;

struct Seeds {
    Argb canvas_colour;
    QStringList faces;  // installed families
    // Pictures made once: the base photograph (alone, with its twin), one with a sheet to find,
    // a tiny one, a wide one to shrink.
    std::vector<std::shared_ptr<const BackgroundPicture>> pictures;
};
Seeds* g_seeds = nullptr;

[[noreturn]] void Fault(const char* what) {
    fprintf(stderr, "placard_render_fuzzer: %s\n", what);
    abort();
}

// What a writer puts into a memory file, or nothing when it fails.
template <class Write>
std::optional<std::string> ToMemory(Write write) {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    if (!file) Fault("open_memstream");
    const Failure failure = write(file);
    fclose(file);
    std::string bytes(data, size);
    free(data);
    if (failure.failed()) return std::nullopt;
    return bytes;
}

// A grey photograph with a bright, slightly turned sheet in it, for the sheet finder.
Image SheetPhoto() {
    Image img(200, 300);
    const Quad sheet{{{50, 60}, {160, 72}, {152, 226}, {44, 214}}};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const PointF at{x + 0.5, y + 0.5};
            img.row(y)[x] = Contains(sheet, at)
                                ? MakeArgb(246, 244, 240)
                                : MakeArgb(60 + x / 4, 70 + y / 5, 90 + (x ^ y) % 40);
        }
    return img;
}

Image Stripes(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.row(y)[x] = MakeArgb((x * 7) & 255, (y * 13) & 255, ((x + y) * 3) & 255);
    return img;
}

void AddPicture(Seeds& seeds, std::optional<std::string> bytes, std::string sharp = {},
                bool base_photo = false) {
    if (!bytes || bytes->empty()) Fault("a seed picture was not written");
    MadeBackground made = MakeBackgroundPicture(std::move(*bytes), kCanvasWidth, kCanvasHeight,
                                                seeds.canvas_colour, std::move(sharp), base_photo);
    if (!made.picture) Fault("a seed picture was refused");
    seeds.pictures.push_back(std::move(made.picture));
}

Seeds* MakeSeeds() {
    auto* seeds = new Seeds;
    // As the command line takes it: the button colour of the toolkit's palette.
    seeds->canvas_colour = QGuiApplication::palette().color(QPalette::Button).rgb() | 0xff000000u;
    seeds->faces = QFontDatabase::families();
    const auto sheet_photo = ToMemory([](FILE* f) { return WriteJpeg(f, SheetPhoto(), 90); });
    // The base photograph, alone and with its sharper twin (the sheet photo where the source
    // tree lacks them: the seed inputs count on five pictures).
    Failure why;
    const std::string dir = MAREVISK_ASSETS_DIR;
    std::string photo = ReadWholeFile(dir + "/base_photo.jpg", &why);
    std::string twin = ReadWholeFile(dir + "/base_photo_4x.jpg", &why);
    if (photo.empty()) {
        AddPicture(*seeds, sheet_photo);
        AddPicture(*seeds, sheet_photo);
    } else {
        AddPicture(*seeds, photo, {}, true);
        AddPicture(*seeds, std::move(photo), std::move(twin), true);
    }
    AddPicture(*seeds, sheet_photo);
    AddPicture(*seeds, EncodeBmp24(Image(1, 1, MakeArgb(200, 30, 30))));
    AddPicture(*seeds, ToMemory([](FILE* f) { return WritePng(f, Stripes(640, 48)); }));
    return seeds;
}

// Prints each of the toolkit's complaints once: they say what went wrong, but repeat per run.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static QSet<QString> said;
    if (type == QtFatalMsg) Fault(qPrintable(message));
    if (said.size() < 64 && !said.contains(message)) {
        said.insert(message);
        fprintf(stderr, "toolkit: %s\n", qPrintable(message));
    }
}

// Characters around the edges of the Chinese code page and of Unicode: one byte, two bytes (GBK),
// four bytes; combining, joining, right-to-left, vertical forms, noncharacters.
constexpr char32_t kOddCharacters[] = {
    U'\t',   U'\n',   U'\r',   0x7f,    0x80,    0xa4,     0xb7,   0x0301,  0x05d0,
    0x0627,  0x0e01,  0x1100,  0x1e3f,  0x200b,  0x200d,   0x2028, 0x202e,  0x20ac,
    0x3000,  0x3001,  0x3002,  0x30fc,  0x4e00,  0x9fa5,   0x9fa6, 0x9fff,  0xe000,
    0xe5e5,  0xfe10,  0xfe19,  0xfeff,  0xff0c,  0xfffd,   0xffff, 0x10000, 0x1f468,
    0x1f469, 0x1f600, 0x20087, 0x2a6d6, 0xe0001, 0x10ffff, U'A',   U' ',    U'中',
};
// Bytes no valid text holds, as a command line's words may: a lone continuation, an overlong
// form, a surrogate, a cut-off sequence.
constexpr const char* kBrokenBytes[] = {"\x80", "\xc0\x80", "\xed\xa0\x80", "\xe4\xb8", "\xff"};

void AppendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xc0 | (c >> 6)), s += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        s += char(0xe0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3f));
        s += char(0x80 | (c & 0x3f));
    } else {
        s += char(0xf0 | (c >> 18)), s += char(0x80 | ((c >> 12) & 0x3f));
        s += char(0x80 | ((c >> 6) & 0x3f)), s += char(0x80 | (c & 0x3f));
    }
}

std::string Text(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
            return {};
        case 1:
            return in.ConsumeRandomLengthString(256);
        case 2: {  // a long line, as pasted
            const std::string piece = in.ConsumeRandomLengthString(16);
            const int times = in.ConsumeIntegralInRange(1, 400);
            std::string s;
            for (int i = 0; i < times; ++i) s += piece.empty() ? "长" : piece;
            return s;
        }
        default: {
            std::string s;
            const int n = in.ConsumeIntegralInRange(1, 24);
            for (int i = 0; i < n; ++i) {
                const auto pick = in.ConsumeIntegralInRange<std::size_t>(
                    0, std::size(kOddCharacters) + std::size(kBrokenBytes) - 1);
                if (pick < std::size(kOddCharacters))
                    AppendUtf8(s, kOddCharacters[pick]);
                else
                    s += kBrokenBytes[pick - std::size(kOddCharacters)];
            }
            return s;
        }
    }
}

std::string Face(FuzzedDataProvider& in) {
    static const char* const kFaces[] = {"Comic Sans MS", "微软雅黑", "宋体", "",
                                         "No Such Face",  "@宋体"};
    const QStringList& installed = g_seeds->faces;
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            if (!installed.empty())
                return installed[in.ConsumeIntegralInRange<qsizetype>(0, installed.size() - 1)]
                    .toStdString();
            [[fallthrough]];
        case 1:
            return kFaces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kFaces) - 1)];
        default:
            return in.ConsumeRandomLengthString(kMaxFaceNameBytes);
    }
}

LogFont Font(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        // As the font dialog and the command line give one: a face and whole points.
        FontRecord record;
        record.name = Face(in);
        record.size = in.ConsumeIntegralInRange(1, 1000);
        record.bold = in.ConsumeBool(), record.italic = in.ConsumeBool();
        record.underline = in.ConsumeBool(), record.strikeout = in.ConsumeBool();
        return LogFontFromRecord(record, ScreenPixelsPerInch());
    }
    // As a project may hold one: every field within what the project reader takes.
    LogFont f;
    f.height = in.ConsumeIntegralInRange(-kMaxFontHeight, kMaxFontHeight);
    f.width = in.ConsumeIntegralInRange(-kMaxFontHeight, kMaxFontHeight);
    f.escapement = in.ConsumeIntegralInRange(-kMaxFontAngle, kMaxFontAngle);
    f.orientation = in.ConsumeIntegralInRange(-kMaxFontAngle, kMaxFontAngle);
    f.weight = in.ConsumeIntegralInRange(0, 1000);
    f.italic = in.ConsumeIntegral<std::uint8_t>();
    f.underline = in.ConsumeIntegral<std::uint8_t>();
    f.strike_out = in.ConsumeIntegral<std::uint8_t>();
    f.char_set = in.ConsumeIntegral<std::uint8_t>();
    f.face_name = Face(in);
    return f;
}

// A place: near the canvas, far off it, or any number (the edits keep it within their limit).
int Place(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return in.ConsumeIntegralInRange(-60, 480);
        case 1:
            return in.ConsumeIntegralInRange(-kTitlePositionLimit - 10, kTitlePositionLimit + 10);
        default:
            return in.ConsumeIntegral<int>();
    }
}

// A record coordinate: on the canvas mostly, else anywhere a project may put one.
std::int32_t Coordinate(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-20, 440)
                            : in.ConsumeIntegralInRange(-kMaxPlacardPosition, kMaxPlacardPosition);
}

double Corner(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeFloatingPointInRange(-10.0, 430.0)
                            : in.ConsumeFloatingPointInRange(-1e6, 1e6);
}

std::optional<Quad> Sheet(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return std::nullopt;
        case 1:  // a quadrilateral as the handles leave one
            return Quad{{{40, 60}, {248, 70.5}, {240, 330}, {48, 340.25}}};
        case 2:  // two corners swapped: the outline crosses itself
            return Quad{{{40, 60}, {240, 330}, {248, 70.5}, {48, 340.25}}};
        case 3: {  // every corner on one line, or on one point
            const PointF a{Corner(in), Corner(in)};
            const PointF step = in.ConsumeBool() ? PointF{} : PointF{Corner(in), Corner(in)};
            return Quad{{a,
                         {a.x + step.x, a.y + step.y},
                         {a.x + 2 * step.x, a.y + 2 * step.y},
                         {a.x + 3 * step.x, a.y + 3 * step.y}}};
        }
        case 4:  // far larger than the canvas, and cut to it
            return Quad{{{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}}};
        default:
            return Quad{{{Corner(in), Corner(in)},
                         {Corner(in), Corner(in)},
                         {Corner(in), Corner(in)},
                         {Corner(in), Corner(in)}}};
    }
}

std::shared_ptr<const BackgroundPicture> Picture(
    FuzzedDataProvider& in, const std::shared_ptr<const BackgroundPicture>& now, Argb colour) {
    const std::vector<std::shared_ptr<const BackgroundPicture>>& seeds = g_seeds->pictures;
    const int pick = in.ConsumeIntegralInRange(-2, int(seeds.size()) - 1);
    if (pick >= 0) return seeds[std::size_t(pick)];
    if (pick == -1) return nullptr;
    // Any bytes: a picture refused leaves the one shown, as the picture button does.
    MadeBackground made = MakeBackgroundPicture(in.ConsumeRandomLengthString(4096), kCanvasWidth,
                                                kCanvasHeight, colour);
    return made.picture ? made.picture : now;
}

// A glow stroke as the pointer draws it: a press, then moves each extending it.
Placard Stroke(FuzzedDataProvider& in, Placard p) {
    const int width = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(0, 32767 - 5);
    SharedList<StrokePoint> points{{Coordinate(in), Coordinate(in)}};
    const int moves = in.ConsumeIntegralInRange(1, 40);
    for (int i = 0; i < moves; ++i) {
        const StrokePoint& last = points.back();
        const StrokePoint next = in.ConsumeBool()
                                     ? StrokePoint{last.x + in.ConsumeIntegralInRange(-30, 30),
                                                   last.y + in.ConsumeIntegralInRange(-30, 30)}
                                     : StrokePoint{Coordinate(in), Coordinate(in)};
        points.push_back(next);
        p = ExtendStroke(std::move(p), points, width);
    }
    return p;
}

Placard Trace(FuzzedDataProvider& in, Placard p) {
    SharedList<TraceSegment, 256> segments;
    const int n = in.ConsumeIntegralInRange(1, 64);
    for (int i = 0; i < n; ++i)
        segments.push_back({Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                            Colour(in.ConsumeIntegral<std::uint32_t>() & 0xffffffu)});
    return AddTrace(std::move(p), std::move(segments));
}

// The edits by the number that picks them; fuzz/make_seeds.cpp writes its inputs by these.
enum Edit {
    kText,
    kColour,
    kFont,
    kEffect,
    kLeft,
    kTop,
    kShow,
    kShowRow,
    kOnSheet,
    kFit,
    kVertical,
    kLight,
    kSheet,
    kBackground,
    kStroke,
    kTrace,
    kRestore,
    kColumnOnSheet,
    kLastEdit = kColumnOnSheet,
};

Placard Edited(FuzzedDataProvider& in) {
    const TitleLayout& layout = TitleFonts();
    const Argb colour = in.ConsumeBool() ? g_seeds->canvas_colour
                                         : Argb(in.ConsumeIntegral<std::uint32_t>() | 0xff000000u);
    Placard p = FormPlacard(colour, Picture(in, nullptr, colour), layout);
    // The command line's defaults first, as PlacardMaker::make sets them: edited empty titles.
    if (in.ConsumeBool())
        for (int k = 1; k <= kTitleCount; ++k) {
            p = SetTitleText(std::move(p), k, "", layout);
            p = SetTitleFont(std::move(p), k, FormTitleFont(), layout);
            p = ShowTitle(std::move(p), k, k <= 3, layout);
        }
    for (int edit = 0; edit < kMostEdits && in.remaining_bytes() > 0; ++edit) {
        const int k = in.ConsumeIntegralInRange(1, kTitleCount);
        switch (in.ConsumeIntegralInRange(0, int(kLastEdit))) {
            case kText:
                p = SetTitleText(std::move(p), k, Text(in), layout);
                break;
            case kColour:
                p = SetTitleColour(std::move(p), k, Colour(in.ConsumeIntegral<std::uint32_t>()),
                                   layout);
                break;
            case kFont:
                p = SetTitleFont(std::move(p), k, Font(in), layout);
                break;
            case kEffect:
                p = SetTitleEffect(std::move(p), k, TextEffect(in.ConsumeIntegralInRange(0, 3)),
                                   layout);
                break;
            case kLeft:
                p = SetTitleLeft(std::move(p), k, Place(in), layout);
                break;
            case kTop:
                p = SetTitleTop(std::move(p), k, Place(in), layout);
                break;
            case kShow:
                p = ShowTitle(std::move(p), k, in.ConsumeBool(), layout);
                break;
            case kShowRow:
                p = ShowTitleRow(std::move(p), k);
                break;
            case kOnSheet:
                p = PutTitleOnSheet(std::move(p), k, in.ConsumeBool(), layout);
                break;
            case kFit:
                p = SetTitleFit(std::move(p), k, in.ConsumeBool(), layout);
                break;
            case kVertical:
                p = SetTitleVertical(std::move(p), k, in.ConsumeBool(), layout);
                break;
            case kLight:
                p = SetTitleLight(std::move(p), k, in.ConsumeBool(), layout);
                break;
            case kSheet:
                p = SetSheet(std::move(p), Sheet(in), SheetSource::kHandles, layout);
                break;
            case kBackground:
                p = SetBackground(std::move(p), Picture(in, p.picture, p.canvas_colour), layout);
                break;
            case kStroke:
                p = Stroke(in, std::move(p));
                break;
            case kTrace:
                p = Trace(in, std::move(p));
                break;
            case kRestore:
                p = RestoreBackground(std::move(p), {Coordinate(in), Coordinate(in),
                                                     in.ConsumeIntegralInRange(0, 1000),
                                                     in.ConsumeIntegralInRange(0, 1000)});
                break;
            case kColumnOnSheet:  // written in a column on the sheet, as the title menu puts it
                p = SetTitleVertical(std::move(p), k, true, layout);
                p = PutTitleOnSheet(std::move(p), k, true, layout);
                break;
        }
    }
    return p;
}

// `view` made at most kMostSide on either side, keeping what it shows.
RenderView Capped(RenderView view) {
    const double f = std::min({1.0, double(kMostSide) / std::max(view.width, 1),
                               double(kMostSide) / std::max(view.height, 1)});
    if (f < 1.0) {
        view.sx *= f, view.sy *= f;
        view.width = std::max(1, int(view.width * f));
        view.height = std::max(1, int(view.height * f));
    }
    return view;
}

// The second view, chosen before the edits take the rest of the bytes: full quality, the whole
// canvas at a scale, or the full-quality crop stretched to an exact size (the command line's
// three sizes and the window's exports).
struct ViewChoice {
    int kind = 0;
    double scale = 1;
    int width = 1, height = 1;
};

ViewChoice ChooseView(FuzzedDataProvider& in) {
    static constexpr double kScales[] = {0.1, 0.25, 0.5, 0.77, 1.5, 2.0, 2.5};
    ViewChoice c;
    c.kind = in.ConsumeIntegralInRange(0, 2);
    c.scale = kScales[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kScales) - 1)];
    c.width = in.ConsumeIntegralInRange(1, kMostSide);
    c.height = in.ConsumeIntegralInRange(1, kMostSide);
    return c;
}

RenderView OtherView(const ViewChoice& c, const Placard& p) {
    switch (c.kind) {
        case 0:
            return Capped(FullQualityView(p));
        case 1:
            return Capped({0, 0, c.scale, c.scale, int(std::lround(p.canvas_width * c.scale)),
                           int(std::lround(p.canvas_height * c.scale))});
        default: {
            RenderView view = FullQualityView(p);
            const double cw = view.width / view.sx, ch = view.height / view.sy;
            view.width = c.width, view.height = c.height;
            view.sx = c.width / cw, view.sy = c.height / ch;
            return view;
        }
    }
}

// Exports `p` at `view` and holds the export to what a person would see of it.
void Export(const Placard& p, const RenderView& view, bool own_picture) {
    PngBandCache bands;
    BackgroundCache backgrounds;
    EncodeSettings settings;
    settings.png_bands = &bands;
    settings.backgrounds = &backgrounds;
    const auto encode = [&] {
        return ToMemory(
            [&](FILE* f) { return EncodePlacard(f, p, view, EncodedKind::kPng, settings); });
    };
    const std::optional<std::string> png = encode();
    if (!png) {
        // Only a picture of arbitrary bytes may fail to decode again at another size.
        if (own_picture) Fault("the export of a placard failed");
        return;
    }
    if (encode() != png) Fault("the same placard exported twice differs");
    // To look at what an input draws: PLACARD_FUZZ_SAVE=DIR keeps the exports there, each
    // beside its placard.
    if (const char* dir = getenv("PLACARD_FUZZ_SAVE")) {
        static int saved = 0;
        const std::string stem = std::string(dir) + "/" + std::to_string(saved++);
        for (const auto& [name, bytes] :
             {std::pair(stem + ".png", *png), std::pair(stem + ".json", PlacardJsonText(p, ""))})
            if (FILE* f = fopen(name.c_str(), "wb")) {
                fwrite(bytes.data(), 1, bytes.size(), f);
                fclose(f);
            }
    }

    ImageSink sink;
    ErrorCode error = ErrorCode::kNone;
    if (!DecodePicture(*png, sink, error)) Fault("the export does not decode");
    const Image& read = sink.image;
    if (read.width != view.width || read.height != view.height)
        Fault("the export is not the view's size");

    const RenderedPlacard whole = RenderPlacard(p, view, nullptr, &backgrounds);
    if (whole.failure.failed() || whole.image.width != view.width ||
        whole.image.height != view.height)
        Fault("the whole-picture render failed where the export did not");
    for (std::size_t i = 0; i < read.pixels.size(); ++i)
        if ((read.pixels[i].value ^ whole.image.pixels[i].value) & 0xffffffu)
            Fault("the export differs from the whole-picture render");
}

bool OwnPicture(const Placard& p) {
    if (!p.picture) return true;
    for (const auto& seed : g_seeds->pictures)
        if (seed == p.picture) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rendering needs fonts and a painter, never a screen, as on the command line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's own event loop rather than GLib's: GLib keeps blocks the leak checker cannot
    // follow, and the renderer needs no loop of GLib's.
    qputenv("QT_NO_GLIB", "1");
    qInstallMessageHandler(OnToolkitMessage);
    static char name[] = "placard_render_fuzzer";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    // Lives as long as the process, as the program's does.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    MapFormFonts();
    g_seeds = MakeSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const ViewChoice other = ChooseView(in);
    const Placard p = Edited(in);
    const bool own = OwnPicture(p);
    Export(p, PreviewView(p), own);
    Export(p, OtherView(other, p), own);
    // The toolkit trims its caches of fonts on a timer, as the window's event loop runs it;
    // without it, every face and size tried would stay.
    QCoreApplication::processEvents();
    return 0;
}
