// One placard gives the same pixels on every thread: the window's thread (after its widgets have
// drawn their own text, as they always have) and any worker an export runs on. Text drawn as
// outlines (the outline effect, the sheet's perspective, large letters) is where threads used to
// disagree.
#include <QtConcurrent/QtConcurrentRun>
#include <thread>

#include "core/document/form.h"
#include "render/placard_render.h"
#include "tests/window_fixture.h"

namespace marevisk::testing {
namespace {

class PlacardThreadsTest : public WindowTest {
  protected:
    // Titles of every kind: level with each effect, on the sheet, turned, large.
    void SetUp() override {
        WindowTest::SetUp();
        QTest::mouseClick(&control("按钮2"), Qt::LeftButton);
        QTest::mouseClick(&control("按钮4"), Qt::LeftButton);
        Type(&control("编辑框5"), "Outline 举牌 WM");
        Type(&control("编辑框4"), "Shadow 阴影");
        Type(&control("编辑框1"), "纸上 Sheet");
        Type(&control("编辑框2"), "Large 大");
        Type(&control("编辑框3"), "Turned 转");
        LogFont large = FormTitleFont(), turned = FormTitleFont();
        large.height = -40;
        turned.escapement = turned.orientation = 300;
        edit([&](Placard p) {
            p = SetTitleEffect(std::move(p), 1, TextEffect::kOutline, layout());
            p = SetTitleEffect(std::move(p), 2, TextEffect::kShadow, layout());
            p = PutTitleOnSheet(std::move(p), 3, true, layout());
            p = SetTitleEffect(std::move(p), 3, TextEffect::kEmboss, layout());
            p = SetTitleFont(std::move(p), 4, large, layout());
            return SetTitleFont(std::move(p), 5, turned, layout());
        });
        stroke({{30, 60}, {250, 330}});
        grabbed();  // the widgets draw their text on this thread first
    }
    static int Differences(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return -1;
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    }
};

TEST_F(PlacardThreadsTest, TheWindowsThreadAndWorkersDrawThePlacardAlike) {
    const Placard s = placard();
    for (const RenderView& view :
         {PreviewView(s), FullQualityView(s), RenderView{0, 0, 2.5, 2.5, 720, 1040}}) {
        SCOPED_TRACE(view.sx);
        const Image here = RenderPlacard(s, view).image;
        ASSERT_FALSE(here.empty());
        Image worker, pooled;
        std::thread([&] { worker = RenderPlacard(s, view).image; }).join();
        pooled = QtConcurrent::run([&] { return RenderPlacard(s, view).image; }).result();
        EXPECT_EQ(Differences(worker, here), 0);
        EXPECT_EQ(Differences(pooled, here), 0);
        // Again on the window's thread after the workers: nothing a thread drew before counts.
        grabbed();
        EXPECT_EQ(Differences(RenderPlacard(s, view).image, here), 0);
    }
    // The preview is what the renderer draws at its own scale, on any thread.
    Image worker;
    std::thread([&] { worker = RenderPlacard(s, PreviewView(s)).image; }).join();
    EXPECT_EQ(Differences(worker, grabbed()), 0);
}

}  // namespace
}  // namespace marevisk::testing
