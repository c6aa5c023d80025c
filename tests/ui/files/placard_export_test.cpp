// Full-quality exports through the real save dialog's file types, checked with the toolkit's own
// image readers.
#include "ui/files/placard_export.h"

#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QProgressDialog>
#include <QPushButton>

#include "core/memory/memory_budget.h"
#include "render/error_words.h"
#include "tests/fixtures/picture_maker.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

// The save dialog's types in order. Their index is the `type` given to save() and
// AnswerSaveDialog: 0 the placard, 1 PNG, 2 JPEG, 3 the project.
const QStringList kTypes = {"举牌图 222×389 (*.jpg)", "高清 PNG 图片 (*.png)",
                            "高清 JPEG 图片 (*.jpg *.jpeg)", "举牌图工程 (*.marevisk)"};

class ExportTest : public FilesTest {
  protected:
    // A 4000 by 3000 JPEG gradient: red runs 40 to 139 with x, green stays 120, and blue falls
    // from 200 to 101 with y. No pixel of it passes RedIn's test, and any pixel's colour can be
    // worked out.
    static std::string BigPhoto() {
        Image photo(4000, 3000);
        for (int y = 0; y < 3000; ++y)
            for (int x = 0; x < 4000; ++x)
                photo.row(y)[x] = MakeArgb(40 + x / 40, 120, 200 - y / 30);
        return fixtures::MakeJpeg(photo);
    }
    // Answers the coming dialog with `type` and a name in the scratch folder, then clicks 按钮3 to
    // open it; an empty name cancels the dialog.
    void save(const QString& name, int type, FileDialogSeen* seen = nullptr) {
        AnswerSaveDialog(name.isEmpty() ? QString() : path(name), type, seen);
        QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    }
    // Auto-transform is off, so the image is read at its stored size and orientation and is not
    // turned by an orientation tag.
    QImage picture(const QString& name) {
        QImageReader reader(path(name));
        reader.setAutoTransform(false);
        return reader.read();
    }
    QByteArray format(const QString& name) { return QImageReader(path(name)).format(); }
    // Writes the bytes as photo.jpg whatever their format and picks that file through the dialog
    // 按钮1 opens, which is why photo.jpg shows up in files() later.
    void importPicture(const std::string& bytes) {
        write("photo.jpg", bytes);
        AnswerFileDialog(path("photo.jpg"));
        QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    }
    // Sets title 1's colour, left and top in one edit, each step taking the placard the step
    // before returned.
    void redTitleAt(int left, int top) {
        edit([&](Placard p) {
            p = SetTitleColour(std::move(p), 1, Colour(0x0000ff), layout());
            p = SetTitleLeft(std::move(p), 1, left, layout());
            return SetTitleTop(std::move(p), 1, top, layout());
        });
    }
    // Strongly red pixels of `image` inside the rectangle.
    static int RedIn(const QImage& image, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 70 && c.blue() < 70;
            }
        return n;
    }
};

TEST_F(ExportTest, TheDialogOffersThePlacardFirstAndItStillWritesTheBmpPlacard) {
    FileDialogSeen seen;
    save("sign", 0, &seen);
    EXPECT_EQ(seen.filters, kTypes);
    EXPECT_EQ(seen.selected_filter, kTypes[0]);
    EXPECT_EQ(files(), QStringList{"sign.jpg"});
    EXPECT_EQ(read("sign.jpg").size(), 259906u);
    // The file carries the .jpg name but begins with the BMP signature "BM", so the placard type
    // still writes a BMP.
    EXPECT_EQ(read("sign.jpg").substr(0, 2), "BM");
}

TEST_F(ExportTest, FromTheStartStateTheExportIsFourTimesThePhotograph) {
    save("start", 1);
    ASSERT_EQ(files(), QStringList{"start.png"});
    EXPECT_EQ(format("start.png"), "png");
    const QImage png = picture("start.png");
    EXPECT_EQ(png.size(), QSize(1132, 1640));
    // Drawn from the sharp twin, not enlarged: away from the titles it is the twin's pixels.
    const QImage twin =
        QImage(":/marevisk/base_photo_4x.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(twin.size(), QSize(1132, 1640));
    // Every third pixel of the top 700 rows is compared. A pixel is far when its three channel
    // differences add up to more than 6, and none may be.
    int far = 0;
    for (int y = 0; y < 700; y += 3)
        for (int x = 0; x < 1132; x += 3) {
            const QColor a = png.pixelColor(x, y), b = twin.pixelColor(x, y);
            far += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) >
                   6;
        }
    EXPECT_EQ(far, 0);
    // The same name with the JPEG type gives a separate start.jpg beside start.png.
    save("start", 2);
    EXPECT_EQ(format("start.jpg"), "jpeg");
    EXPECT_EQ(picture("start.jpg").size(), QSize(1132, 1640));
}

TEST_F(ExportTest, ABigPhotoIsExportedAtItsOwnSizeWithTheTitleScaledInItsColour) {
    importPicture(BigPhoto());
    redTitleAt(100, 150);
    save("big", 2);
    ASSERT_EQ(files(), (QStringList{"big.jpg", "photo.jpg"}));
    const QImage jpeg = picture("big.jpg");
    ASSERT_EQ(jpeg.size(), QSize(4000, 3000));
    // The title lies at (100, 50) of the drawn rectangle: 4000 / 288 times that in the export.
    const Rect place = placard().picture->place;
    // Scale from the drawn rectangle to the export. For a 4:3 photo drawn 288 wide, place.height
    // is 216, so sy equals sx at about 13.9.
    const double sx = 4000.0 / 288, sy = 3000.0 / place.height;
    // A 120 by 40 box at the title's preview place, scaled up: its left edge is 100 × 13.9 ≈ 1388.
    const QRect title(int(100 * sx), int((150 - place.y) * sy), int(120 * sx), int(40 * sy));
    EXPECT_GT(RedIn(jpeg, title), 2000);
    // This corner holds only photo pixels, which are never strongly red, so red here would mean a
    // misplaced title.
    EXPECT_EQ(RedIn(jpeg, QRect(0, 0, 1000, 600)), 0);
}

// A title in the band above a landscape photo is in the export: the picture grows by the band
// down to the title's letters, in the canvas's colour, and the photo keeps its own pixels below.
TEST_F(ExportTest, ATitleInTheBandBesideALandscapePhotoIsInTheExport) {
    importPicture(BigPhoto());
    const Rect place = placard().picture->place;
    // The title is placed at top 20, so the photo must leave a band above it on the preview.
    ASSERT_GT(place.y, 60) << "a band above the photo";
    redTitleAt(100, 20);
    save("band", 1);
    const QImage png = picture("band.png");
    ASSERT_EQ(png.width(), 4000);
    ASSERT_GT(png.height(), 3000);
    const int above = png.height() - 3000;  // the band's rows kept above the photo
    EXPECT_GT(RedIn(png, QRect(0, 0, 4000, above)), 2000) << "the title is there";
    // Beside the title, the band is the canvas's colour.
    const QColor canvas = QColor::fromRgb(placard().canvas_colour.value);
    // x 10 lies well left of the title, whose left edge scales from 100 to about 1388, so the band
    // there is bare canvas.
    EXPECT_EQ(png.pixelColor(10, above / 2), canvas);
    // The photo below, pixel for pixel where it was: its middle as the photo has it.
    const QColor middle = png.pixelColor(2000, above + 1500);
    // The photo's colour at (2000, 1500): red is 40 + 50 = 90 and blue is 200 − 50 = 150, with 8
    // allowed for JPEG loss.
    EXPECT_NEAR(middle.red(), 40 + 2000 / 40, 8);
    EXPECT_NEAR(middle.green(), 120, 8);
    EXPECT_NEAR(middle.blue(), 200 - 1500 / 30, 8);
    // Nothing beside the photo: the export is the photo, as before.
    redTitleAt(100, 150);
    save("inside", 1);
    // Once the title is back inside the photo, no band is added and the export is 4000 by 3000
    // again.
    EXPECT_EQ(picture("inside.png").size(), QSize(4000, 3000));
}

TEST_F(ExportTest, TheTypesExtensionIsAddedOnlyWhenTheNameHasNone) {
    save("a", 1);
    save("b.png", 1);
    save("c", 2);
    save("d.jpeg", 2);
    // A name that already ends in its type's extension keeps it, and the JPEG type accepts .jpeg
    // as well as adding .jpg.
    EXPECT_EQ(files(), (QStringList{"a.png", "b.png", "c.jpg", "d.jpeg"}));
    EXPECT_EQ(format("d.jpeg"), "jpeg");
    EXPECT_EQ(ExportTarget("x/sign", ExportKind::Png), "x/sign.png");
    EXPECT_EQ(ExportTarget("x/sign.png", ExportKind::Png), "x/sign.png");
    EXPECT_EQ(ExportTarget("x/sign", ExportKind::Jpeg), "x/sign.jpg");
    // The dot in the folder name x.d does not count as the name's extension.
    EXPECT_EQ(ExportTarget("x.d/sign", ExportKind::Jpeg), "x.d/sign.jpg");
}

// Among the full-quality types the typed extension decides the kind; any other name gets the
// shown type's extension.
TEST_F(ExportTest, TheTypedExtensionDecidesAmongTheFullQualityKinds) {
    // A .jpg or .png ending wins over the chosen type, in any letter case. Any other ending, such
    // as .bmp or .sign, stays and gets the shown type's extension appended.
    const struct Case {
        const char* typed;
        int type;  // 1: the PNG type, 2: the JPEG type
        const char* written;
        const char* format;
    } cases[] = {
        {"a.jpg", 1, "a.jpg", "jpeg"},    {"b.png", 2, "b.png", "png"},
        {"c.JPEG", 1, "c.JPEG", "jpeg"},  {"d.PNG", 2, "d.PNG", "png"},
        {"e.bmp", 1, "e.bmp.png", "png"}, {"f.sign", 2, "f.sign.jpg", "jpeg"},
    };
    for (const Case& c : cases) {
        save(c.typed, c.type);
        EXPECT_EQ(format(c.written), c.format) << c.typed;
    }
    QStringList written;
    for (const Case& c : cases) written << c.written;
    // Sorted to match the name order of files(), which uses QDir's default sort by name.
    written.sort();
    EXPECT_EQ(files(), written);
}

TEST_F(ExportTest, CtrlShiftSOpensTheDialogWithThePngTypeFromAnyControl) {
    FileDialogSeen seen;
    AnswerSaveDialog(path("keyed"), 1, &seen);
    control("编辑框6").setFocus();
    // The key goes to whichever widget has the focus, so the shortcut must work from any control.
    QTest::keyClick(window_->widget()->focusWidget(), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // The dialog opened with the PNG type, index 1, already selected.
    EXPECT_EQ(seen.selected_filter, kTypes[1]);
    EXPECT_EQ(files(), QStringList{"keyed.png"});
}

TEST_F(ExportTest, AFailedExportIsReportedAndLeavesNothing) {
    QString missing, taken;
    AnswerMessageBox(QMessageBox::Ok, &missing);
    // The folder "missing" does not exist, so the write fails and the message names the file it
    // was meant to write.
    save("missing/sign", 1);
    EXPECT_TRUE(missing.contains("sign.png")) << missing.toStdString();
    // A folder under the final name: replacing it is confirmed, then refused by the system.
    QDir(dir_.path()).mkdir("taken.png");
    // The first box is the replace question. The handler queues the answer to the failure message
    // before clicking Yes, so that message is answered too.
    WhenOpens<QMessageBox>([&taken](QMessageBox* question) {
        AnswerMessageBox(QMessageBox::Ok, &taken);
        question->button(QMessageBox::Yes)->click();
    });
    save("taken", 1);
    EXPECT_TRUE(taken.contains("taken.png")) << taken.toStdString();
    EXPECT_TRUE(QFileInfo(path("taken.png")).isDir());
    // taken.png is a folder, so listing the files, hidden ones included, shows that no temporary
    // file is left.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file left";
}

TEST_F(ExportTest, AnExportOverTheMemoryBudgetSaysWhatItNeededAndChangesNothing) {
    Image photo(4000, 3000, MakeArgb(90, 140, 60));
    importPicture(fixtures::MakePng(photo));  // decoded whole before its rows are laid on
    const Placard before = placard();
    // Lowers the memory budget for the rest of the test and sets it back to 0 when the body ends,
    // even after a failed assertion.
    struct Budget {
        Budget() { SetMemoryBudget(kLeastMemoryBudget); }
        ~Budget() { SetMemoryBudget(0); }
    } small;
    QString message;
    AnswerMessageBox(QMessageBox::Ok, &message);
    save("big", 1);
    EXPECT_TRUE(message.contains("big.png")) << message.toStdString();
    // The need is 4000 × 3000 pixels of 4 bytes each, 48,000,000 bytes. Both the need and the
    // budget must appear in words.
    EXPECT_TRUE(message.contains(MemoryAmountWords(4000ull * 3000 * 4)) &&
                message.contains(MemoryAmountWords(kLeastMemoryBudget)))
        << "the need and the limit: " << message.toStdString();
    EXPECT_EQ(files(), QStringList{"photo.jpg"}) << "no file, no temporary file";
    EXPECT_TRUE(placard() == before);
}

TEST_F(ExportTest, TheExportIsOfTheMomentOfTheClickWhileTheWindowGoesOn) {
    importPicture(BigPhoto());
    redTitleAt(100, 150);
    // Counts timer ticks during the save; ticks fire only if the event loop keeps running while
    // the picture is made.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    bool seen = false;
    // Once the progress dialog shows, the title is given another colour partway through the
    // export. The saved picture must still have the colour it had at the click.
    WhenOpens<QProgressDialog>([this, &seen](QProgressDialog*) {
        seen = true;
        // The title changes while the picture is being made.
        edit(
            [&](Placard p) { return SetTitleColour(std::move(p), 1, Colour(0xff0000), layout()); });
    });
    save("moment", 2);
    ticker.stop();
    EXPECT_TRUE(seen);
    EXPECT_GT(ticks, 0) << "the event loop kept turning";
    const QImage jpeg = picture("moment.jpg");
    ASSERT_EQ(jpeg.size(), QSize(4000, 3000));
    const Rect place = placard().picture->place;
    const double sx = 4000.0 / 288, sy = 3000.0 / place.height;
    EXPECT_GT(
        RedIn(jpeg, QRect(int(100 * sx), int((150 - place.y) * sy), int(120 * sx), int(40 * sy))),
        2000)
        << "still red as at the click";
}

TEST_F(ExportTest, ACancelledExportLeavesNoFileAndSaysSo) {
    importPicture(BigPhoto());
    // An old big.png with known bytes, so the test can see that the cancelled export left it as it
    // was.
    write("big.png", "the old one");
    QString message;
    WhenOpens<QProgressDialog>([&message](QProgressDialog* progress) {
        // The Ok answer is queued only once progress shows, so it answers the cancellation message
        // and not the replace question.
        AnswerMessageBox(QMessageBox::Ok, &message);
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    AnswerSaveDialog(path("big.png"), 1);
    AnswerMessageBox(QMessageBox::Yes);  // the dialog's question about replacing big.png
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    EXPECT_TRUE(message.contains(ErrorWords(ErrorCode::kCancelled))) << message.toStdString();
    // The cancelled export left the old file's bytes unchanged.
    EXPECT_EQ(read("big.png"), "the old one");
    // Hidden files are listed too, so no temporary file may remain beside the two.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"big.png", "photo.jpg"}));
}

}  // namespace
}  // namespace marevisk::testing
