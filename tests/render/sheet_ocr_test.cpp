// Titles fitted to the sheet stay readable: each placard is rendered, its sheet rectified back to
// a level rectangle, and read by an independent reader (tesseract, run as its own program).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "codecs/background_picture.h"
#include "core/document/placard_edits.h"
#include "core/sheet/base_photo_sheet.h"
#include "render/placard_render.h"
#include "render/preview_photo.h"
#include "render/sheet_layout.h"
#include "render/title_look.h"
#include "tests/fixtures/picture_maker.h"
#include "tests/fixtures/sheet_photo.h"

namespace marevisk {
namespace {

Placard BaseSheet() {
    Placard p;
    p.canvas_width = 283, p.canvas_height = 410;
    p.picture = BasePhotoBackground(283, 410, 0xff000000u);
    p.sheet = BasePhotoSheet();
    p.sheet_source = SheetSource::kBasePhoto;
    return p;
}

// A photo of a sheet held at a slant, seen in perspective.
Placard PerspectiveSheet() {
    fixtures::SheetPhotoSpec spec;
    spec.width = 640, spec.height = 480;
    spec.sheet = {{{150, 120}, {500, 90}, {530, 360}, {130, 380}}};
    spec.sheet_shade = 40;
    spec.fingers = true;
    const Image photo = fixtures::MakeSheetPhoto(spec);
    Placard p;
    p.canvas_width = photo.width, p.canvas_height = photo.height;
    p.picture =
        MakeBackgroundPicture(fixtures::MakePng(photo), photo.width, photo.height, p.canvas_colour)
            .picture;
    p.sheet = spec.sheet;
    p.sheet_source = SheetSource::kHandles;
    return p;
}

// `text` in black on the sheet, fitted to it in the sheet's light, as the title menu puts it.
Placard Written(Placard p, const char* text) {
    Title& t = p.title(1);
    t.text = text;
    t.edited = true;
    t.font.height = -24;
    t.font.weight = 700;
    t.font.face_name = "Noto Sans CJK SC";
    t.colour = Colour(0x000000);
    t.shown = t.row_shown = true;
    t.left = 20, t.top = 20, t.box_width = 238, t.box_height = 48;
    return PutTitleOnSheet(std::move(p), 1, true, TitleFonts());
}

// The rendered placard's sheet as a level rectangle, `k` pixels a plane pixel.
QImage Rectified(const Image& rendered, const Placard& p, double scale, double k) {
    const QImage picture(reinterpret_cast<const uchar*>(rendered.pixels.data()), rendered.width,
                         rendered.height, rendered.width * 4, QImage::Format_RGB32);
    const SizeF size = NaturalSize(*p.sheet);
    QImage out(int(size.width * k), int(size.height * k), QImage::Format_RGB32);
    out.fill(Qt::white);
    const QTransform plane_to_output = QTransform::fromScale(1 / k, 1 / k) *
                                       *SheetPlaneToCanvas(*p.sheet) *
                                       QTransform::fromScale(scale, scale);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setTransform(plane_to_output.inverted());
    painter.drawImage(0, 0, picture);
    return out;
}

// What tesseract reads in the picture, in `language`.
QString Read(const QImage& image, const QString& language, const QTemporaryDir& dir) {
    const QString path = dir.filePath("sheet.png");
    EXPECT_TRUE(image.save(path));
    QProcess reader;
    reader.start("tesseract", {path, "stdout", "-l", language, "--psm", "6"});
    // A generous deadline: the reader answers within a second or two on an idle machine.
    EXPECT_TRUE(reader.waitForFinished(120000)) << "tesseract did not finish";
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The characters of `wanted` (spaces aside) read back in order: the longest common subsequence.
int CharactersRead(const QString& wanted, const QString& read) {
    QString a, b;
    for (const QChar c : wanted)
        if (!c.isSpace()) a += c.toUpper();
    for (const QChar c : read)
        if (!c.isSpace()) b += c.toUpper();
    std::vector<std::vector<int>> m(std::size_t(a.size() + 1),
                                    std::vector<int>(std::size_t(b.size() + 1), 0));
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j)
            m[i][j] =
                a[i - 1] == b[j - 1] ? m[i - 1][j - 1] + 1 : std::max(m[i - 1][j], m[i][j - 1]);
    return m[std::size_t(a.size())][std::size_t(b.size())];
}

TEST(SheetReading, FittedTitlesReadBack) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tesseract").isEmpty())
        << "tesseract is installed by the test command (tesseract-ocr, tesseract-ocr-chi-sim)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct Case {
        const char* text;
        bool chinese;
    } titles[] = {
        {"恭喜发财", true},        {"生日快乐", true},         {"万事如意", true},
        {"欢迎回家", true},        {"新年快乐", true},         {"学习进步", true},
        {"身体健康", true},        {"心想事成", true},         {"一路平安", true},
        {"加油中国队", true},      {"HELLO WORLD", false},     {"WELCOME HOME", false},
        {"HAPPY BIRTHDAY", false}, {"GOOD LUCK", false},       {"THANK YOU", false},
        {"BEST WISHES", false},    {"KEEP GOING", false},      {"WELL DONE", false},
        {"SEE YOU SOON", false},   {"MERRY CHRISTMAS", false},
    };
    const Placard sheets[] = {BaseSheet(), PerspectiveSheet()};
    int wanted = 0, read = 0;
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        const Case& title = titles[i];
        const Placard p = Written(sheets[i % 2], title.text);
        const RenderView view = {0, 0, 2.0, 2.0, 2 * p.canvas_width, 2 * p.canvas_height};
        const RenderedPlacard rendered = RenderPlacard(p, view);
        ASSERT_FALSE(rendered.failure.failed());
        const QImage level = Rectified(rendered.image, p, view.sx, 3.0);
        const QString text = QString::fromUtf8(title.text);
        const QString got = Read(level, title.chinese ? "chi_sim" : "eng", dir);
        const int n = CharactersRead(text, got);
        wanted += int(text.size() - text.count(' '));
        read += n;
        EXPECT_GE(n, 1) << title.text << " read as " << got.toStdString();
        if (n < int(text.size() - text.count(' ')))
            std::printf("%s read as %s\n", title.text, got.trimmed().toUtf8().constData());
    }
    std::printf("characters read back: %d of %d (%.1f%%)\n", read, wanted, 100.0 * read / wanted);
    EXPECT_GE(read, 0.95 * wanted);
}

}  // namespace
}  // namespace marevisk
