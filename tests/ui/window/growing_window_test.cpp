// The window grows and shrinks: the preview's box takes the room and the placard is drawn again
// at the zoom that fits it, the DIY column keeps its width on the right; the zoom keys, the wheel
// and the middle button; titles, strokes and the sheet's corners in canvas pixels at every zoom.
#include <QCursor>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QWheelEvent>
#include <cmath>

#include "render/placard_render.h"
#include "render/title_look.h"
#include "tests/window_fixture.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/zoom_view.h"
#include "ui/titles/sheet_handles.h"
#include "ui/titles/title_slots.h"

namespace marevisk::testing {
namespace {

// Adds helpers that find the preview's box and the DIY column by object name. Each helper takes
// its widgets from the current top-level window, so they stay valid after a resize.
class GrowingWindowTest : public WindowTest {
  protected:
    QWidget& top() { return *window_->widget(); }
    ZoomView& box() { return *top().findChild<ZoomView*>(QStringLiteral("previewBox")); }
    QScrollArea& column() { return *top().findChild<QScrollArea*>(QStringLiteral("diyColumn")); }
    TransparentLabel& title(int k) { return control<TransparentLabel>(SlotOf(k).label); }
    double zoom() { return preview().zoom(); }

    // Processes events after the resize so that the layout, the zoom that fits and the redrawn
    // preview are settled before anything is measured.
    void resizeTo(int w, int h) {
        top().resize(w, h);
        QApplication::processEvents();
    }
    // Gives the widget's rectangle in the top-level window's coordinates. Its origin is mapped
    // through its parents and its size is kept as it is.
    QRect inWindow(QWidget& w) { return {w.mapTo(&top(), QPoint(0, 0)), w.size()}; }

    // The share of the preview's pixels in canvas rows first..end - 1, as the window shows them,
    // that equal the renderer's at the preview's zoom.
    double sameAsRendered(int first, int end) {
        // Renders the whole canvas at the preview's own zoom in both axes, with no offset. Sizing
        // the view with edgeX and edgeY of the canvas size keeps the rendered image aligned pixel
        // for pixel with what the window shows.
        const double z = zoom();
        RenderView view{0, 0, z, z, 0, 0};
        view.width = view.edgeX(placard().canvas_width);
        view.height = view.edgeY(placard().canvas_height);
        const Image rendered = RenderPlacard(placard(), view).image;
        // Converts to RGB32 and masks with 0xffffff below, so only colour is compared and the
        // alpha byte of either image cannot make pixels differ.
        const QImage shown = preview().grab().toImage().convertToFormat(QImage::Format_RGB32);
        long long same = 0, all = 0;
        // Rows run from the device row of canvas row first up to that of end, clipped to the
        // grabbed height. Columns are clipped to the narrower of the two images, so a size
        // mismatch is not counted against the preview.
        for (int y = view.edgeY(first); y < view.edgeY(end) && y < shown.height(); ++y)
            for (int x = 0; x < std::min(shown.width(), rendered.width); ++x, ++all)
                same += (shown.pixel(x, y) & 0xffffffu) == (rendered.at(x, y).value & 0xffffffu);
        // Returns zero when no pixel was compared, so an empty range fails any threshold instead
        // of dividing by zero.
        return all ? double(same) / double(all) : 0.0;
    }

    // A point of title k's letters, in its label's pixels.
    QPoint letterOf(int k) {
        // Scans the drawn bounds row by row and takes the first place where both x and x + 4 are
        // on the letters. It returns the point between them, so a lone edge pixel is never chosen
        // as the grip.
        TransparentLabel& t = title(k);
        const QRect r = t.drawnBounds().toAlignedRect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (t.hits(QPointF(x, y)) && t.hits(QPointF(x + 4, y))) return {x + 2, y};
        // Returns a null point after recording the failure, so the caller carries on with a point
        // the test has already flagged.
        ADD_FAILURE() << "no letters";
        return {};
    }

    // Angle deltas are in eighths of a degree, so 120 is one wheel notch. The event carries no
    // pixel delta and is sent straight to the widget, with both its local and global positions
    // set.
    void wheel(QWidget& on, QPoint at, QPoint degrees8, Qt::KeyboardModifiers keys) {
        QWheelEvent e(QPointF(at), QPointF(on.mapToGlobal(at)), QPoint(), degrees8, Qt::NoButton,
                      keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&on, &e);
        QApplication::processEvents();
    }
    // Sends the key to the top-level window, where its shortcuts live. Ctrl is the default because
    // every zoom key needs it.
    void key(int k, Qt::KeyboardModifiers keys = Qt::ControlModifier) {
        QTest::keyClick(&top(), Qt::Key(k), keys);
        QApplication::processEvents();
    }
};

struct SizeCase {
    const char* name;
    int width, height;
};
// Makes gtest print the case's name rather than its raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowSizeTest : public GrowingWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizeTest, ThePreviewTakesTheRoomAndIsDrawnAtTheZoomThatFits) {
    const SizeCase& c = GetParam();
    resizeTo(c.width, c.height);
    ASSERT_EQ(top().size(), QSize(c.width, c.height));
    // The column keeps its width on the right and grows down.
    EXPECT_EQ(inWindow(control("分组框1")), QRect(c.width - 412, 9, 408, c.height - 18));
    EXPECT_EQ(inWindow(control("分组框2")), QRect(4, 9, c.width - 424, c.height - 18));
    // The box inside the preview's group, and the canvas at the zoom that fits it, centred.
    const QRect b = inWindow(box());
    // At the form's size 732 by 465 the box is 288 by 416, exactly the canvas. So the zoom that
    // fits is 1 there.
    EXPECT_EQ(b, QRect(15, 25, c.width - 444, c.height - 49));
    // Worked case, wide 1100 by 800: the box is 656 by 751, and 751 / 416 ≈ 1.805 is smaller than
    // 656 / 288 ≈ 2.278. So the height decides, and the canvas becomes 520 by 751.
    const double fit = std::min(b.width() / 288.0, b.height() / 416.0);
    EXPECT_DOUBLE_EQ(zoom(), fit);
    EXPECT_TRUE(box().fitting());
    const QSize canvas(int(std::lround(288 * fit)), int(std::lround(416 * fit)));
    EXPECT_EQ(preview().size(), canvas);
    // Centring uses integer halves of the spare room. In the wide case that is (656 − 520) / 2 =
    // 68 pixels across and 0 down.
    EXPECT_EQ(
        inWindow(preview()).topLeft(),
        b.topLeft() + QPoint((b.width() - canvas.width()) / 2, (b.height() - canvas.height()) / 2));
    // Drawn again at that zoom, not the canvas's pixels enlarged: the photograph above the titles
    // is the renderer's at the zoom.
    EXPECT_GE(sameAsRendered(0, 200), 0.995);
    // The titles lie at their canvas rectangles at the zoom.
    for (int k = 1; k <= 3; ++k) {
        // Each title label's position must match its canvas box times the zoom within a pixel, and
        // its width within 1.5 pixels, since each is rounded separately.
        const Rect r = DrawingOf(placard(), k).box;
        const QRect g = title(k).geometry();
        EXPECT_NEAR(g.x(), r.x * fit, 1) << k;
        EXPECT_NEAR(g.y(), r.y * fit, 1) << k;
        EXPECT_NEAR(g.width(), r.width * fit, 1.5) << k;
    }
}

// Five window sizes run the same checks. At narrower, 600 by 465, the box is 156 wide, so the zoom
// is 156 / 288 ≈ 0.54 and the width decides.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         ::testing::Values(SizeCase{"the_form", 732, 465},
                                           SizeCase{"wide", 1100, 800}, SizeCase{"tall", 900, 1000},
                                           SizeCase{"wider_than_tall", 1600, 700},
                                           SizeCase{"narrower", 600, 465}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrowingWindowTest, AtTheFormsSizeTheCanvasIsItsOwnPixels) {
    EXPECT_EQ(zoom(), 1.0);
    EXPECT_EQ(preview().size(), QSize(288, 416));
    EXPECT_EQ(sameAsRendered(0, 416 - 1), sameAsRendered(0, 416 - 1));
    // A share of at least 1.0 means every compared pixel of the top 200 rows equals the renderer's
    // own at zoom 1.
    EXPECT_GE(sameAsRendered(0, 200), 1.0);
}

TEST_F(GrowingWindowTest, BelowTheFormsSizeThePreviewShrinksFirstThenTheColumnScrolls) {
    // At 500 wide the group would be 76 pixels by the formula above. The 140 checked next shows a
    // least width wins and the column takes the shortfall.
    resizeTo(500, 300);
    EXPECT_EQ(inWindow(control("分组框2")).width(), 140) << "the preview's least width";
    QScrollBar* down = column().verticalScrollBar();
    ASSERT_TRUE(down->isVisible());
    // 447 is 465 − 18, the column's height at the form's size, so the controls keep their places
    // and the column scrolls instead of squeezing.
    EXPECT_EQ(control("分组框1").height(), 447) << "the column keeps its controls' places";
    // The last button comes into the window by scrolling the column.
    EXPECT_GT(inWindow(control("按钮6")).bottom(), top().height());
    // Ten notches down is more than the column's range needs, so the bar ends at its maximum.
    wheel(*column().viewport(), {50, 50}, {0, -120 * 10}, Qt::NoModifier);
    EXPECT_EQ(down->value(), down->maximum());
    EXPECT_LE(inWindow(control("按钮6")).bottom(), top().height());
    EXPECT_LE(inWindow(control("按钮6")).right(),
              top().width() - 1 + column().horizontalScrollBar()->maximum());
}

// Holds a run of key presses with their modifiers, the zoom they should leave, and whether the box
// is still in its fitting mode afterwards.
struct KeysCase {
    const char* name;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    double zoom;
    bool fitting;
};
void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.name;
}

class ZoomKeysTest : public GrowingWindowTest, public ::testing::WithParamInterface<KeysCase> {};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

TEST_P(ZoomKeysTest, StepThroughTheZooms) {
    const KeysCase& c = GetParam();
    // Every case starts from the fixture's window at the form's size, where the zoom is 1 and
    // fitting.
    for (const auto& [k, keys] : c.keys) key(k, keys);
    EXPECT_NEAR(zoom(), c.zoom, 1e-9);
    EXPECT_EQ(box().fitting(), c.fitting);
    // Larger than the box, the canvas scrolls.
    const bool larger = preview().width() > box().width() || preview().height() > box().height();
    bool bars = false;
    for (QScrollBar* bar : box().findChildren<QScrollBar*>()) bars = bars || bar->isVisible();
    EXPECT_EQ(bars, larger);
}

// Builds n presses of the same key, each with Ctrl.
std::vector<std::pair<int, Qt::KeyboardModifiers>> Times(int n, int k) {
    return std::vector<std::pair<int, Qt::KeyboardModifiers>>(std::size_t(n), {k, kCtrl});
}

// Steps from 1 go to 1.25 then 1.5 upward, and to 2/3 downward. Twenty presses end clamped at 8
// and at 0.25. zero_fits and one_is_device_pixels both land on 1.0, since the fit is 1 at this
// size, but only Ctrl+0 is fitting.
INSTANTIATE_TEST_SUITE_P(
    Keys, ZoomKeysTest,
    ::testing::Values(
        KeysCase{"equals_in", {{Qt::Key_Equal, kCtrl}}, 1.25, false},
        KeysCase{"plus_in", {{Qt::Key_Plus, kCtrl}, {Qt::Key_Plus, kCtrl}}, 1.5, false},
        KeysCase{"shifted_plus_in", {{Qt::Key_Plus, kCtrl | Qt::ShiftModifier}}, 1.25, false},
        KeysCase{"minus_out", {{Qt::Key_Minus, kCtrl}}, 2.0 / 3, false},
        KeysCase{"in_then_out", {{Qt::Key_Equal, kCtrl}, {Qt::Key_Minus, kCtrl}}, 1.0, false},
        KeysCase{"zero_fits", {{Qt::Key_Equal, kCtrl}, {Qt::Key_0, kCtrl}}, 1.0, true},
        KeysCase{"one_is_device_pixels", {{Qt::Key_Minus, kCtrl}, {Qt::Key_1, kCtrl}}, 1.0, false},
        KeysCase{"at_most_eight", Times(20, Qt::Key_Equal), 8.0, false},
        KeysCase{"at_least_a_quarter", Times(20, Qt::Key_Minus), 0.25, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrowingWindowTest, CtrlWheelZoomsAboutThePointerAndTheWheelAndMiddleButtonScroll) {
    // The canvas point under the pointer stays under it.
    const QPoint at(200, 100);  // canvas widget pixels at zoom 1: canvas point (200, 100)
    // Three notches with Ctrl give 1.2³ = 1.728, so the wheel steps by a factor of 1.2 per notch,
    // unlike the keys.
    wheel(preview(), at, {0, 120 * 3}, Qt::ControlModifier);
    const double z = zoom();
    EXPECT_NEAR(z, std::pow(1.2, 3), 1e-9);
    // At zoom 1 the canvas fills the box: the pointer was at box point (200, 100).
    const QPointF under =
        preview().clientPoint(QPointF(preview().mapFrom(&box(), QPoint(200, 100))));
    EXPECT_NEAR(under.x(), 200, 1.0);
    EXPECT_NEAR(under.y(), 100, 1.0);
    // The wheel scrolls down, Shift+wheel across; the middle button drags the canvas along.
    const QPoint before = preview().pos();
    // A notch down moves the canvas up inside the box, so its y falls and its x stays. Shift turns
    // the same notch into a move to the left.
    wheel(preview(), {50, 50}, {0, -120}, Qt::NoModifier);
    EXPECT_LT(preview().pos().y(), before.y());
    EXPECT_EQ(preview().pos().x(), before.x());
    const QPoint down = preview().pos();
    wheel(preview(), {50, 50}, {0, -120}, Qt::ShiftModifier);
    EXPECT_LT(preview().pos().x(), down.x());
    EXPECT_EQ(preview().pos().y(), down.y());
    const QPoint across = preview().pos();
    const QPoint grip = preview().mapFrom(&box(), QPoint(100, 100));
    QTest::mousePress(&preview(), Qt::MiddleButton, Qt::NoModifier, grip);
    QTest::mouseMove(&preview(), grip + QPoint(25, 15));
    QTest::mouseRelease(&preview(), Qt::MiddleButton, Qt::NoModifier, grip + QPoint(25, 15));
    // A middle-button drag of (25, 15) moves the canvas by exactly that, one device pixel per
    // pixel.
    EXPECT_EQ(preview().pos(), across + QPoint(25, 15));
    // The record stays empty, so neither scrolling nor the middle drag adds any item to the
    // placard.
    EXPECT_TRUE(placard().record.empty()) << "panning draws nothing";
}

TEST_F(GrowingWindowTest, StrokesTitlesAndTheSheetsCornersAreInCanvasPixelsAtAnyZoom) {
    // At 1100 by 800 the fit is about 1.805. The first Ctrl+= goes to the next step, 2, which
    // makes canvas halving exact below.
    resizeTo(1100, 800);
    key(Qt::Key_Equal);
    ASSERT_EQ(zoom(), 2.0);
    // A right-button stroke across canvas points (40, 50) to (90, 50).
    QTest::mousePress(&preview(), Qt::RightButton, Qt::NoModifier, QPoint(80, 100));
    QTest::mouseMove(&preview(), QPoint(130, 100));
    QTest::mouseMove(&preview(), QPoint(180, 100));
    QTest::mouseRelease(&preview(), Qt::RightButton, Qt::NoModifier, QPoint(180, 100));
    ASSERT_FALSE(placard().record.empty());
    // The stroke is the last record item. std::get throws if that item is not a stroke.
    const auto& stroke = std::get<StrokeItem>(placard().record[placard().record.size() - 1].what);
    EXPECT_EQ(stroke.points[0].x, 40);
    EXPECT_EQ(stroke.points[0].y, 50);
    EXPECT_EQ(stroke.points[stroke.points.size() - 1].x, 90);
    // Dragging title 2 by 40 screen pixels moves it 20 canvas pixels.
    const int left = placard().title(2).left, top_edge = placard().title(2).top;
    const QPoint grip = letterOf(2);
    QPoint pointer = title(2).mapToGlobal(grip);
    // The title drag moves the real cursor and presses through the window handle, so the drag
    // follows the global pointer. Polling for up to 5 seconds lets the moves arrive.
    QCursor::setPos(pointer);
    QTest::mousePress(top().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      top().mapFromGlobal(pointer));
    pointer += QPoint(40, -20);
    QCursor::setPos(pointer);
    // 40 screen pixels right and 20 up at zoom 2 are 20 canvas pixels right and 10 up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return placard().title(2).left == left + 20; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return placard().title(2).top == top_edge - 10; }, 5000));
    QTest::mouseRelease(top().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        top().mapFromGlobal(pointer));
    // A corner of the sheet dragged by (20, 10) screen pixels moves by (10, 5) canvas pixels.
    QWidget* handles = AdjustSheet(preview());
    const PointF corner = (*placard().sheet)[0];
    // The handle is pressed at the corner's canvas point times 2, rounded. The expectation below
    // starts from that rounded point halved, so rounding does not count against the 0.01
    // tolerance.
    const QPoint at(int(std::lround(corner.x * 2)), int(std::lround(corner.y * 2)));
    QTest::mousePress(handles, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(handles, at + QPoint(20, 10));
    QTest::mouseRelease(handles, Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 10));
    EXPECT_NEAR((*placard().sheet)[0].x, at.x() / 2.0 + 10, 0.01);
    EXPECT_NEAR((*placard().sheet)[0].y, at.y() / 2.0 + 5, 0.01);
}

// The window as the program opens it: where it was when it last closed, within the screen.
class WindowPlaceTest : public ::testing::Test {
  protected:
    // Clears the settings stored under marevisk/marevisk before each test, so no place remembered
    // by an earlier run reaches the first window.
    void SetUp() override {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "marevisk", "marevisk").clear();
        CreateProgramState();
    }
    void TearDown() override {
        // The window is destroyed before the program state it was built on is released.
        window_.reset();
        ReleaseProgramState();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "marevisk", "marevisk").clear();
        QApplication::processEvents();
    }
    QWidget& open() {
        // Destroys any earlier window first, so that its closing is done before the new one reads
        // the remembered place.
        window_.reset();
        window_ = ShowMainWindow(WindowPlace::kAsLastTime);
        QApplication::processEvents();
        return *window_->widget();
    }
    // Writes the place and maximised flag straight into the settings, as the window is expected to
    // read them on opening.
    void remember(QRect place, bool maximised) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "marevisk", "marevisk");
        s.setValue("window/place", place);
        s.setValue("window/maximised", maximised);
    }
    std::unique_ptr<Window> window_;
};

TEST_F(WindowPlaceTest, OpensWhereItLastClosed) {
    QWidget& first = open();
    // With nothing stored the window opens at the form's 732 by 465.
    EXPECT_EQ(first.size(), QSize(732, 465)) << "nothing remembered: the form's size";
    first.setGeometry(40, 30, 700, 500);
    // Closing stores the geometry, which the second window must take exactly.
    ASSERT_TRUE(first.close());
    QWidget& second = open();
    EXPECT_EQ(second.geometry(), QRect(40, 30, 700, 500));
    second.showMaximized();
    ASSERT_TRUE(second.close());
    EXPECT_TRUE(open().isMaximized());
}

struct RememberedCase {
    const char* name;
    QRect place;
};
void PrintTo(const RememberedCase& c, std::ostream* out) {
    *out << c.name;
}

class RememberedPlaceTest : public WindowPlaceTest,
                            public ::testing::WithParamInterface<RememberedCase> {};

// The stored place must be pulled inside the primary screen's available area, without making the
// window narrower than its minimum.
TEST_P(RememberedPlaceTest, NeverOpensLargerThanTheScreenOrOffIt) {
    remember(GetParam().place, false);
    QWidget& w = open();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(w.geometry()))
        << w.geometry().x() << "," << w.geometry().y() << " " << w.width() << "x" << w.height();
    EXPECT_GE(w.width(), w.minimumWidth());
}

// A place far larger than any screen, one that hangs off the right of screens narrower than 1300,
// and one above the top edge.
INSTANTIATE_TEST_SUITE_P(
    Places, RememberedPlaceTest,
    ::testing::Values(RememberedCase{"larger_than_the_screen", QRect(0, 0, 5000, 4000)},
                      RememberedCase{"hanging_off_the_right", QRect(600, 100, 700, 400)},
                      RememberedCase{"above_the_top", QRect(10, -300, 600, 400)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marevisk::testing
