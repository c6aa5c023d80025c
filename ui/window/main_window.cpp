/*
 * Describes the main window as data: a table of controls (kind, name, parent, place and text) and
 * a list of bindings from a control's event to a handler. Once the controls exist, it wires up the
 * placard's editor and views. MainWindowDefinition bundles the table with the size, the caption
 * and MainWindowCreated. BuildMainWindow and ShowMainWindow both construct a Window from that
 * definition and the bindings. MainWindowCreated looks controls up by name, so it can only run
 * after they are created. It creates the placard editor before the title views and the history
 * keys, because both take the editor as an argument.
 */
#include "ui/window/main_window.h"

#include <QCoreApplication>
#include <QString>
#include <vector>

#include "core/document/form.h"
#include "render/preview_photo.h"
#include "render/title_look.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/zoom_view.h"
#include "ui/drawing/chip_text.h"
#include "ui/drawing/glow_stroke.h"
#include "ui/files/background_import.h"
#include "ui/files/close_question.h"
#include "ui/files/picture_transfer.h"
#include "ui/files/placard_shortcuts.h"
#include "ui/files/save_placard.h"
#include "ui/titles/font_chooser.h"
#include "ui/titles/title_drag.h"
#include "ui/titles/title_menu.h"
#include "ui/titles/title_slots.h"
#include "ui/views/history_keys.h"
#include "ui/views/placard_editor.h"
#include "ui/views/title_views.h"
#include "ui/window/build_settings.h"
#include "ui/window/growing_layout.h"
#include "ui/window/program_state.h"
#include "ui/window/usage_instructions.h"
#include "ui/window/window_place.h"

namespace marevisk {
namespace {

using K = ControlKind;
using S = ControlStyle;
// Names for the two boolean columns of the control table: shown at first, and tab stop.
constexpr bool kShown = true, kHidden = false, kTab = true, kNoTab = false;
// A null parent puts a control directly in the window's client area.
constexpr const char* kMain = nullptr;

// A title label: its place, size and first state are the placard's form (core/document/form.h);
// it shows its title's placeholder until its row is edited.
constexpr ControlDef Title(const char* name, int i) {
    // i counts from 0 and indexes both kFormTitles and kTitlePlaceholders, so the five calls in
    // the table pass 0 to 4 in order.
    const FormTitle& f = kFormTitles[i];
    // Every title label lies on the canvas 画板1, takes no tab stop and uses the title label style.
    return {ControlKind::TransparentLabel,
            name,
            "画板1",
            f.left,
            f.top,
            f.width,
            f.height,
            f.shown,
            false,
            kTitlePlaceholders[i],
            ControlStyle::TitleLabel};
}

// Place and size in pixels relative to the parent's client area.
// clang-format off
constexpr ControlDef kControls[] = {
    // kind              name           parent       left top  width height  initially tab    text
    {K::GroupBox,        "分组框2",     kMain,       4,   9,   308, 447,    kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "预览区：")},
    {K::Canvas,          "画板1",       "分组框2",   11,  16,  288, 416,    kShown,  kNoTab, "", S::PreviewCanvas},
    Title("透明标签7", 0),
    Title("透明标签1", 1),
    Title("透明标签2", 2),
    Title("透明标签8", 3),
    Title("透明标签9", 4),
    {K::Timer,           "时钟1",       kMain,       0,   0,   0,   0,      kShown,  kNoTab, ""},
    {K::Timer,           "时钟2",       kMain,       0,   0,   0,   0,      kShown,  kNoTab, ""},
    {K::Timer,           "时钟3",       kMain,       0,   0,   0,   0,      kShown,  kNoTab, ""},
    {K::Timer,           "时钟4",       "画板1",     0,   0,   0,   0,      kShown,  kNoTab, ""},
    {K::Timer,           "时钟5",       "画板1",     0,   0,   0,   0,      kShown,  kNoTab, ""},
    {K::GroupBox,        "分组框1",     kMain,       320, 9,   408, 447,    kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "DIY区")},
    {K::TransparentLabel,"透明标签5",   "分组框1",   9,   28,  79,  16,     kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "自定义标题1："), S::RowCaption},
    {K::EditBox,         "编辑框5",     "分组框1",   88,  26,  240, 21,     kShown,  kTab,   "", S::TitleEditFree},
    {K::ColourPicker,    "颜色选择器1", "分组框1",   332, 26,  32,  21,     kShown,  kTab,   ""},
    {K::SuperButton,     "超级按钮1",   "分组框1",   368, 24,  32,  24,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "字体")},
    {K::TransparentLabel,"透明标签4",   "分组框1",   8,   60,  80,  16,     kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "自定义标题2："), S::RowCaption},
    {K::EditBox,         "编辑框4",     "分组框1",   88,  58,  240, 21,     kShown,  kTab,   "", S::TitleEdit},
    {K::ColourPicker,    "颜色选择器2", "分组框1",   332, 58,  32,  21,     kShown,  kTab,   ""},
    {K::SuperButton,     "超级按钮2",   "分组框1",   368, 56,  32,  24,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "字体")},
    {K::TransparentLabel,"透明标签3",   "分组框1",   8,   93,  80,  16,     kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "自定义标题3："), S::RowCaption},
    {K::EditBox,         "编辑框1",     "分组框1",   88,  90,  240, 21,     kShown,  kTab,   "", S::TitleEdit},
    {K::ColourPicker,    "颜色选择器3", "分组框1",   333, 90,  32,  21,     kShown,  kTab,   ""},
    {K::SuperButton,     "超级按钮3",   "分组框1",   370, 89,  32,  24,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "字体")},
    {K::Button,          "按钮2",       "分组框1",   11,  119, 192, 24,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "增加一个自定义标题")},
    {K::Button,          "按钮4",       "分组框1",   208, 119, 192, 24,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "增加两个自定义标题")},
    {K::TransparentLabel,"透明标签10",  "分组框1",   8,   124, 80,  16,     kHidden, kNoTab, QT_TRANSLATE_NOOP("MainWindow", "自定义标题4："), S::RowCaption},
    {K::EditBox,         "编辑框2",     "分组框1",   88,  121, 240, 21,     kHidden, kTab,   "", S::TitleEdit},
    {K::ColourPicker,    "颜色选择器4", "分组框1",   333, 121, 32,  21,     kHidden, kTab,   ""},
    {K::SuperButton,     "超级按钮4",   "分组框1",   370, 120, 32,  24,     kHidden, kTab,   QT_TRANSLATE_NOOP("MainWindow", "字体")},
    {K::TransparentLabel,"透明标签6",   "分组框1",   8,   154, 80,  16,     kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "自定义 图片："), S::RowCaption},
    {K::Button,          "按钮1",       "分组框1",   88,  151, 312, 22,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "点击选择本地的图片"), S::PictureButton},
    {K::TransparentLabel,"透明标签11",  "分组框1",   8,   156, 80,  16,     kHidden, kNoTab, QT_TRANSLATE_NOOP("MainWindow", "自定义标题5："), S::RowCaption},
    {K::EditBox,         "编辑框3",     "分组框1",   88,  153, 240, 21,     kHidden, kTab,   "", S::TitleEdit},
    {K::ColourPicker,    "颜色选择器5", "分组框1",   333, 153, 32,  21,     kHidden, kTab,   ""},
    {K::SuperButton,     "超级按钮5",   "分组框1",   370, 152, 32,  24,     kHidden, kTab,   QT_TRANSLATE_NOOP("MainWindow", "字体")},
    {K::GroupBox,        "分组框3",     "分组框1",   8,   247, 392, 88,     kShown,  kNoTab, QT_TRANSLATE_NOOP("MainWindow", "测试功能")},
    {K::EditBox,         "编辑框6",     "分组框3",   8,   19,  216, 24,     kShown,  kTab,   ""},
    {K::Button,          "按钮5",       "分组框3",   231, 19,  153, 24,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "创建芯片字体到底图(测试)")},
    {K::Canvas,          "画板2",       "分组框1",   16,  296, 376, 23,     kShown,  kNoTab, "", S::TextCanvas},
    {K::Button,          "按钮3",       "分组框1",   8,   347, 392, 36,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "保存举牌图")},
    {K::Button,          "按钮6",       "分组框1",   8,   400, 392, 36,     kShown,  kTab,   QT_TRANSLATE_NOOP("MainWindow", "使用说明")},
    {K::FileDialog,      "通用对话框1", "分组框1",   0,   0,   0,   0,      kShown,  kNoTab, "", S::PictureDialog},
    {K::FileDialog,      "通用对话框2", "分组框1",   0,   0,   0,   0,      kShown,  kNoTab, ""},
};
// clang-format on

Handler Plain(void (*f)()) {
    // Adapts a function without arguments to a handler by ignoring the event's arguments.
    return [f](const EventArgs&) { f(); };
}
Handler ForSlot(void (*f)(int), int k) {
    // k is captured by value, so each slot's handler keeps its own title number.
    return [f, k](const EventArgs&) { f(k); };
}

using E = Event;

// The bindings of one title slot, the same for all five; the slot table names the controls.
void AddSlotBindings(std::vector<Binding>& bindings, int k) {
    // Each slot gets six bindings. Text and colour changes are copied into the title, and the font
    // button applies a font. The label's press, the slot timer's ticks and the label's release
    // begin, follow and end a drag of that title.
    const TitleSlot& slot = SlotOf(k);
    bindings.push_back({slot.edit, E::TextChanged, ForSlot(CopyTitleText, k)});
    bindings.push_back({slot.picker, E::ColourChosen, ForSlot(CopyTitleColour, k)});
    bindings.push_back({slot.font_button, E::Clicked, ForSlot(ApplyTitleFont, k)});
    bindings.push_back({slot.label, E::LeftPressed,
                        [k](const EventArgs&) { BeginTitleDrag(k, DragAnchorOfSlot(k)); }});
    bindings.push_back({slot.label, E::LeftReleased, ForSlot(EndTitleDrag, k)});
    bindings.push_back(
        {slot.timer, E::Tick, [k](const EventArgs&) { FollowTitleDrag(k, DragAnchorOfSlot(k)); }});
}

// Nine fixed bindings come first, then six for each of the five slots, 39 in all.
std::vector<Binding> MakeBindings() {
    // clang-format off
    std::vector<Binding> bindings = {
        {"按钮6", E::Clicked,       Plain(ShowUsageInstructions)},
        {"按钮2", E::Clicked,       Plain(AddOneTitle)},
        {"按钮4", E::Clicked,       Plain(AddTwoTitles)},
        {"画板1", E::RightPressed,  [](const EventArgs& e) { BeginStroke(ProgramStroke(), e.x, e.y); }},
        {"画板1", E::PointerMoved,  [](const EventArgs& e) { ExtendStroke(ProgramStroke(), ThePlacard(), e.x, e.y); }},
        {"画板1", E::RightReleased, [](const EventArgs&) { EndStroke(ProgramStroke()); }},
        {"按钮5", E::Clicked,       [](const EventArgs&) { RenderChipText(ProgramTrace()); }},
        {"按钮1", E::Clicked,       Plain(ImportBackgroundPicture)},
        {"按钮3", E::Clicked,       [](const EventArgs&) { SavePlacardPicture(PreviewCanvasHandle); }},
    };
    // clang-format on
    for (int k = 1; k <= kTitleSlotCount; ++k) AddSlotBindings(bindings, k);
    return bindings;
}

}  // namespace

std::span<const ControlDef> MainWindowControls() {
    // kControls has static storage, so the span stays valid for the whole run.
    return kControls;
}
std::span<const Binding> MainWindowBindings() {
    // Built on the first call and kept, so every window gets the same bindings and the returned
    // span never dangles.
    static const std::vector<Binding> bindings = MakeBindings();
    return bindings;
}

// Worked from the table: 分组框1 ends at 320 + 408 = 728, and the right margin of 4 gives the width
// 732. Both boxes end at 9 + 447 = 456, and the bottom margin of 9 gives the height 465.
const WindowDefinition& MainWindowDefinition() {
    // The client area holds every control with the left and top margins mirrored.
    // The support number fills the caption's "%1".
    static const WindowDefinition definition{
        QT_TRANSLATE_NOOP("MainWindow", "Marevisk v2  【Brennvik】提供 客服QQ：%1"),
        732,
        465,
        ":/marevisk/icon.png",
        kControls,
        MainWindowCreated,
        "MainWindow",
        kSupportQq};
    return definition;
}

void MainWindowCreated() {
    auto& preview = Control<Canvas>("画板1");
    // Set first, because the save button's binding and the placard shortcuts below both read it.
    PreviewCanvasHandle = &preview;
    // The placard starts as the form has it, over the base photograph.
    const Argb face = preview.backgroundColour();
    // Parented to the window's widget, so the editor lives as long as the window. Its constructor
    // already paints the preview and makes this editor the one ThePlacard returns.
    auto* placard = new PlacardEditor(
        FormPlacard(face, BasePhotoBackground(preview.image().width, preview.image().height, face),
                    TitleFonts()),
        preview, TheWindow().widget());
    // The growing layout wraps the canvas in a zoom view, and the zoom keys are installed on that
    // view.
    InstallZoomKeys(TheWindow().widget(), InstallGrowingLayout(TheWindow()));
    // The title views show the starting placard now and follow the editor's changed signal from
    // here on.
    InstallTitleViews(*placard);
    InstallHistoryKeys(TheWindow().widget(), *placard);
    InstallPlacardShortcuts(TheWindow().widget(), PreviewCanvasHandle);
    // MayCloseWindow is handed to the window as the check run before it closes.
    TheWindow().setCloseGuard(MayCloseWindow);
    InstallPictureTransfer(TheWindow().widget(), preview);
    InstallTitleMenus();
    // The focus starts in the edit box at the top of the DIY column.
    Control<EditBox>("编辑框5").setFocus();
}

std::unique_ptr<Window> BuildMainWindow() {
    // Passes only the definition and the bindings, unlike ShowMainWindow, which also passes the
    // showing and a placement.
    return std::make_unique<Window>(MainWindowDefinition(), MainWindowBindings());
}

std::unique_ptr<Window> ShowMainWindow(WindowPlace place) {
    Window::Placement placement;
    // The placement stays default-constructed unless the last place is asked for.
    if (place == WindowPlace::kAsLastTime) placement = PlaceAsLastTime;
    auto window = std::make_unique<Window>(MainWindowDefinition(), MainWindowBindings(),
                                           Window::Showing::kFirst, placement);
    // RememberPlace is called on the widget only in this case, after construction and before the
    // window shows.
    if (place == WindowPlace::kAsLastTime) RememberPlace(window->widget());
    window->show();
    return window;
}

}  // namespace marevisk
