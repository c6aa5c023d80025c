// The program started with a file, as the desktop starts it for a project or a picture: the
// window comes up showing it, and the opening is where the history begins, so there is nothing
// to undo and nothing unsaved to ask about on closing.
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "app/run_program.h"
#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "render/placard_project.h"
#include "render/title_look.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/window_fixture.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

constexpr Argb kProjectCanvas = 0xff336699u;
// The picture's halves, as 0x00BBGGRR for the BMP and as the preview shows them.
constexpr std::uint32_t kLeftBgr = 0x2040e0, kRightBgr = 0xe0a010;
constexpr Argb kLeft = 0xffe04020u, kRight = 0xff10a0e0u;

// A project of the window's canvas with three titles, one of them on a row the form hides.
std::string ProjectBytes() {
    const TitleLayout& layout = TitleFonts();
    Placard p = FormPlacard(kProjectCanvas, nullptr, layout);
    p = SetTitleText(std::move(p), 1, "举牌图", layout);
    p = SetTitleText(std::move(p), 2, "Hello, world", layout);
    p = ShowTitleRow(std::move(p), 4);
    p = SetTitleText(std::move(p), 4, "第四行", layout);
    return SaveProject(p);
}

// A picture the size of the canvas: its left half one colour, its right half another.
std::string PictureBytes() {
    std::vector<std::uint32_t> pixels(std::size_t(kCanvasWidth) * kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            pixels[std::size_t(y) * kCanvasWidth + std::size_t(x)] =
                x < kCanvasWidth / 2 ? kLeftBgr : kRightBgr;
    return fixtures::MakeBmp({kCanvasWidth, kCanvasHeight, 24}, pixels);
}

QString TitleText(const char* box) {
    return Control<EditBox>(box).text();
}

// Every title box's text, in the rows' order.
std::string AllTitles() {
    QStringList texts;
    for (const char* box : {"编辑框5", "编辑框4", "编辑框1", "编辑框2", "编辑框3"})
        texts << TitleText(box);
    return texts.join('|').toStdString();
}

Argb PreviewPixel(int x, int y) {
    return Control<Canvas>("画板1").image().at(x, y);
}

struct StartFile {
    const char* name;
    const char* file_name;
    std::function<std::string()> bytes;
    // What the window shows of the file once it is up.
    std::function<void()> check_shown;
};

void PrintTo(const StartFile& f, std::ostream* os) {
    *os << f.file_name;
}

class StartWithFileTest : public ::testing::TestWithParam<StartFile> {};

TEST_P(StartWithFileTest, ShowsItAsTheStartAndClosesWithoutAQuestion) {
    // The run's recovery files go to a folder of the test's, never the user's.
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QTemporaryDir dir;
    const QString file = dir.filePath(GetParam().file_name);
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(WriteWholeFile(file.toStdString(), bytes));

    // Any message box is seen and sent away with Esc, so that the run cannot stop on one.
    QStringList messages;
    QTimer messages_seen;
    QObject::connect(&messages_seen, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        messages << box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    messages_seen.start(10);
    // Whatever happens, the run ends: a step that hangs fails the test instead. (Not quit(),
    // which closes the window first and so would meet the close question.)
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the run did not end";
        QCoreApplication::exit(1);
    });
    guard.start(60000);

    bool checked = false, closed = false;
    std::vector<Argb> pixels_before, pixels_after;
    QTimer::singleShot(0, [&] {
        QWidget* window = TheWindow().widget();
        EXPECT_TRUE(window->isVisible());
        GetParam().check_shown();
        const std::string titles = AllTitles();
        pixels_before = Control<Canvas>("画板1").image().pixels;

        // Ctrl+Z has nothing before the opening to go back to.
        QApplication::setActiveWindow(window);
        QWidget& box = Control<QWidget>("编辑框5");
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        pixels_after = Control<Canvas>("画板1").image().pixels;
        EXPECT_EQ(AllTitles(), titles);
        GetParam().check_shown();
        checked = true;

        QTest::keyClick(&box, Qt::Key_Escape);
        closed = !window->isVisible();
        if (!closed) QCoreApplication::exit(1);  // the run ends either way
    });
    EXPECT_EQ(RunProgram(file.toLocal8Bit().constData()), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(closed) << "Esc did not close the window";
    EXPECT_TRUE(pixels_after == pixels_before) << "Ctrl+Z changed the preview";
    EXPECT_EQ(messages.join('\n').toStdString(), "") << "nothing to ask or warn about";
}

const StartFile kStartFiles[] = {
    {"Project", "sign.marevisk", ProjectBytes,
     [] {
         EXPECT_EQ(TitleText("编辑框5"), "举牌图");
         EXPECT_EQ(TitleText("编辑框4"), "Hello, world");
         EXPECT_EQ(TitleText("编辑框2"), "第四行");
         EXPECT_TRUE(Control<QWidget>("编辑框2").isVisible()) << "the project's fourth row";
         EXPECT_EQ(Control<TransparentLabel>("透明标签7").text(), "举牌图");
         EXPECT_EQ(PreviewPixel(3, 3), kProjectCanvas);
         EXPECT_EQ(PreviewPixel(284, 412), kProjectCanvas);
     }},
    {"Picture", "back.bmp", PictureBytes,
     [] {
         EXPECT_EQ(TitleText("编辑框5"), "");
         EXPECT_EQ(PreviewPixel(3, 3), kLeft);
         EXPECT_EQ(PreviewPixel(140, 100), kLeft);
         EXPECT_EQ(PreviewPixel(148, 100), kRight);
         EXPECT_EQ(PreviewPixel(284, 412), kRight);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, StartWithFileTest, ::testing::ValuesIn(kStartFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marevisk::testing
