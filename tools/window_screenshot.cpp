// Saves a picture of the main window as it looks at start: `window_screenshot out.png`.
// With --on-sheet, title 1 reads "Hello, sheet!" and lies on the held sheet with a shadow.
// Runs on the offscreen platform, so no display is needed.
#include <QApplication>
#include <QFont>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "app/toolkit_setup.h"
#include "core/document/placard_edits.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

int main(int argc, char** argv) {
    const bool on_sheet = argc == 3 && std::strcmp(argv[1], "--on-sheet") == 0;
    if (argc != 2 && !on_sheet) {
        std::fprintf(stderr, "usage: window_screenshot [--on-sheet] OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    marevisk::PrepareToolkit();
    marevisk::UseGuiFontInEveryWidget();
    marevisk::CreateProgramState();
    int status = 0;
    {
        auto window = marevisk::BuildMainWindow();
        window->show();
        QApplication::processEvents();
        if (on_sheet) {
            using marevisk::Control;
            Control<marevisk::EditBox>("编辑框5").setText(QStringLiteral("Hello, sheet!"));
            marevisk::PlacardEditor& placard = marevisk::ThePlacard();
            const marevisk::TitleLayout& layout = placard.layout();
            placard.apply([&](marevisk::Placard p) {
                p = SetTitleEffect(std::move(p), 1, marevisk::TextEffect::kShadow, layout);
                p = SetTitleColour(std::move(p), 1, marevisk::Colour(0x2020c0), layout);
                marevisk::LogFont font = p.title(1).font;
                font.height = -28;
                p = SetTitleFont(std::move(p), 1, font, layout);
                return PutTitleOnSheet(std::move(p), 1, true, layout);
            });
            QApplication::processEvents();
        }
        status = window->widget()->grab().save(QString::fromLocal8Bit(argv[argc - 1])) ? 0 : 1;
    }
    marevisk::ReleaseProgramState();
    return status;
}
