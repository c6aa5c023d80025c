// The window in the user's language, driven as a person would: English on every control, dialog
// and message under an English locale; the Chinese texts, exactly, under every other locale.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <string>

#include "app/toolkit_setup.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/transparent_label.h"
#include "ui/window/build_settings.h"

namespace marevisk::testing {
namespace {

// Holds a locale name and whether English is expected. Only the two English locales set it; C and
// de_DE expect the Chinese texts.
struct Language {
    const char* locale;
    bool english;
};

// A text in both languages; `Pick` takes the one the test's locale should show.
struct Words {
    const char* chinese;
    const char* english;
};

// Counts CJK radicals through unified ideographs, which include CJK punctuation and kana, plus
// compatibility ideographs, halfwidth and fullwidth forms (such as the fullwidth colon), and
// Hangul syllables. Curly quotes fall outside every range, so English texts may use them.
bool IsCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2e80 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff) ||
           (u >= 0xff00 && u <= 0xffef) || (u >= 0xac00 && u <= 0xd7af);
}

bool HasCjk(const QString& s) {
    for (QChar c : s)
        if (IsCjk(c)) return true;
    return false;
}

// What a control shows as its text, whatever its kind.
QString ShownText(QWidget* w) {
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<TransparentLabel*>(w)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return {};
}

// The font a control draws its text in.
QFont TextFont(QWidget* w) {
    // Title labels draw in their own label font, not the widget font, so widths must be measured
    // with it.
    if (auto* label = qobject_cast<TransparentLabel*>(w)) return label->labelFont();
    return w->font();
}

// The room a control leaves for its text: the frame and the padding of a button, the indent of a
// group box's title.
int RoomForText(QWidget* w) {
    // Allows 16 pixels for a group box's title indent and 4 for a button's frame and padding.
    if (qobject_cast<QGroupBox*>(w)) return w->width() - 16;
    if (qobject_cast<QAbstractButton*>(w)) return w->width() - 4;
    return w->width();
}

struct ControlText {
    const char* control;
    Words words;
};

// clang-format off
const ControlText kControlTexts[] = {
    {"分组框2",    {"预览区：", "Preview:"}},
    {"透明标签7",  {"自定义标题1", "Custom title 1"}},
    {"透明标签1",  {"自定义标题2", "Custom title 2"}},
    {"透明标签2",  {"自定义标题3", "Custom title 3"}},
    {"透明标签8",  {"自定义标题4", "Custom title 4"}},
    {"透明标签9",  {"自定义标题5", "Custom title 5"}},
    {"分组框1",    {"DIY区", "Make it"}},
    {"透明标签5",  {"自定义标题1：", "Title 1:"}},
    {"透明标签4",  {"自定义标题2：", "Title 2:"}},
    {"透明标签3",  {"自定义标题3：", "Title 3:"}},
    {"透明标签10", {"自定义标题4：", "Title 4:"}},
    {"透明标签11", {"自定义标题5：", "Title 5:"}},
    {"超级按钮1",  {"字体", "Font"}},
    {"超级按钮2",  {"字体", "Font"}},
    {"超级按钮3",  {"字体", "Font"}},
    {"超级按钮4",  {"字体", "Font"}},
    {"超级按钮5",  {"字体", "Font"}},
    {"按钮2",      {"增加一个自定义标题", "Add one title"}},
    {"按钮4",      {"增加两个自定义标题", "Add two titles"}},
    {"透明标签6",  {"自定义 图片：", "Picture:"}},
    {"按钮1",      {"点击选择本地的图片", "Choose a picture…"}},
    {"分组框3",    {"测试功能", "Test"}},
    {"按钮5",      {"创建芯片字体到底图(测试)", "Chip font on picture (test)"}},
    {"按钮3",      {"保存举牌图", "Save placard"}},
    {"按钮6",      {"使用说明", "How to use"}},
};

// The order must match the palette menu's items. The last item, other colour, is the one that
// opens the colour dialog.
const Words kPalette[] = {
    {"黑色", "Black"},    {"白色", "White"},      {"红色", "Red"},        {"绿色", "Green"},
    {"蓝色", "Blue"},     {"黄色", "Yellow"},     {"青色", "Cyan"},       {"品红", "Magenta"},
    {"橙色", "Orange"},   {"紫色", "Purple"},     {"粉红", "Pink"},       {"棕色", "Brown"},
    {"深红", "Dark red"}, {"深绿", "Dark green"}, {"深蓝", "Dark blue"},  {"灰色", "Grey"},
    {"其他颜色…", "Other colour…"},
};
// clang-format on

class LanguageTest : public FilesTest, public ::testing::WithParamInterface<Language> {
  protected:
    // The translation goes in before the window is built, as the program does at start.
    void SetUp() override {
        // The translation is installed before FilesTest builds the window, so every text is made
        // in the locale under test.
        InstallTranslation(QLocale(QString::fromLatin1(GetParam().locale)));
        FilesTest::SetUp();
    }
    void TearDown() override {
        FilesTest::TearDown();
        // Puts the system locale back only after the window is gone, so later tests do not inherit
        // the test's language.
        InstallTranslation(QLocale::system());
    }

    QString pick(const Words& w) const {
        return QString::fromUtf8(GetParam().english ? w.english : w.chinese);
    }
    bool english() const { return GetParam().english; }
};

TEST_P(LanguageTest, EveryControlAndTheCaptionShowTheLanguage) {
    // Rows 4 and 5 shown too, so that every text is on screen.
    QTest::mouseClick(&control("按钮2"), Qt::LeftButton);
    QTest::mouseClick(&control("按钮4"), Qt::LeftButton);
    for (const ControlText& c : kControlTexts) {
        QWidget& w = control(c.control);
        EXPECT_TRUE(w.isVisible()) << c.control;
        EXPECT_EQ(ShownText(&w), pick(c.words)) << c.control;
        if (!english()) continue;
        // The English text fits where the Chinese one does.
        const int needed = QFontMetrics(TextFont(&w)).horizontalAdvance(ShownText(&w));
        EXPECT_LE(needed, RoomForText(&w)) << c.control << " needs " << needed << " pixels";
    }
    const QString caption = window_->widget()->windowTitle();
    EXPECT_EQ(caption, pick({"Marevisk v2  【Brennvik】提供 客服QQ：",
                             "Marevisk v2  by Brennvik  Support QQ: "}) +
                           QString::fromUtf8(kSupportQq));
    if (!english()) return;
    // Nothing the window shows is left in Chinese.
    EXPECT_FALSE(HasCjk(caption)) << caption.toStdString();
    // Walks every child widget, not just those listed, so any untranslated text on any control
    // fails.
    for (QWidget* w : window_->widget()->findChildren<QWidget*>())
        EXPECT_FALSE(HasCjk(ShownText(w))) << w->objectName().toStdString();
}

TEST_P(LanguageTest, TheUsageTextIsInTheLanguage) {
    // The expected text uses \r\n line breaks and ends with the group number appended after the
    // last words.
    const QString expected =
        pick({"使用说明：\r\n\r\n打开软件，输入自定义标题名称。\r\n可以选择本地的图片作为背景。\r\n"
              "每个标题输入后面都有颜色和字体选择框，可以更换颜色和字体\r\n"
              "可以生成芯片字体，右键可以涂鸦，每个标签可以随意拖动。\r\n"
              "点在标题的文字上才是点中标题，文字旁的空白处照常涂鸦。\r\n"
              "右键点标题打开它的菜单，“隐藏标题”把它藏起来，在它的输入框里打字又会显示。\r\n"
              "点中标题后：Tab 换到下一个标题，方向键移动 1 像素，Shift+方向键移动 10 像素，"
              "菜单键或 Shift+F10 打开它的菜单。\r\n"
              "标题菜单：贴在纸上、文字效果（无、描边、阴影、浮雕）、调整纸面…、放回原处、"
              "适应纸面、竖排、随纸面光影、隐藏标题。\r\n"
              "窗口可以拉大，预览跟着变大。Ctrl+滚轮、Ctrl+= 或 Ctrl++、Ctrl+- 缩放预览，"
              "Ctrl+0 适合窗口，Ctrl+1 实际像素；滚轮、Shift+滚轮和鼠标中键拖动移动预览。\r\n"
              "Ctrl+Z 撤销，Ctrl+Shift+Z 或 Ctrl+Y 重做，Ctrl+S 保存工程，Ctrl+O 打开图片或工程，"
              "Ctrl+Shift+S 保存高清图片，Ctrl+Shift+C 复制高清图片，Ctrl+V 粘贴图片作为背景，"
              "Esc 关闭窗口。\r\n"
              "做好图片，点击保存举牌图即可!\r\n不会使用可以到群里提问，群号：",
              "How to use:\r\n\r\nStart the program and type your titles.\r\n"
              "You can choose a picture of your own as the background.\r\n"
              "Next to each title's box are a colour and a font button to change its colour and "
              "font.\r\n"
              "You can make chip font text, scribble with the right mouse button and drag each "
              "title anywhere.\r\n"
              "A click on a title's letters takes the title; beside the letters you scribble as "
              "anywhere else.\r\n"
              "Right-click a title to open its menu: “Hide title” hides it, typing in its box "
              "shows it again.\r\n"
              "After clicking a title: Tab goes to the next title, the arrow keys move it 1 "
              "pixel, Shift+arrow keys 10 pixels, the Menu key or Shift+F10 opens its menu.\r\n"
              "The title menu: Put on the Sheet, Text Effect (None, Outline, Shadow, Emboss), "
              "Adjust Sheet…, Back to Its Place, Fit the sheet, Vertical, Follow the sheet's "
              "light, Hide title.\r\n"
              "The window can be made larger and the preview grows with it. Ctrl+wheel, Ctrl+= "
              "or Ctrl++, and Ctrl+- zoom the preview, Ctrl+0 fits it to the window, Ctrl+1 "
              "shows actual pixels; the wheel, Shift+wheel and dragging with the middle button "
              "move it.\r\n"
              "Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes, Ctrl+S saves the project, Ctrl+O "
              "opens a picture or project, Ctrl+Shift+S saves a full-quality picture, "
              "Ctrl+Shift+C copies it, Ctrl+V pastes a picture as the background, Esc closes the "
              "window.\r\n"
              "Make your picture, then click Save placard!\r\n"
              "If you need help, ask in our group, group number: "}) +
        QString::fromUtf8(kGroupNumber);
    QString title, text;
    // The handler records the box and accepts it, so the click below returns once the box is
    // closed.
    WhenOpens<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle(), text = box->text();
        box->accept();
    });
    QTest::mouseClick(&control("按钮6"), Qt::LeftButton);
    EXPECT_EQ(title, pick({"信息：", "Information"}));
    EXPECT_EQ(text, expected);
}

TEST_P(LanguageTest, ThePaletteAndTheColourDialogSpeakTheLanguage) {
    QStringList names;
    // The palette menu's item names are taken in order, skipping separators. Triggering its last
    // item opens the colour dialog, whose title the next handler records before rejecting it.
    WhenOpens<QMenu>([&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) names << a->text();
        menu->actions().last()->trigger();
    });
    QString title;
    WhenOpens<QColorDialog>([&](QColorDialog* dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QTest::mouseClick(&control("颜色选择器1"), Qt::LeftButton);
    QStringList expected;
    for (const Words& w : kPalette) expected << pick(w);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(title, pick({"选择颜色", "Choose a colour"}));
}

TEST_P(LanguageTest, TheFontDialogAndItsRefusalSpeakTheLanguage) {
    QString title, refusal, refusal_title;
    WhenOpens<QFontDialog>([&](QFontDialog* dialog) {
        title = dialog->windowTitle();
        // An 8-point font lies below the 10 to 72 range, so accepting the dialog draws the
        // refusal.
        QFont tiny(QApplication::font().family());
        tiny.setPointSize(8);
        dialog->setCurrentFont(tiny);
        // This handler is armed only while the font dialog is open. It closes the refusal and then
        // rejects the dialog, so the click returns.
        WhenOpens<QMessageBox>([&, dialog](QMessageBox* box) {
            refusal = box->text(), refusal_title = box->windowTitle();
            box->close();
            dialog->reject();
        });
        dialog->accept();  // refused: the size is out of range
    });
    QTest::mouseClick(&control("超级按钮1"), Qt::LeftButton);
    EXPECT_EQ(title, pick({"字体", "Font"}));
    EXPECT_EQ(refusal,
              pick({"字号必须在 10 到 72 磅之间。", "The size must be between 10 and 72 points."}));
    EXPECT_EQ(refusal_title, pick({"字体", "Font"}));
}

TEST_P(LanguageTest, ThePictureDialogAndTheRefusalSpeakTheLanguage) {
    // A text file with a .jpg name passes the filter but fails as a picture, which brings up the
    // refusal message.
    write("notes.jpg", "This is just a text file, not a picture.\n");
    FileDialogSeen seen;
    QString message, message_title;
    AnswerFileDialog(path("notes.jpg"), &seen);
    WhenOpens<QMessageBox>([&](QMessageBox* box) {
        message = box->text(), message_title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    EXPECT_EQ(seen.title, pick({"选择自己喜欢的图片~", "Choose a picture you like"}));
    const char* patterns[] = {
        "*.jpg *.jpeg *.gif *.bmp *.png *.webp *.heic *.heif *.avif *.ico "
        "*.cur *.pcx *.marevisk",
        "*.jpg",
        "*.jpeg",
        "*.gif",
        "*.bmp",
        "*.png",
        "*.webp",
        "*.heic *.heif *.avif",
        "*.marevisk",
        "*"};
    const Words names[] = {
        {"所有支持的图片", "All supported pictures"},
        {"JPG图片", "JPG pictures"},
        {"JPEG图片", "JPEG pictures"},
        {"GIF图片", "GIF pictures"},
        {"BMP位图", "BMP bitmaps"},
        {"PNG图片", "PNG pictures"},
        {"WebP图片", "WebP pictures"},
        {"HEIC/AVIF图片", "HEIC/AVIF pictures"},
        {"举牌图工程", "Placard project"},
        {"所有文件", "All files"},
    };
    QStringList expected;
    // Each filter reads as "name (patterns)", ten of them in order, from all supported pictures to
    // all files.
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("%1 (%2)").arg(pick(names[i]), QString::fromUtf8(patterns[i]));
    EXPECT_EQ(seen.filters, expected);
    EXPECT_EQ(message,
              pick({"无法使用图片“notes.jpg”：\n不是可识别的图片（支持 JPEG、PNG、GIF、BMP、"
                    "WebP、HEIC、AVIF、图标、光标和 PCX）",
                    "Cannot use the picture “notes.jpg”:\nNot a picture this program "
                    "knows (JPEG, PNG, GIF, BMP, WebP, HEIC, AVIF, icons, cursors and "
                    "PCX are supported)"}));
    EXPECT_EQ(message_title, pick({"信息：", "Information"}));
}

TEST_P(LanguageTest, TheSaveDialogAndItsQuestionsSpeakTheLanguage) {
    write("sign.jpg", "old");
    FileDialogSeen seen;
    QString question, question_title;
    // The answer has no extension, yet the question names sign.jpg, so .jpg is added before the
    // existence check. Answering No leaves the old file unchanged.
    AnswerFileDialog(path("sign"), &seen);
    WhenOpens<QMessageBox>([&](QMessageBox* box) {
        question = box->text(), question_title = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    EXPECT_EQ(seen.title, pick({"保存举牌图", "Save placard"}));
    EXPECT_EQ(question, pick({"“sign.jpg”已存在。\n要替换它吗？",
                              "“sign.jpg” already exists.\nDo you want to replace it?"}));
    EXPECT_EQ(question_title, pick({"保存举牌图", "Save placard"}));
    EXPECT_EQ(read("sign.jpg"), "old");

    QString refusal;
    // The missing folder makes the save fail. Only the start of the message is checked, since the
    // rest comes from the system.
    AnswerFileDialog(path("missing/sign"));
    AnswerMessageBox(QMessageBox::Ok, &refusal);
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    const QString start =
        pick({"无法保存“%1”：\n", "Cannot save “%1”:\n"}).arg(path("missing/sign.jpg"));
    EXPECT_TRUE(refusal.startsWith(start)) << refusal.toStdString();
}

TEST_P(LanguageTest, TheCloseQuestionSpeaksTheLanguage) {
    // Typing marks the work as unsaved, so Esc in the edit box asks before closing. Esc in the
    // question cancels it, and the window stays open.
    Type(&control("编辑框5"), "x");  // work not yet saved
    QString title, text, default_button;
    QStringList buttons;
    WhenOpens<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle(), text = box->text();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        default_button = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QWidget& box = control("编辑框5");
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(window_->widget()->isVisible());
    EXPECT_EQ(title, pick({"信息：", "Information"}));
    EXPECT_EQ(text, pick({"举牌图还没有保存为工程，要保存吗？",
                          "The placard has not been saved as a project. Save it?"}));
    // The buttons stand in the order of the platform; their words are what count.
    buttons.sort();
    QStringList expected{pick({"保存(&S)", "&Save"}), pick({"不保存(&N)", "Do&n't save"}),
                         pick({"取消", "Cancel"})};
    expected.sort();
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(default_button, pick({"保存(&S)", "&Save"}));
}

// The toolkit's own dialogs speak the window's language too: the picture dialog's buttons and
// the colour dialog's.
TEST_P(LanguageTest, TheToolkitsOwnDialogsSpeakTheLanguage) {
    QString cancel, open_button;
    WhenOpens<QFileDialog>([&](QFileDialog* dialog) {
        // Only a non-native file dialog has a button box to find. The ASSERT_NE leaves just this
        // handler.
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        cancel = box->button(QDialogButtonBox::Cancel)->text();
        open_button = box->button(QDialogButtonBox::Open)->text();
        dialog->reject();
    });
    QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    // Without the mnemonic: "&Open", "打开(&O)".
    const auto plain = [](QString text) {
        // Removes a bracketed mnemonic such as "(&O)" and then any other ampersand, so "&Open" and
        // "打开(&O)" become plain words.
        return text.remove(QRegularExpression(QStringLiteral("\\(&\\w\\)"))).remove('&');
    };
    EXPECT_EQ(plain(cancel), pick({"取消", "Cancel"}));
    EXPECT_EQ(plain(open_button), pick({"打开", "Open"}));
}

// Two English locales, then zh_CN, C and de_DE, all three of which must show the Chinese texts.
INSTANTIATE_TEST_SUITE_P(Locales, LanguageTest,
                         ::testing::Values(Language{"en_US", true}, Language{"en_GB", true},
                                           Language{"zh_CN", false}, Language{"C", false},
                                           Language{"de_DE", false}),
                         [](const auto& info) { return std::string(info.param.locale); });

}  // namespace
}  // namespace marevisk::testing
