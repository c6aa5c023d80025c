/*
 * Checks the text stamp through the window fixture. Stamping changes only the preview's top 41
 * rows, at up to twice the width of the text on the text canvas. Stamping the same text again, or
 * stamping empty text, leaves the pixels as they were. The last test compares the program's trace
 * of each stamped bitmap with PlainTrace, both as segments and as a bitmap of visited pixels.
 */
#include "tests/core/drawing/plain_trace.h"
#include "tests/window_fixture.h"
#include "ui/controls/edit_box.h"

namespace marevisk::testing {
namespace {

class ChipTextTest : public WindowTest {
  protected:
    // Counts pixels that differ from the snapshot, in rows from min_y down to the snapshot's
    // height; a min_y of 41 checks the rows below the stamp.
    int changedPixels(const Image& before, int min_y = 0) {
        int n = 0;
        for (int y = min_y; y < before.height; ++y)
            for (int x = 0; x < before.width; ++x) n += before.at(x, y) != previewPixel(x, y);
        return n;
    }
};

TEST_F(ChipTextTest, StampsTheTextTwiceAsLargeAtTheTopLeft) {
    const Image before = preview().image();
    stamp("芯片ABC");
    EXPECT_GT(changedPixels(before), 100);
    EXPECT_EQ(changedPixels(before, 41), 0) << "nothing below y = 2 x 20";
    // The text canvas shows the text.
    const Image& text = control<Canvas>("画板2").image();
    int dark = 0;
    for (Argb p : text.pixels) dark += RedOf(p) < 128;
    EXPECT_GT(dark, 30);
    // Twice as large: the stamp reaches past the text's own right end, never past twice it.
    int right = 0;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if ((text.at(x, y).value & 0xffffffu) != 0xffffffu) right = std::max(right, x);
    int past_text = 0, past_twice = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < before.width; ++x)
            if (before.at(x, y) != previewPixel(x, y)) {
                past_text += x > right + 2;
                past_twice += x > 2 * right;
            }
    EXPECT_GT(past_text, 0);
    EXPECT_EQ(past_twice, 0);
}

// The second stamp lands on the first, so any drawing that builds up would show as changed pixels.
TEST_F(ChipTextTest, TheSameTextStampsTheSameLines) {
    stamp("测试");
    const Image once = preview().image();
    stamp("测试");
    EXPECT_EQ(preview().image().pixels, once.pixels);
}

TEST_F(ChipTextTest, EmptyTextDrawsNothing) {
    const Image before = preview().image();
    stamp("");
    EXPECT_EQ(preview().image().pixels, before.pixels);
}

TEST_F(ChipTextTest, TextsTraceToTheSegmentsOfThePlainWalk) {
    // Chinese, Latin, digits and signs, thin and heavy strokes, short and cut off at the edge.
    const char* texts[] = {"芯片字体测试",
                           "举牌图片自定义标题颜色和字体选择测试",
                           "ABCxyz 0123",
                           "吃饭睡觉打豆豆",
                           "@#%&*()[]{}",
                           "一二三",
                           "龍齉靐龘",
                           "The quick brown fox jumps",
                           "字",
                           "W",
                           "iiiiiiiiiiiiiiiii",
                           "混合 Mixed 文本 42"};
    for (const char* text : texts) {
        stamp(QString::fromUtf8(text));
        ASSERT_GT(SourceBitmap->width(), 0) << text;
        // The Recorder collects the segments the program's trace gives; plain_visited is filled by
        // the reference walk over the same SourceBitmap and must match VisitedBitmap over the
        // whole TraceWidth by TraceHeight area.
        Recorder tracer;
        TraceChipText(ProgramTrace(), tracer);
        BitmapObject plain_visited;
        const std::vector<std::string> plain = PlainTrace(*SourceBitmap, plain_visited);
        EXPECT_FALSE(plain.empty()) << text;
        EXPECT_EQ(tracer.segments, plain) << text;
        for (int y = 0; y < TraceHeight; ++y)
            for (int x = 0; x < TraceWidth; ++x)
                ASSERT_EQ(VisitedBitmap->pixel(x, y), plain_visited.pixel(x, y)) << text;
    }
}

}  // namespace
}  // namespace marevisk::testing
