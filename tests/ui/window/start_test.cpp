/*
 * Checks the main window as it first appears and as a person starts to use it, mostly through the
 * shared WindowTest fixture. The areas covered are the preview's pixels against an independently
 * decoded base photograph, where each control sits and whether it shows, the title boxes' byte
 * limits, how the add buttons shift the layout, colour choice through the pop-up menu and dialog,
 * keyboard focus, Esc and Enter, and the fatal errors a bad binding raises. Tests drive the window
 * with QTest clicks and keys and the fixture's Type, then read controls back by their form names.
 * Any handler for a menu or box must be registered before the click that opens it. The last two
 * tests build their own window or run the whole program.
 */
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "app/run_program.h"
#include "codecs/image_sink.h"
#include "codecs/jpeg_decoder.h"
#include "tests/window_fixture.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"
#include "ui/window/usage_instructions.h"

namespace marevisk::testing {
namespace {

using StartTest = WindowTest;

// Decodes the embedded base photograph with the program's own JPEG decoder, so the preview is
// compared against pixels made without the window. A failed open or decode is recorded as a test
// failure, but the function still returns whatever the sink holds.
Image BasePhoto() {
    QFile f(":/marevisk/base_photo.jpg");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ImageSink sink;
    ErrorCode reason = ErrorCode::kNone;
    EXPECT_TRUE(DecodeJpeg(std::string_view(bytes.constData(), bytes.size()), sink, reason));
    return sink.image;
}

TEST_F(StartTest, PreviewShowsThePhotographAtItsNaturalSizeInTheMiddle) {
    const Image photo = BasePhoto();
    ASSERT_EQ(photo.width, 283);
    ASSERT_EQ(photo.height, 410);
    // The colour the canvas paints outside the photograph.
    const Argb face = preview().backgroundColour();
    // The photo lies at (2, 3); two columns left, three right, three rows above and below show
    // the button face.
    for (auto [x, y, px, py] : {std::array{2, 3, 0, 0}, {284, 412, 282, 409}, {150, 200, 148, 197}})
        EXPECT_EQ(previewPixel(x, y), photo.at(px, py)) << x << "," << y;
    // With the photo at (2, 3) and 283 x 410, its last column is 284 and its last row 412. So x 1
    // and 285, y 2 and 413 are the first face pixels on each side, and 287 and 415 are the
    // preview's last column and row.
    for (auto [x, y] : {std::pair{1, 200}, {285, 200}, {287, 10}, {100, 2}, {100, 413}, {100, 415}})
        EXPECT_EQ(previewPixel(x, y), face) << x << "," << y;
}

// As the program starts: the photograph decoded on a helper thread while the toolkit sets up.
// The window is the same.
TEST_F(StartTest, APhotographDecodedAheadShowsTheSame) {
    // Captured from the fixture's window before it is destroyed, so the rebuilt window is compared
    // against these values.
    const Image shown = preview().image();
    const std::string twin = *placard().picture->sharp;
    const std::optional<Quad> sheet = placard().sheet;
    window_.reset();
    // Decodes the pictures ahead of BuildMainWindow, the order the program's start uses, instead
    // of letting the window decode them itself.
    PrepareWindowPictures(MainWindowDefinition());
    window_ = BuildMainWindow();
    window_->show();
    QApplication::processEvents();
    EXPECT_EQ(preview().image().pixels, shown.pixels);
    ASSERT_TRUE(placard().picture->sharp);
    EXPECT_EQ(*placard().picture->sharp, twin);
    EXPECT_EQ(placard().sheet, sheet);
    // The same place, (2, 3) at the photograph's own 283 x 410, that the fixture's window gives
    // it.
    EXPECT_EQ(placard().picture->place, (Rect{2, 3, 283, 410}));
}

// The window goes to the screen before its controls are made; the first paint still puts every
// control the form shows on the screen, and no other.
TEST_F(StartTest, TheFirstPaintShowsEveryControl) {
    window_.reset();
    // ShowMainWindow puts the window on screen before its controls exist, unlike BuildMainWindow
    // followed by show.
    window_ = ShowMainWindow();
    QApplication::processEvents();  // the first paint
    for (const ControlDef& def : MainWindowControls()) {
        // Definitions whose object is not a widget are skipped, since they have no visibility to
        // check.
        if (auto* w = qobject_cast<QWidget*>(window_->find(def.name))) {
            EXPECT_EQ(w->isVisible(), def.visible) << def.name;
        }
    }
    // The screen's copy comes from the first paint; the widget's grab draws everything now. A
    // control left out of the first paint makes the two images differ.
    const QImage on_screen = QGuiApplication::primaryScreen()
                                 ->grabWindow(win()->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window_->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(on_screen.size(), drawn.size());
    EXPECT_EQ(on_screen, drawn);
}

// The caption's icon is the program's icon as the toolkit's own reader makes it, at every size.
TEST_F(StartTest, TheWindowShowsTheProgramsIcon) {
    // The reference is the same resource loaded by QIcon's own reader; the window's icon must
    // offer the same sizes and identical pixels at each.
    const QIcon read_by_toolkit(":/marevisk/icon.png");
    ASSERT_FALSE(read_by_toolkit.isNull());
    const QIcon icon = window_->widget()->windowIcon();
    EXPECT_EQ(icon.availableSizes(), read_by_toolkit.availableSizes());
    // Covers sizes from 128 down to 16.
    for (int side : {128, 64, 48, 32, 16})
        EXPECT_EQ(icon.pixmap(side).toImage(), read_by_toolkit.pixmap(side).toImage()) << side;
}

// The controls ask for the installed face the form's face stands for; they look exactly as if
// they asked for the form's face by name and left the toolkit to substitute it.
TEST_F(StartTest, ControlsLookAsWithTheFormsFaceNames) {
    // Chinese and Latin letters go into two boxes, so glyphs from more than one face appear in the
    // reference grab.
    Type(QApplication::focusWidget(), "举牌 Ab");
    Type(&control("编辑框4"), "标题gy");
    QApplication::processEvents();
    const QImage resolved = window_->widget()->grab().toImage();

    const QStringList form_faces = {"Comic Sans MS", "宋体", "微软雅黑"};
    // Gives the font back with its family set to the form face whose substitute is the family now
    // in use. It returns nothing when the family already is a form face or no form face maps to
    // it.
    auto by_form_name = [&](QFont f) {
        for (const QString& face : form_faces)
            if (face != f.family() && QFont::substitute(face) == f.family()) {
                f.setFamily(face);
                return std::optional<QFont>(f);
            }
        return std::optional<QFont>();
    };
    int renamed = 0;
    for (QWidget* w : window_->widget()->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<TransparentLabel*>(w)) {
            if (auto f = by_form_name(label->labelFont())) label->setLabelFont(*f), ++renamed;
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w)) {
            // Only widgets with an explicitly set font are renamed; the rest inherit their font
            // and follow their parent.
            if (w->testAttribute(Qt::WA_SetFont))
                if (auto f = by_form_name(w->font())) w->setFont(*f), ++renamed;
        }
    }
    // With no substitution in effect nothing changes, and the comparison would prove nothing.
    if (renamed == 0) GTEST_SKIP() << "the form's faces are installed under their own names";
    QApplication::processEvents();
    EXPECT_EQ(window_->widget()->grab().toImage(), resolved) << renamed << " controls renamed";
}

// Title rows 4 and 5, with their labels, boxes, colour choosers and buttons, start hidden; only
// rows 1 to 3 show.
TEST_F(StartTest, ThreeTitlesShownRowsFourAndFiveHiddenFocusInTitleOne) {
    const char* shown[] = {"透明标签7", "透明标签1", "透明标签2", "编辑框5", "编辑框4", "编辑框1"};
    const char* hidden[] = {"透明标签8", "透明标签9",  "透明标签10", "编辑框2",     "颜色选择器4",
                            "超级按钮4", "透明标签11", "编辑框3",    "颜色选择器5", "超级按钮5"};
    for (const char* n : shown) EXPECT_TRUE(control(n).isVisible()) << n;
    for (const char* n : hidden) EXPECT_FALSE(control(n).isVisible()) << n;
    EXPECT_EQ(control<TransparentLabel>("透明标签7").text(), "自定义标题1");
    EXPECT_EQ(control<TransparentLabel>("透明标签1").text(), "自定义标题2");
    EXPECT_EQ(control<TransparentLabel>("透明标签2").text(), "自定义标题3");
    EXPECT_EQ(QApplication::focusWidget(), &control("编辑框5"));
}

// Where each control shows in the window's client area, and its size.
struct Placed {
    const char* name;
    // Window coordinates, taken by mapping the control's origin to the window, so controls nested
    // in group boxes or the preview are comparable.
    QRect in_window;
};

TEST_F(StartTest, ControlsShowWhereTheFormPutsThem) {
    // clang-format off
    const Placed placed[] = {
        {"分组框2", {4, 9, 308, 447}},
        {"画板1", {15, 25, 288, 416}},
        {"透明标签7", {32, 225, 238, 48}},
        {"透明标签1", {31, 265, 239, 48}},
        {"透明标签2", {31, 305, 245, 48}},
        {"透明标签8", {32, 343, 238, 48}},
        {"透明标签9", {33, 383, 238, 48}},
        {"分组框1", {320, 9, 408, 447}},
        {"透明标签5", {329, 37, 79, 16}},
        {"编辑框5", {408, 35, 240, 21}},
        {"颜色选择器1", {652, 35, 32, 21}},
        {"超级按钮1", {688, 33, 32, 24}},
        {"透明标签4", {328, 69, 80, 16}},
        {"编辑框4", {408, 67, 240, 21}},
        {"颜色选择器2", {652, 67, 32, 21}},
        {"超级按钮2", {688, 65, 32, 24}},
        {"透明标签3", {328, 102, 80, 16}},
        {"编辑框1", {408, 99, 240, 21}},
        {"颜色选择器3", {653, 99, 32, 21}},
        {"超级按钮3", {690, 98, 32, 24}},
        {"按钮2", {331, 128, 192, 24}},
        {"按钮4", {528, 128, 192, 24}},
        {"透明标签10", {328, 133, 80, 16}},
        {"编辑框2", {408, 130, 240, 21}},
        {"颜色选择器4", {653, 130, 32, 21}},
        {"超级按钮4", {690, 129, 32, 24}},
        {"透明标签6", {328, 163, 80, 16}},
        {"按钮1", {408, 160, 312, 22}},
        {"透明标签11", {328, 165, 80, 16}},
        {"编辑框3", {408, 162, 240, 21}},
        {"颜色选择器5", {653, 162, 32, 21}},
        {"超级按钮5", {690, 161, 32, 24}},
        {"分组框3", {328, 256, 392, 88}},
        {"编辑框6", {336, 275, 216, 24}},
        {"按钮5", {559, 275, 153, 24}},
        {"画板2", {336, 305, 376, 23}},
        {"按钮3", {328, 356, 392, 36}},
        {"按钮6", {328, 409, 392, 36}},
    };
    // clang-format on
    for (const Placed& p : placed) {
        QWidget& w = control(p.name);
        EXPECT_EQ(QRect(w.mapTo(window_->widget(), QPoint(0, 0)), w.size()), p.in_window) << p.name;
    }
    // What shows there: the preview's pixels at its place, the text canvas's black frame.
    const QImage shot = window_->widget()->grab().toImage();
    // The preview sits at (15, 25), so canvas pixel (150, 200) appears at window pixel (165, 225).
    EXPECT_EQ(shot.pixel(15 + 150, 25 + 200) & 0xffffffu, previewPixel(150, 200).value & 0xffffffu);
    // The text canvas is 376 x 23 at (336, 305), so (336, 305) and (711, 327) are its first and
    // last pixels, both on its black frame.
    EXPECT_EQ(shot.pixel(336, 305) & 0xffffffu, 0u);
    EXPECT_EQ(shot.pixel(336 + 375, 305 + 22) & 0xffffffu, 0u);
    // The preview's client area is 288 x 416 at (15, 25) of the window.
    EXPECT_EQ(preview().mapTo(window_->widget(), QPoint(0, 0)), QPoint(15, 25));
    EXPECT_EQ(window_->widget()->size(), QSize(732, 465));
    // The window is resizable in both directions around its form size.
    EXPECT_LT(window_->widget()->minimumSize().width(), 732) << "it may be made smaller";
    EXPECT_GT(window_->widget()->maximumSize().width(), 732) << "and larger";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A one-pixel tolerance allows for rounding when centring.
    const QPoint off = window_->widget()->frameGeometry().center() - screen.center();
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
    EXPECT_TRUE(
        window_->widget()->windowTitle().startsWith("Marevisk v2  【Brennvik】提供 客服QQ："));
}

TEST_F(StartTest, TypingIntoTitleOneChangesTheTitleAtOnce) {
    Type(QApplication::focusWidget(), "A");
    EXPECT_EQ(control<TransparentLabel>("透明标签7").text(), "A");
    Type(&control("编辑框4"), "举牌");
    EXPECT_EQ(control<TransparentLabel>("透明标签1").text(), "举牌");
    // Two backspaces remove both characters, and the label follows to empty rather than keeping
    // stale text.
    QTest::keyClick(&control("编辑框4"), Qt::Key_Backspace);
    QTest::keyClick(&control("编辑框4"), Qt::Key_Backspace);
    EXPECT_EQ(control<TransparentLabel>("透明标签1").text(), "");
}

// Each Chinese character counts two bytes, so 30 of them make the 60-byte limit and a 31st would
// make 62.
TEST_F(StartTest, TitleBoxesTakeSixtyBytesOfChineseCodePage) {
    const QString thirty = QString("测").repeated(30);
    for (const char* name : {"编辑框4", "编辑框1", "编辑框2", "编辑框3"}) {
        auto& edit = control<QLineEdit>(name);
        // Boxes 2 and 3 start hidden and are shown so they can take keystrokes.
        edit.setVisible(true);
        Type(&edit, thirty);
        EXPECT_EQ(edit.text(), thirty) << name;
        Type(&edit, "字");
        EXPECT_EQ(edit.text(), thirty) << name << ": a 31st character is refused";
    }
    // ASCII counts one byte: 58 bytes of Chinese plus two letters fit, a third letter does not.
    auto& edit = control<QLineEdit>("编辑框1");
    edit.clear();
    // 29 x 2 + 2 = 60 bytes exactly; "c" would make 61.
    Type(&edit, QString("测").repeated(29) + "ab");
    Type(&edit, "c");
    EXPECT_EQ(edit.text(), QString("测").repeated(29) + "ab");
    // Title 1 has no limit of its own.
    auto& free = control<QLineEdit>("编辑框5");
    // 200 characters would be 400 bytes, far past the other boxes' limit.
    Type(&free, QString("测").repeated(200));
    EXPECT_EQ(free.text().size(), 200);
    EXPECT_EQ(control<TransparentLabel>("透明标签7").text().size(), 200);
}

// Expected tops are in parent coordinates (y()), not window coordinates. Button rows 按钮2/按钮4, 按钮1
// and caption 透明标签6 are given separately; the flags say whether rows 4 and 5 show.
struct LayoutCase {
    const char* name;
    std::vector<const char*> clicks;
    int buttons_top, picture_button_top, picture_caption_top;
    bool title4, title5;
};

// Names the case in test logs instead of printing its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class LayoutTest : public WindowTest, public ::testing::WithParamInterface<LayoutCase> {};

// Parent coordinates here. For example, 分组框1 sits at window y 9, so 按钮2's start top of 119 is
// window y 128, and 分组框3 at 247 is window y 256.
TEST_P(LayoutTest, AddButtonsRevealRowsAndMoveTheRest) {
    const LayoutCase& c = GetParam();
    for (const char* b : c.clicks) QTest::mouseClick(&control(b), Qt::LeftButton);
    EXPECT_EQ(control("按钮2").y(), c.buttons_top);
    EXPECT_EQ(control("按钮4").y(), c.buttons_top);
    EXPECT_EQ(control("按钮1").y(), c.picture_button_top);
    EXPECT_EQ(control("透明标签6").y(), c.picture_caption_top);
    for (const char* n : {"透明标签8", "透明标签10", "编辑框2", "颜色选择器4", "超级按钮4"})
        EXPECT_EQ(control(n).isVisible(), c.title4) << n;
    for (const char* n : {"透明标签9", "透明标签11", "编辑框3", "颜色选择器5", "超级按钮5"})
        EXPECT_EQ(control(n).isVisible(), c.title5) << n;
    // Nothing else moves; hidden titles come back at their form places.
    EXPECT_EQ(control("分组框3").y(), 247);
    EXPECT_EQ(control("按钮3").y(), 347);
    EXPECT_EQ(control("按钮6").y(), 400);
    // The hidden title labels are children of the preview at (15, 25): (17, 318) is window (32,
    // 343).
    EXPECT_EQ(control("透明标签8").pos(), QPoint(17, 318));
    EXPECT_EQ(control("透明标签9").pos(), QPoint(18, 358));
    // The picture button is never covered by a title row.
    if (c.title5) {
        EXPECT_GE(control("按钮1").y(), control("编辑框3").geometry().bottom());
    }
}

// Each click of 按钮2 reveals only row 4, while 按钮4 reveals both rows. Either way the buttons move
// from 119 to 183, and repeated clicks move nothing further.
INSTANTIATE_TEST_SUITE_P(
    Orders, LayoutTest,
    ::testing::Values(
        LayoutCase{"start", {}, 119, 151, 154, false, false},
        LayoutCase{"one", {"按钮2"}, 183, 212, 215, true, false},
        LayoutCase{"two", {"按钮4"}, 183, 212, 215, true, true},
        LayoutCase{"one_then_two", {"按钮2", "按钮4"}, 183, 212, 215, true, true},
        LayoutCase{"two_then_one", {"按钮4", "按钮2"}, 183, 212, 215, true, true},
        LayoutCase{"twice", {"按钮2", "按钮2", "按钮4", "按钮4"}, 183, 212, 215, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartTest, ATitleChangeWipesDrawnPixelsUnderItsLabelOnly) {
    // Colour values are 0xBBGGRR, so 0x00ff00 is green in either order.
    drawLine(0, 260, 287, 260, Colour(0x00ff00));  // crosses title 2 (16..254, 240..287) and beyond
    const Argb green = ArgbFromColour(Colour(0x00ff00));
    ASSERT_EQ(previewPixel(100, 260), green);
    // One typed letter is enough to redraw title 2.
    Type(&control("编辑框4"), "x");
    EXPECT_NE(previewPixel(100, 260), green) << "inside the label: background again";
    EXPECT_NE(previewPixel(16, 260), green);
    EXPECT_EQ(previewPixel(15, 260), green) << "left of the label: kept";
    EXPECT_EQ(previewPixel(270, 260), green) << "right of the label: kept";
}

TEST_F(StartTest, RepaintsAndMinimisingKeepDrawings) {
    Canvas& canvas = preview();
    drawLine(0, 100, 287, 100, Colour(0x0000ff));
    window_->widget()->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->widget()->isMinimized(); }, 10000));
    window_->widget()->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->widget()->isMinimized(); }, 10000));
    canvas.repaint();
    const QImage shown = canvas.grab().toImage();
    // Colour(0x0000ff) is 0xBBGGRR red, which the grab reads as QRgb 0xff0000.
    EXPECT_EQ(shown.pixel(50, 100) & 0xffffff, 0xff0000u);
    EXPECT_EQ(previewPixel(50, 100), ArgbFromColour(Colour(0x0000ff)));
}

TEST_F(StartTest, ChoosingAColourRecolours) {
    // Triggers the menu entry by its text, then closes the menu so the click returns.
    WhenModalOpens([](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == "红色") {
                a->trigger();
                menu->close();
                return;
            }
    });
    QTest::mouseClick(&control("颜色选择器2"), Qt::LeftButton);
    // Red in the 0xBBGGRR form.
    EXPECT_EQ(control<TransparentLabel>("透明标签1").textColour(), Colour(0x0000ff));
}

TEST_F(StartTest, TheFullColourDialogIsOneStepAway) {
    // The menu's last entry opens the full colour dialog.
    WhenOpens<QMenu>([](QMenu* menu) { menu->actions().last()->trigger(); });
    WhenOpens<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    QTest::mouseClick(&control("颜色选择器3"), Qt::LeftButton);
    // QColor(10, 20, 30) becomes 0x1e140a: blue 30 = 0x1e high, red 10 = 0x0a low.
    EXPECT_EQ(control<TransparentLabel>("透明标签2").textColour(), Colour(0x1e140a));
}

TEST_F(StartTest, PastingPastTheLimitIsRefused) {
    auto& edit = control<QLineEdit>("编辑框4");
    Type(&edit, "举牌");
    QApplication::clipboard()->setText(QString("测").repeated(29));
    edit.setFocus();
    // Moves the cursor to the end without selecting, so the paste appends.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // The existing 4 bytes plus 58 make 62, over 60; the whole paste is refused rather than cut
    // short.
    EXPECT_EQ(edit.text(), "举牌") << "31 characters would not fit";
    QApplication::clipboard()->setText(QString("测").repeated(28));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // 4 + 28 x 2 = 60 bytes fits exactly.
    EXPECT_EQ(edit.text(), "举牌" + QString("测").repeated(28));
}

TEST_F(StartTest, ATurnedFontDrawsTheTitleTurned) {
    auto& label = control<TransparentLabel>("透明标签7");
    LogFont lf;
    lf.height = -16;
    lf.weight = 700;
    lf.face_name = "Comic Sans MS";
    // Sets title 1's font, shown by 透明标签7, upright first as the reference, so the second call
    // differs only in escapement and orientation.
    edit([&](Placard p) { return SetTitleFont(std::move(p), 1, lf, layout()); });
    const QImage upright = label.grab().toImage();
    lf.escapement = lf.orientation = 900;
    edit([&](Placard p) { return SetTitleFont(std::move(p), 1, lf, layout()); });
    EXPECT_EQ(label.escapement(), 900);
    EXPECT_NE(label.grab().toImage(), upright);
}

TEST_F(StartTest, UsageButtonShowsTheUsageText) {
    const QString expected = QString::fromUtf8(
        "使用说明：\r\n\r\n打开软件，输入自定义标题名称。\r\n可以选择本地的图片作为背景。\r\n"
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
        "做好图片，点击保存举牌图即可!\r\n"
        "不会使用可以到群里提问，群号：");
    // The text goes on past the expected part.
    EXPECT_TRUE(UsageText().startsWith(expected));
    // All 13 line breaks lie in the expected part, so the rest is a single line.
    EXPECT_EQ(UsageText().count("\r\n"), 13);
    // Two rounds show that the button opens the same box again after the first is dismissed.
    for (int round = 0; round < 2; ++round) {
        QString title, text;
        int buttons = 0;
        WhenModalOpens([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle(), text = box->text(), buttons = int(box->buttons().size());
            box->accept();
        });
        QTest::mouseClick(&control("按钮6"), Qt::LeftButton);
        EXPECT_EQ(title, "信息：");
        EXPECT_EQ(text, UsageText());
        EXPECT_EQ(buttons, 1);
    }
}

TEST_F(StartTest, TabVisitsTheTabStopsInOrder) {
    QWidget* first = QApplication::focusWidget();
    ASSERT_EQ(first, &control("编辑框5"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &control("颜色选择器1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &control("超级按钮1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &control("颜色选择器1"));
}

TEST_F(StartTest, EscClosesTheWindowFromAnyControl) {
    for (const char* name : {"编辑框5", "颜色选择器1", "超级按钮1", "按钮2", "编辑框6", "按钮6"}) {
        // The previous round's Esc hid the window, so it is shown again first.
        window_->widget()->show();
        QWidget& w = control(name);
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(window_->widget()->isVisible()) << name;
    }
}

TEST_F(StartTest, EnterDoesNothing) {
    QTest::keyClick(&control("编辑框5"), Qt::Key_Return);
    control("按钮6").setFocus();
    // A focused button would otherwise answer Return by opening the usage box.
    QTest::keyClick(&control("按钮6"), Qt::Key_Return);  // no message box opens
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window_->widget()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &control("按钮6"));
}

// A binding the control cannot raise stops the program while the window is built, before it
// could leave a control silently dead.
TEST(WindowDeathTest, ABindingTheControlCannotRaiseIsAFatalError) {
    // The threadsafe style runs each exit check in a freshly started copy of the test program
    // rather than a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ControlDef controls[] = {
        {ControlKind::Button, "go", nullptr, 0, 0, 40, 20, true, true, "Go"},
        {ControlKind::Timer, "tick", nullptr, 0, 0, 0, 0, true, false, ""},
    };
    const WindowDefinition definition{"t", 100, 100, "", controls, nullptr};
    // Each binding names an event its control's kind can raise, so building the window succeeds
    // silently.
    const Binding fine[] = {{"go", Event::Clicked, [](const EventArgs&) {}},
                            {"tick", Event::Tick, [](const EventArgs&) {}}};
    { const Window built(definition, fine); }  // builds and binds without a word
    // A button cannot raise TextChanged; building the window exits with status 1 and this message.
    const Binding wrong_kind[] = {{"go", Event::TextChanged, [](const EventArgs&) {}}};
    EXPECT_EXIT(const Window built(definition, wrong_kind), ::testing::ExitedWithCode(1),
                "fatal error: the control go cannot raise the event TextChanged");
    // A binding to a name no control has also exits with status 1.
    const Binding missing[] = {{"gone", Event::Clicked, [](const EventArgs&) {}}};
    EXPECT_EXIT(const Window built(definition, missing), ::testing::ExitedWithCode(1),
                "fatal error: the window has no control gone");
}

TEST(RunProgramTest, EscFromTheTestEditBoxEndsTheProgramWithStatusZero) {
    bool focused_first = false;
    // Fires inside RunProgram's event loop once the window is up: it records whether the first
    // focus went to 编辑框5, then presses Esc in 编辑框6.
    QTimer::singleShot(50, [&] {
        focused_first = TheWindow().widget()->focusWidget() == &Control<QWidget>("编辑框5");
        QWidget& edit = Control<QWidget>("编辑框6");
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_Escape);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(focused_first);
    // The program's globals are released by the time RunProgram returns.
    EXPECT_EQ(StrokePointList, nullptr) << "released at the end";
    EXPECT_EQ(SourceBitmap, nullptr);
    EXPECT_FALSE(HasWindow());
}

}  // namespace
}  // namespace marevisk::testing
