// The command line's sheet options give the pixels the window gives when a person puts the same
// title on the sheet with the same effect: both go through the same label and canvas calls and
// the same renderer.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/cli/arguments.h"
#include "app/cli/make_placard.h"
#include "render/placard_render.h"
#include "ui/controls/canvas.h"
#include "ui/controls/canvas_snapshot.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

namespace marevisk::testing {
namespace {

// The window's preview with title 1 reading `text` at (x, y), on the sheet with an outline;
// titles 2 and 3 emptied as the command line leaves titles it is not given.
Image WindowPlacard(const QString& text, int x, int y, const std::optional<Quad>& sheet) {
    CreateProgramState();
    Image image;
    {
        std::unique_ptr<Window> window = BuildMainWindow();
        window->show();
        QApplication::processEvents();
        auto& canvas = Control<Canvas>("画板1");
        if (sheet) canvas.setSheet(sheet);
        Control<TransparentLabel>("透明标签1").setText({});
        Control<TransparentLabel>("透明标签2").setText({});
        auto& title = Control<TransparentLabel>("透明标签7");
        title.setText(text);
        title.setLeft(x);
        title.setTop(y);
        title.setEffect(TextEffect::kOutline);
        title.setOnSheet(true);
        EXPECT_TRUE(title.onSheet());
        const PlacardSnapshot s = TakePlacardSnapshot(canvas);
        image = RenderPlacard(s, PreviewView(s)).image;
    }
    ReleaseProgramState();
    QApplication::processEvents();
    return image;
}

Image CommandLinePlacard(const std::vector<std::string>& args) {
    cli::ArgumentError error;
    const auto command = cli::ParseRenderArguments(args, error);
    EXPECT_TRUE(command.has_value());
    if (!command) return {};
    CreateProgramState();
    Image image;
    {
        cli::PlacardStage stage;
        QString why;
        const auto snapshot = stage.prepare(command->request, why);
        EXPECT_NE(snapshot, nullptr) << why.toStdString();
        if (snapshot) image = RenderPlacard(*snapshot, PreviewView(*snapshot)).image;
    }
    ReleaseProgramState();
    QApplication::processEvents();
    return image;
}

TEST(CommandLineOnSheet, GivesTheWindowsPixelsForATitleOnTheSheet) {
    const Image window = WindowPlacard("HHHH", 115, 304, std::nullopt);
    const Image cli = CommandLinePlacard({"--title", "1=HHHH", "--at", "1=115,304", "--on-sheet",
                                          "1", "--effect", "1=outline", "-o", "out.png"});
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(cli.pixels, window.pixels);
}

TEST(CommandLineOnSheet, AGivenSheetIsTheOneTheTitleLiesOn) {
    const Quad sheet{PointF{40, 60}, PointF{240, 90}, PointF{230, 250}, PointF{50, 230}};
    const Image window = WindowPlacard("Sheet", 60, 100, sheet);
    const Image cli = CommandLinePlacard({"--title", "1=Sheet", "--at", "1=60,100", "--on-sheet",
                                          "1", "--effect", "1=outline", "--sheet",
                                          "40,60,240,90,230,250,50,230", "-o", "out.png"});
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(cli.pixels, window.pixels);
}

}  // namespace
}  // namespace marevisk::testing
