// The command line's sheet options give the pixels the window gives when a person puts the same
// title on the sheet with the same effect: both go through the same edits and the same renderer.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/cli/arguments.h"
#include "app/cli/make_placard.h"
#include "core/document/placard_edits.h"
#include "render/placard_render.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

namespace marevisk::testing {
namespace {

// The window's preview with title 1 reading `text` at (x, y), on the sheet with an outline;
// titles 2 and 3 emptied as the command line leaves titles it is not given.
// How title 1 is written: fitted to the sheet, in columns, in the sheet's light.
struct Writing {
    bool fit = true, vertical = false, light = true;
};

Image WindowPlacard(const QString& text, int x, int y, const std::optional<Quad>& sheet,
                    Writing writing = {}) {
    CreateProgramState();
    Image image;
    {
        std::unique_ptr<Window> window = BuildMainWindow();
        window->show();
        QApplication::processEvents();
        PlacardEditor& editor = ThePlacard();
        const TitleLayout& layout = editor.layout();
        editor.apply([&](Placard p) {
            if (sheet) p = SetSheet(std::move(p), sheet, SheetSource::kHandles, layout);
            p = SetTitleText(std::move(p), 2, {}, layout);
            p = SetTitleText(std::move(p), 3, {}, layout);
            p = SetTitleText(std::move(p), 1, text.toStdString(), layout);
            p = SetTitleLeft(std::move(p), 1, x, layout);
            p = SetTitleTop(std::move(p), 1, y, layout);
            p = SetTitleEffect(std::move(p), 1, TextEffect::kOutline, layout);
            p = PutTitleOnSheet(std::move(p), 1, true, layout);
            p = SetTitleVertical(std::move(p), 1, writing.vertical, layout);
            p = SetTitleLight(std::move(p), 1, writing.light, layout);
            return SetTitleFit(std::move(p), 1, writing.fit, layout);
        });
        EXPECT_TRUE(Control<TransparentLabel>("透明标签7").onSheet());
        const Placard& s = editor.placard();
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
    cli::PlacardMaker maker;
    QString why;
    const auto placard = maker.make(command->request, why);
    EXPECT_NE(placard, nullptr) << why.toStdString();
    return placard ? RenderPlacard(*placard, PreviewView(*placard)).image : Image();
}

TEST(CommandLineOnSheet, GivesTheWindowsPixelsForATitleOnTheSheet) {
    const Image window = WindowPlacard("HHHH", 115, 304, std::nullopt);
    const Image cli = CommandLinePlacard({"--title", "1=HHHH", "--at", "1=115,304", "--on-sheet",
                                          "1", "--effect", "1=outline", "-o", "out.png"});
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(cli.pixels, window.pixels);
}

// Titles on the sheet fit it unless told not to, on the command line as in the window.
TEST(CommandLineOnSheet, TitlesFitTheSheetUnlessToldNot) {
    const std::vector<std::string> args = {"--title",    "1=HHHH", "--at",     "1=115,304",
                                           "--on-sheet", "1",      "--effect", "1=outline"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = args;
        all.insert(all.end(), more.begin(), more.end());
        all.insert(all.end(), {"-o", "out.png"});
        return all;
    };
    const Image fitted = WindowPlacard("HHHH", 115, 304, std::nullopt);
    const Image own = WindowPlacard("HHHH", 115, 304, std::nullopt, {.fit = false});
    ASSERT_FALSE(fitted.pixels == own.pixels);
    EXPECT_EQ(CommandLinePlacard(with({})).pixels, fitted.pixels);
    EXPECT_EQ(CommandLinePlacard(with({"--no-fit", "1"})).pixels, own.pixels);
    EXPECT_EQ(CommandLinePlacard(with({"--fit", "1=0"})).pixels, own.pixels);
    EXPECT_EQ(CommandLinePlacard(with({"--no-fit", "1=0"})).pixels, fitted.pixels);
}

// Columns and flat ink, on the command line as in the window.
TEST(CommandLineOnSheet, ColumnsAndFlatInkAsInTheWindow) {
    const struct Case {
        std::vector<std::string> options;
        Writing writing;
    } cases[] = {
        {{"--vertical", "1"}, {.vertical = true}},
        {{"--flat-ink", "1"}, {.light = false}},
        {{"--vertical", "1", "--flat-ink", "1", "--no-fit", "1"},
         {.fit = false, .vertical = true, .light = false}},
        {{"--vertical", "1=0", "--flat-ink", "1=0"}, {}},
    };
    const Image plain = WindowPlacard("恭喜发财", 115, 304, std::nullopt);
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--title",    "1=恭喜发财", "--at",     "1=115,304",
                                         "--on-sheet", "1",          "--effect", "1=outline"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-o", "out.png"});
        const Image window = WindowPlacard("恭喜发财", 115, 304, std::nullopt, c.writing);
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(CommandLinePlacard(args).pixels, window.pixels) << c.options.front();
        if (c.writing.vertical || !c.writing.light) {
            EXPECT_NE(window.pixels, plain.pixels) << c.options.front();
        }
    }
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
