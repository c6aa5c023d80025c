// The floor for start-up: a plain Qt Widgets program that shows what the main window shows when
// it starts, and nothing of its workings. The same caption and client size (732 x 465); the
// controls of the form's table (ui/window/main_window.cpp) in the same places with the same
// texts; the same installed faces at the same pixel sizes (ui/controls/window.cpp's styles, the
// form's faces mapped as render/font_mapping.cpp maps them); the base photograph on the preview,
// decoded here by the toolkit, with the five title labels over it (the form shows 1 to 3). Built
// from plain widgets only, with the same MAREVISK_QUIT_AFTER_FIRST_PAINT behaviour. Started by
// startup_bench: what the program takes beyond this is its own work.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "app/first_paint_exit.h"

namespace {

// The installed faces the form's faces stand for, chosen as render/font_mapping.cpp chooses
// them (the same lists, in the same order), so that both programs open the same font files.
QString FirstInstalled(const QStringList& families, std::initializer_list<const char*> faces) {
    for (const char* f : faces)
        if (families.contains(QString::fromUtf8(f), Qt::CaseInsensitive))
            return QString::fromUtf8(f);
    return {};
}

QString Installed(const QStringList& families, const char* face,
                  std::initializer_list<const char*> stand_ins) {
    const QString own = QString::fromUtf8(face);
    if (families.contains(own)) return own;
    const QString found = FirstInstalled(families, stand_ins);
    return found.isEmpty() ? own : found;
}

struct Faces {
    QFont title;    // the title labels: "Comic Sans MS" 16 px bold
    QFont edit;     // the title rows' edit boxes: "宋体" 14 px bold
    QFont picture;  // the picture button: "宋体" 12 px regular
};

QFont Face(const QString& family, int pixels, QFont::Weight weight) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// Sets the default GUI font (a 12-pixel sans with Chinese characters) and gives the others.
Faces UseFormFaces() {
    const QStringList families = QFontDatabase::families();
    const QString sans =
        FirstInstalled(families, {"Microsoft YaHei", "Noto Sans CJK SC", "WenQuanYi Micro Hei",
                                  "WenQuanYi Zen Hei", "Droid Sans Fallback"});
    QFont gui = sans.isEmpty() ? QApplication::font() : QFont(sans);
    gui.setPixelSize(12);
    QApplication::setFont(gui);
    const QString song = Installed(families, "宋体",
                                   {"SimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                                    "Noto Sans CJK SC", "WenQuanYi Micro Hei"});
    const QString comic =
        Installed(families, "Comic Sans MS", {"Comic Neue", "Comic Relief", "Comic Neue Angular"});
    return {Face(comic, 16, QFont::Bold), Face(song, 14, QFont::Bold),
            Face(song, 12, QFont::Normal)};
}

enum class Kind {
    Group,          // a group box with its caption
    Preview,        // the preview: the photograph centred on the button face
    Title,          // a title label: its placeholder, top-left, in the title face
    Caption,        // a row caption, vertically centred
    Edit,           // an edit box in the GUI font
    TitleEdit,      // a title row's edit box
    Colour,         // a title row's colour button: plain, where the program paints a swatch
    Button,         // a push button (also for the program's flat font buttons)
    PictureButton,  // the picture button
    TextCanvas,     // white, with a one-pixel black frame
};

struct Control {
    Kind kind;
    int parent;  // index of an earlier row; -1 for the window
    int left, top, width, height;
    bool shown;
    const char* text;
};

// The form's table in its order (later controls lie over earlier ones), without its timers and
// dialogs, which show nothing.
// clang-format off
constexpr Control kControls[] = {
    /*  0 */ {Kind::Group,        -1, 4,   9,   308, 447, true,  "预览区："},
    /*  1 */ {Kind::Preview,       0, 11,  16,  288, 416, true,  ""},
    /*  2 */ {Kind::Title,         1, 17,  200, 238, 48,  true,  "自定义标题1"},
    /*  3 */ {Kind::Title,         1, 16,  240, 239, 48,  true,  "自定义标题2"},
    /*  4 */ {Kind::Title,         1, 16,  280, 245, 48,  true,  "自定义标题3"},
    /*  5 */ {Kind::Title,         1, 17,  318, 238, 48,  false, "自定义标题4"},
    /*  6 */ {Kind::Title,         1, 18,  358, 238, 48,  false, "自定义标题5"},
    /*  7 */ {Kind::Group,        -1, 320, 9,   408, 447, true,  "DIY区"},
    /*  8 */ {Kind::Caption,       7, 9,   28,  79,  16,  true,  "自定义标题1："},
    /*  9 */ {Kind::TitleEdit,     7, 88,  26,  240, 21,  true,  ""},
    /* 10 */ {Kind::Colour,        7, 332, 26,  32,  21,  true,  ""},
    /* 11 */ {Kind::Button,        7, 368, 24,  32,  24,  true,  "字体"},
    /* 12 */ {Kind::Caption,       7, 8,   60,  80,  16,  true,  "自定义标题2："},
    /* 13 */ {Kind::TitleEdit,     7, 88,  58,  240, 21,  true,  ""},
    /* 14 */ {Kind::Colour,        7, 332, 58,  32,  21,  true,  ""},
    /* 15 */ {Kind::Button,        7, 368, 56,  32,  24,  true,  "字体"},
    /* 16 */ {Kind::Caption,       7, 8,   93,  80,  16,  true,  "自定义标题3："},
    /* 17 */ {Kind::TitleEdit,     7, 88,  90,  240, 21,  true,  ""},
    /* 18 */ {Kind::Colour,        7, 333, 90,  32,  21,  true,  ""},
    /* 19 */ {Kind::Button,        7, 370, 89,  32,  24,  true,  "字体"},
    /* 20 */ {Kind::Button,        7, 11,  119, 192, 24,  true,  "增加一个自定义标题"},
    /* 21 */ {Kind::Button,        7, 208, 119, 192, 24,  true,  "增加两个自定义标题"},
    /* 22 */ {Kind::Caption,       7, 8,   124, 80,  16,  false, "自定义标题4："},
    /* 23 */ {Kind::TitleEdit,     7, 88,  121, 240, 21,  false, ""},
    /* 24 */ {Kind::Colour,        7, 333, 121, 32,  21,  false, ""},
    /* 25 */ {Kind::Button,        7, 370, 120, 32,  24,  false, "字体"},
    /* 26 */ {Kind::Caption,       7, 8,   154, 80,  16,  true,  "自定义 图片："},
    /* 27 */ {Kind::PictureButton, 7, 88,  151, 312, 22,  true,  "点击选择本地的图片"},
    /* 28 */ {Kind::Caption,       7, 8,   156, 80,  16,  false, "自定义标题5："},
    /* 29 */ {Kind::TitleEdit,     7, 88,  153, 240, 21,  false, ""},
    /* 30 */ {Kind::Colour,        7, 333, 153, 32,  21,  false, ""},
    /* 31 */ {Kind::Button,        7, 370, 152, 32,  24,  false, "字体"},
    /* 32 */ {Kind::Group,         7, 8,   247, 392, 88,  true,  "测试功能"},
    /* 33 */ {Kind::Edit,         32, 8,   19,  216, 24,  true,  ""},
    /* 34 */ {Kind::Button,       32, 231, 19,  153, 24,  true,  "创建芯片字体到底图(测试)"},
    /* 35 */ {Kind::TextCanvas,    7, 16,  296, 376, 23,  true,  ""},
    /* 36 */ {Kind::Button,        7, 8,   347, 392, 36,  true,  "保存举牌图"},
    /* 37 */ {Kind::Button,        7, 8,   400, 392, 36,  true,  "使用说明"},
};
// clang-format on
constexpr int kFirstTitleEdit = 9;

QWidget* Make(const Control& c, QWidget* parent, const Faces& faces) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
        case Kind::Group:
            return new QGroupBox(text, parent);
        case Kind::Preview: {
            auto* preview = new QLabel(parent);
            preview->setBackgroundRole(QPalette::Button);
            preview->setAutoFillBackground(true);
            // The photograph is smaller than the preview: centred, not scaled, rounded down as
            // the program's fit rule rounds (the toolkit's centring rounds the other way).
            const QPixmap photo(QStringLiteral(":/same_look/base_photo.jpg"));
            preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            preview->setContentsMargins((c.width - photo.width()) / 2,
                                        (c.height - photo.height()) / 2, 0, 0);
            preview->setPixmap(photo);
            return preview;
        }
        case Kind::Title: {
            auto* title = new QLabel(text, parent);
            title->setFont(faces.title);
            title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return title;
        }
        case Kind::Caption:
            return new QLabel(text, parent);
        case Kind::Edit:
            return new QLineEdit(parent);
        case Kind::TitleEdit: {
            auto* edit = new QLineEdit(parent);
            edit->setFont(faces.edit);
            return edit;
        }
        case Kind::Colour:
        case Kind::Button:
        case Kind::PictureButton: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(false);
            if (c.kind == Kind::PictureButton) button->setFont(faces.picture);
            return button;
        }
        case Kind::TextCanvas: {
            auto* canvas = new QLabel(parent);
            canvas->setFrameStyle(QFrame::Box | QFrame::Plain);
            QPalette white = canvas->palette();
            white.setColor(QPalette::Window, Qt::white);
            white.setColor(QPalette::WindowText, Qt::black);
            canvas->setPalette(white);
            canvas->setAutoFillBackground(true);
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    marevisk::QuitAfterFirstPaintIfAsked();
    const Faces faces = UseFormFaces();

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Marevisk v2  【Brennvik】提供 客服QQ：") +
                          QString::fromUtf8(MAREVISK_SUPPORT_QQ));
    window.setWindowIcon(QIcon(QStringLiteral(":/same_look/icon.png")));
    window.resize(732, 465);  // as the window opens; whether it may be resized shows nowhere
    std::vector<QWidget*> made;
    for (const Control& c : kControls) {
        QWidget* w = Make(c, c.parent < 0 ? &window : made[std::size_t(c.parent)], faces);
        w->setGeometry(c.left, c.top, c.width, c.height);
        if (!c.shown) w->hide();
        made.push_back(w);
    }
    made[kFirstTitleEdit]->setFocus();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
