// The window on a screen with more device pixels than logical ones. CTest runs this program once
// per ratio with QT_SCALE_FACTOR set (and the ratio it should see in MAREVISK_EXPECTED_RATIO): the
// preview is drawn at the device's pixels, never enlarged; and the classic 222 x 389 save, made
// as a person makes it, is the same file at every ratio.
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <cmath>
#include <cstdlib>

#include "core/io/whole_file.h"
#include "render/placard_render.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

class ScaledScreenTest : public WindowTest {
  protected:
    QTemporaryDir dir_;
    // Canvas point (x, y) in the window, at the preview's zoom.
    QPoint at(int x, int y) {
        const double z = preview().zoom();
        return preview().mapTo(window_->widget(), QPoint(int(std::lround((x + 0.5) * z)),
                                                         int(std::lround((y + 0.5) * z))));
    }
    // What a person does before saving: a picture of their own with detail finer than the
    // canvas's pixels (checks of 2 x 2 picture pixels, four to a canvas pixel), two titles typed,
    // a stroke and a chip trace.
    // At the form's size even where the screen's free area is smaller (a large ratio on the
    // offscreen screen), so that the pointer lands on the same canvas pixels at every ratio.
    void makeAPlacard() {
        window_->widget()->resize(732, 465);
        QApplication::processEvents();
        ASSERT_EQ(preview().zoom(), 1.0);
        std::vector<std::uint32_t> checks(std::size_t(288 * 4) * 416 * 4);
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const std::size_t x = i % (288 * 4), y = i / (288 * 4);
            checks[i] = ((x / 2 + y / 2) % 2) ? 0xf0f0f0u : 0x202020u;
        }
        ASSERT_TRUE(WriteWholeFile(dir_.filePath("checks.bmp").toStdString(),
                                   fixtures::MakeBmp({288 * 4, 416 * 4, 24}, checks)));
        AnswerFileDialog(dir_.filePath("checks.bmp"));
        QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return placard().picture != nullptr; }, 10000));
        Type(&control("编辑框5"), "加油");
        Type(&control("编辑框4"), "Hello");
        QTest::mousePress(win(), Qt::RightButton, {}, at(40, 60));
        for (int x = 50; x <= 200; x += 10) QTest::mouseMove(win(), at(x, 60 + x / 5));
        QTest::mouseRelease(win(), Qt::RightButton, {}, at(200, 100));
        stamp("OK");
        QApplication::processEvents();
        ASSERT_GE(placard().record.size(), 2u);
    }
};

// The share of pixels in canvas rows first..end - 1 that the window shows as the renderer draws
// them at the device's scale.
double SameAsRendered(const Placard& placard, const QImage& shown, double scale, int first,
                      int end) {
    RenderView view{0, 0, scale, scale, 0, 0};
    view.width = view.edgeX(placard.canvas_width);
    view.height = view.edgeY(placard.canvas_height);
    const Image rendered = RenderPlacard(placard, view).image;
    long long same = 0, all = 0;
    for (int y = view.edgeY(first); y < view.edgeY(end) && y < shown.height(); ++y)
        for (int x = 0; x < std::min(shown.width(), rendered.width); ++x, ++all)
            same += (shown.pixel(x, y) & 0xffffffu) == (rendered.at(x, y).value & 0xffffffu);
    return all ? double(same) / double(all) : 0.0;
}

QImage Rendered(const Placard& placard, double scale) {
    RenderView view{0, 0, scale, scale, 0, 0};
    view.width = view.edgeX(placard.canvas_width);
    view.height = view.edgeY(placard.canvas_height);
    const Image image = RenderPlacard(placard, view).image;
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32)
        .copy();
}

// The mean difference of the colour channels of `a` and `b` over rows first..end - 1.
double MeanDifference(const QImage& a, const QImage& b, int first, int end) {
    long long sum = 0, n = 0;
    for (int y = first; y < end && y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            n += 3;
        }
    return n ? double(sum) / double(n) : 0.0;
}

TEST_F(ScaledScreenTest, ThePreviewIsDrawnAtTheDevicesPixels) {
    const char* expected = std::getenv("MAREVISK_EXPECTED_RATIO");
    const double ratio = preview().devicePixelRatioF();
    if (expected) {
        EXPECT_DOUBLE_EQ(ratio, std::atof(expected));
    }
    makeAPlacard();
    const double scale = preview().zoom() * ratio;
    const QImage shown = preview().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), int(std::lround(288 * preview().zoom() * ratio)));
    // The photograph, the stroke and the trace above the titles: the renderer's pixels.
    EXPECT_GE(SameAsRendered(placard(), shown, scale, 0, 200), 0.995) << "scale " << scale;
    // The titles' letters are drawn at the device's pixels too: their rows are far nearer the
    // renderer's at the device's scale than the canvas's own pixels enlarged would be.
    if (scale == 1.0) return;
    const int first = int(200 * scale), end = int(300 * scale);
    const QImage sharp = Rendered(placard(), scale);
    const QImage enlarged =
        Rendered(placard(), 1.0)
            .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double to_sharp = MeanDifference(shown, sharp, first, end);
    const double to_enlarged = MeanDifference(shown, enlarged, first, end);
    EXPECT_LT(to_sharp, to_enlarged / 2) << "scale " << scale;
}

// The offscreen screen is 800 x 600 device pixels: at ratio 2 and above the form's size does not
// fit its logical area, and the window opens no larger than it, its preview shrunk.
TEST_F(ScaledScreenTest, TheWindowOpensWithinTheScreen) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget& top = *window_->widget();
    EXPECT_TRUE(room.contains(top.frameGeometry()));
    const bool fits = room.width() >= 732 && room.height() >= 465;
    EXPECT_EQ(top.size() == QSize(732, 465), fits);
    EXPECT_EQ(preview().zoom() < 1.0, !fits);
}

// Run by ClassicSave below, in a program of its own at each ratio.
TEST_F(ScaledScreenTest, SavesTheClassicPlacard) {
    const char* to = std::getenv("MAREVISK_SAVE_TO");
    if (!to) GTEST_SKIP() << "run by ClassicSave.IsTheSameFileAtEveryRatio";
    makeAPlacard();
    AnswerFileDialog(QString::fromUtf8(to));
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    const std::string written = ReadWholeFile(std::string(to) + ".jpg");
    ASSERT_EQ(written.size(), 54u + 668u * 389u);
    // The ratio the window saw, for the test that started this program.
    ASSERT_TRUE(
        WriteWholeFile(std::string(to) + ".ratio", std::to_string(preview().devicePixelRatioF())));
}

TEST(ClassicSave, IsTheSameFileAtEveryRatio) {
    QTemporaryDir dir;
    std::string first;
    for (const char* ratio : {"1", "1.5", "2"}) {
        const QString name = dir.filePath(QStringLiteral("at-%1").arg(ratio));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_SCALE_FACTOR", ratio);
        env.insert("MAREVISK_SAVE_TO", name);
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=ScaledScreenTest.SavesTheClassicPlacard"});
        ASSERT_TRUE(run.waitForFinished(120000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
        EXPECT_DOUBLE_EQ(std::stod(ReadWholeFile(name.toStdString() + ".ratio")), std::atof(ratio));
        const std::string saved = ReadWholeFile(name.toStdString() + ".jpg");
        ASSERT_FALSE(saved.empty()) << ratio;
        if (first.empty()) {
            first = saved;
        } else {
            EXPECT_TRUE(saved == first) << "the save at ratio " << ratio << " differs";
        }
    }
}

}  // namespace
}  // namespace marevisk::testing
