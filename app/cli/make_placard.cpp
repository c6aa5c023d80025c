#include "app/cli/make_placard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "codecs/bmp_writer.h"
#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "core/io/whole_file.h"
#include "core/pixels/area_scaler.h"
#include "core/text/font_record.h"
#include "render/error_words.h"
#include "render/log_font.h"
#include "render/placard_render.h"
#include "ui/controls/canvas.h"
#include "ui/controls/canvas_snapshot.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/titles/photo_sheet.h"
#include "ui/titles/title_slots.h"
#include "ui/window/main_window.h"

namespace marevisk::cli {
namespace {

std::string Resource(const char* name) {
    QFile f(QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// What the form gives a title before anyone changes it.
struct FormTitle {
    QPoint place;
    QFont font;
};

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

constexpr int kPlacardW = 222, kPlacardH = 389;  // the save button's picture

// The view `request` asks for: the preview squeezed to 222 x 389, the full-quality export, or
// the full-quality crop stretched to an exact size.
RenderView ViewFor(const PlacardSnapshot& snapshot, const RenderRequest& request) {
    if (request.size == SizeMode::kPlacard) return PreviewView(snapshot);
    RenderView view = FullQualityView(snapshot);
    if (request.size == SizeMode::kExact) {
        const double cw = view.width / view.sx, ch = view.height / view.sy;
        view.sx = request.width / cw, view.sy = request.height / ch;
        view.width = request.width, view.height = request.height;
    }
    return view;
}

Failure Encode(std::FILE* file, const Image& image, OutputKind kind, int quality,
               PngBandCache* png_bands = nullptr) {
    switch (kind) {
        case OutputKind::kPng:
            return WritePng(file, image, nullptr, png_bands);
        case OutputKind::kJpeg:
            return WriteJpeg(file, image, quality);
        case OutputKind::kBmp: {
            const std::string bytes = EncodeBmp24(image);
            if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
                return Failure(ErrorCode::kSystem, errno);
            return {};
        }
    }
    return ErrorCode::kDamaged;
}

}  // namespace

PlacardStage::PlacardStage() : window_(BuildMainWindow()) {}
PlacardStage::~PlacardStage() = default;

std::shared_ptr<const PlacardSnapshot> PlacardStage::prepare(const RenderRequest& request,
                                                             QString& why) {
    auto& canvas = Control<Canvas>("画板1");
    // Titles come off the sheet first, so that a new sheet or picture does not carry them along.
    for (int k = 1; k <= kTitleSlotCount; ++k)
        Control<TransparentLabel>(SlotOf(k).label).setOnSheet(false);
    // A sheet given by the previous request is forgotten: the picture's own comes back.
    if (request.background != background_ || sheet_set_) {
        Failure failure;
        if (request.background.empty()) {
            failure = canvas.setBackgroundPicture(Resource(":/marevisk/base_photo.jpg"));
            canvas.setSharpTwin(Resource(":/marevisk/base_photo_4x.jpg"));
        } else {
            const std::string bytes = ReadWholeFile(request.background, &failure);
            if (!bytes.empty()) failure = canvas.setBackgroundPicture(bytes);
        }
        if (failure.failed()) {
            why = QCoreApplication::translate("CommandLine", "无法使用图片“%1”：%2")
                      .arg(QString::fromStdString(request.background), ErrorWords(failure));
            // The preview kept what it showed before.
            return nullptr;
        }
        background_ = request.background;
        sheet_set_ = false;
    }
    // The base photograph's sheet is known from its artwork, whether or not the window has
    // been told so yet.
    if (request.background.empty() && !request.sheet) UseBasePhotoSheet(canvas);
    if (request.sheet) {
        const auto& c = *request.sheet;
        canvas.setSheet(
            Quad{PointF{c[0], c[1]}, PointF{c[2], c[3]}, PointF{c[4], c[5]}, PointF{c[6], c[7]}});
        sheet_set_ = true;
    }
    static const std::vector<FormTitle> form = [] {
        std::vector<FormTitle> titles;
        for (int k = 1; k <= kTitleSlotCount; ++k) {
            const auto& label = Control<TransparentLabel>(SlotOf(k).label);
            titles.push_back({label.pos(), label.look().font});
        }
        return titles;
    }();
    for (int k = 1; k <= kTitleSlotCount; ++k) {
        const TitleRequest& t = request.titles[std::size_t(k - 1)];
        auto& label = Control<TransparentLabel>(SlotOf(k).label);
        label.setText(t.text ? QString::fromStdString(*t.text) : QString());
        label.setTextColour(
            t.rgb ? Colour(((*t.rgb & 0xff) << 16) | (*t.rgb & 0xff00) | ((*t.rgb >> 16) & 0xff))
                  : Colour(0));
        if (t.font) {
            FontRecord record;
            record.name = t.font->face;
            record.size = t.font->points;
            record.bold = t.font->bold, record.italic = t.font->italic;
            record.underline = t.font->underline, record.strikeout = t.font->strikeout;
            label.setLogFont(LogFontFromRecord(record, ScreenPixelsPerInch()));
        } else {
            label.setLogFont(LogFont{});  // turn back to level text first
            label.setLabelFont(form[std::size_t(k - 1)].font);
        }
        const QPoint at = t.at ? QPoint((*t.at)[0], (*t.at)[1]) : form[std::size_t(k - 1)].place;
        label.setLeft(at.x());
        label.setTop(at.y());
        label.setEffect(EffectOf(t.effect));
        // As the title menu puts it there: it stays where it starts if that is on the sheet.
        if (t.on_sheet) label.setOnSheet(true);
        // Titles 1 to 3 are on the form; 4 and 5 come when given.
        label.setVisible(k <= 3 || t.text.has_value());
    }
    return std::make_shared<const PlacardSnapshot>(TakePlacardSnapshot(canvas));
}

bool RenderAndWrite(const PlacardSnapshot& snapshot, const RenderRequest& request, bool overwrite,
                    QString& why, PlacardCaches* caches) {
    const auto say = [&](const Failure& failure) {
        why = QCoreApplication::translate("CommandLine", "无法写入“%1”：%2")
                  .arg(QString::fromStdString(request.out), ErrorWords(failure));
        return false;
    };
    const RenderView view = ViewFor(snapshot, request);
    RenderedPlacard placard =
        RenderPlacard(snapshot, view, nullptr, caches ? &caches->backgrounds : nullptr);
    if (placard.failure.failed()) return say(placard.failure);
    if (request.size == SizeMode::kPlacard)
        placard.image = ScaleArea(placard.image, kPlacardW, kPlacardH);
    const OutputKind kind = OutputKindFor(request.out).value_or(OutputKind::kPng);
    if (request.out == "-") {
        const Failure failure = Encode(stdout, placard.image, OutputKind::kPng, request.quality);
        if (failure.failed() || std::fflush(stdout) != 0)
            return say(failure.failed() ? failure : Failure(ErrorCode::kSystem, errno));
        return true;
    }
    const Failure failure = WriteFileThrough(
        request.out,
        [&](std::FILE* file) {
            return Encode(file, placard.image, kind, request.quality,
                          caches ? &caches->png_bands : nullptr);
        },
        overwrite ? FileReplace::kReplace : FileReplace::kKeepExisting);
    return failure.failed() ? say(failure) : true;
}

}  // namespace marevisk::cli
