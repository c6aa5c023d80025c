/*
 * Builds a title's menu each time it opens, with checked and enabled states read from the current
 * placard, runs it until it closes and turns the chosen action into one placard edit tagged with
 * its step kind and slot. InstallTitleMenus installs the keyboard handling first, then connects
 * each label's right press to ShowTitleMenu with the slot's form position as home. The effect
 * items share an exclusive group whose data holds the TextEffect, so a pick among them is
 * recognised by its group.
 */
#include "ui/titles/title_menu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "ui/controls/canvas.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/titles/sheet_handles.h"
#include "ui/titles/title_keys.h"
#include "ui/titles/title_slots.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

QString Tr(const char* text) {
    // Translated at run time; QT_TRANSLATE_NOOP only marks the literals under the same context for
    // extraction.
    return QCoreApplication::translate("TitleMenu", text);
}

struct EffectItem {
    TextEffect effect;
    const char* text;
};
// The order here is the order of the effect submenu.
constexpr EffectItem kEffects[] = {
    {TextEffect::kNone, QT_TRANSLATE_NOOP("TitleMenu", "无")},
    {TextEffect::kOutline, QT_TRANSLATE_NOOP("TitleMenu", "描边")},
    {TextEffect::kShadow, QT_TRANSLATE_NOOP("TitleMenu", "阴影")},
    {TextEffect::kEmboss, QT_TRANSLATE_NOOP("TitleMenu", "浮雕")},
};

}  // namespace

void InstallTitleMenus() {
    // Called first so that its right-press connections come before the menus' ones on each label.
    InstallTitleKeys();
    for (int k = 1; k <= kTitleSlotCount; ++k) {
        auto& label = Control<TransparentLabel>(SlotOf(k).label);
        const FormTitle& form = kFormTitles[k - 1];
        QObject::connect(&label, &TransparentLabel::rightPressed, &label,
                         [k, home = QPoint(form.left, form.top)](QPoint global) {
                             ShowTitleMenu(k, home, global);
                         });
    }
}

void ShowTitleMenu(int k, QPoint home, QPoint global) {
    auto& label = Control<TransparentLabel>(SlotOf(k).label);
    // Null when the label's parent is not a Canvas, which disables the adjust action below.
    auto* canvas = qobject_cast<Canvas*>(label.parentWidget());
    PlacardEditor& placard = ThePlacard();
    const Title& title = placard.placard().title(k);
    const bool has_sheet = placard.placard().sheet.has_value();

    QMenu menu(&label);
    menu.setToolTipsVisible(true);
    QAction* on_sheet = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "贴在纸上")));
    on_sheet->setCheckable(true);
    on_sheet->setChecked(title.on_sheet);
    // A title already on the sheet can still be taken off without a sheet; otherwise the action is
    // disabled and its tooltip says why.
    on_sheet->setEnabled(has_sheet || title.on_sheet);
    if (!on_sheet->isEnabled())
        on_sheet->setToolTip(
            Tr(QT_TRANSLATE_NOOP("TitleMenu", "没有找到纸面：请先用“调整纸面…”设定")));

    QMenu* effects = menu.addMenu(Tr(QT_TRANSLATE_NOOP("TitleMenu", "文字效果")));
    // A local object, used only for this run of the menu and the membership test after exec
    // returns.
    QActionGroup group(&menu);
    group.setExclusive(true);
    for (const EffectItem& item : kEffects) {
        QAction* a = effects->addAction(Tr(item.text));
        a->setCheckable(true);
        a->setChecked(title.effect == item.effect);
        a->setData(int(item.effect));
        group.addAction(a);
    }
    QAction* adjust = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "调整纸面…")));
    adjust->setEnabled(canvas != nullptr);
    QAction* back = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "放回原处")));
    QAction* fit = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "适应纸面")));
    fit->setCheckable(true);
    fit->setChecked(title.fit);
    // Fit and light act only on titles on the sheet, so they are disabled otherwise.
    fit->setEnabled(title.on_sheet);
    fit->setToolTip(Tr(QT_TRANSLATE_NOOP(
        "TitleMenu",
        "与其他适应纸面的标题一起放到纸面能容下的最大字号；关闭后保持自己的字号和位置")));
    QAction* vertical = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "竖排")));
    vertical->setCheckable(true);
    vertical->setChecked(title.vertical);
    vertical->setToolTip(Tr(QT_TRANSLATE_NOOP("TitleMenu", "文字自上而下成列，列从右到左")));
    QAction* light = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "随纸面光影")));
    light->setCheckable(true);
    light->setChecked(title.light);
    light->setEnabled(title.on_sheet);
    light->setToolTip(Tr(QT_TRANSLATE_NOOP(
        "TitleMenu", "字迹随纸面的明暗变化，拿纸的手指挡在字的前面；关闭后是平涂的颜色")));
    QAction* hide = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "隐藏标题")));
    hide->setToolTip(
        Tr(QT_TRANSLATE_NOOP("TitleMenu", "在这个标题的输入框里输入文字即可再次显示")));

    // Blocks until the menu closes; null means it was dismissed without a choice.
    QAction* chosen = menu.exec(global);
    if (!chosen) return;
    const TitleLayout& layout = placard.layout();
    if (chosen == on_sheet) {
        // Each toggle reads the current flag from the placard and applies its negation.
        const bool on = !placard.placard().title(k).on_sheet;
        placard.apply([&](Placard p) { return PutTitleOnSheet(std::move(p), k, on, layout); },
                      {StepKind::kOnSheet, k});
    } else if (chosen == adjust) {
        // Reached only with a non-null canvas, since the action is disabled otherwise.
        AdjustSheet(*canvas);
    } else if (chosen == back) {
        placard.apply(
            [&](Placard p) {
                // Put back takes the title off the sheet and restores the form's left and top, all
                // in one step.
                p = PutTitleOnSheet(std::move(p), k, false, layout);
                p = SetTitleLeft(std::move(p), k, home.x(), layout);
                return SetTitleTop(std::move(p), k, home.y(), layout);
            },
            {StepKind::kTitleHome, k});
    } else if (chosen == fit) {
        const bool on = !placard.placard().title(k).fit;
        placard.apply([&](Placard p) { return SetTitleFit(std::move(p), k, on, layout); },
                      {StepKind::kFit, k});
    } else if (chosen == vertical) {
        const bool on = !placard.placard().title(k).vertical;
        placard.apply([&](Placard p) { return SetTitleVertical(std::move(p), k, on, layout); },
                      {StepKind::kVertical, k});
    } else if (chosen == light) {
        const bool on = !placard.placard().title(k).light;
        placard.apply([&](Placard p) { return SetTitleLight(std::move(p), k, on, layout); },
                      {StepKind::kLight, k});
    } else if (chosen == hide) {
        // Only the shown flag changes; CopyTitleText shows the title again when its row is typed
        // in.
        placard.apply([&](Placard p) { return ShowTitle(std::move(p), k, false, layout); },
                      {StepKind::kHideTitle, k});
    } else if (chosen->actionGroup() == &group) {
        // Anything left is an effect item, whose data holds the enum value stored when the menu
        // was built.
        const auto effect = TextEffect(chosen->data().toInt());
        placard.apply([&](Placard p) { return SetTitleEffect(std::move(p), k, effect, layout); },
                      {StepKind::kEffect, k});
    }
}

}  // namespace marevisk
