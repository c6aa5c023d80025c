// Saves a picture of the main window as it looks at start: `window_screenshot out.png`.
// With --on-sheet, title 1 reads "Hello, sheet!" and lies on the held sheet with a shadow.
// Runs on the offscreen platform, so no display is needed.
#include <QApplication>
#include <QFont>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "app/toolkit_setup.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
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
            auto& title = Control<marevisk::TransparentLabel>("透明标签7");
            title.setEffect(marevisk::TextEffect::kShadow);
            title.setTextColour(marevisk::Colour(0x2020c0));
            QFont font = title.labelFont();
            font.setPixelSize(28);
            title.setLabelFont(font);
            title.setOnSheet(true);
            QApplication::processEvents();
        }
        status = window->widget()->grab().save(QString::fromLocal8Bit(argv[argc - 1])) ? 0 : 1;
    }
    marevisk::ReleaseProgramState();
    return status;
}
