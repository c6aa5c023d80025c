#include "ui/titles/title_menu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include "ui/controls/canvas.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/titles/sheet_handles.h"
#include "ui/titles/title_slots.h"

namespace marevisk {
namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("TitleMenu", text);
}

struct EffectItem {
    TextEffect effect;
    const char* text;
};
constexpr EffectItem kEffects[] = {
    {TextEffect::kNone, QT_TRANSLATE_NOOP("TitleMenu", "无")},
    {TextEffect::kOutline, QT_TRANSLATE_NOOP("TitleMenu", "描边")},
    {TextEffect::kShadow, QT_TRANSLATE_NOOP("TitleMenu", "阴影")},
    {TextEffect::kEmboss, QT_TRANSLATE_NOOP("TitleMenu", "浮雕")},
};

}  // namespace

void InstallTitleMenus() {
    for (int k = 1; k <= kTitleSlotCount; ++k) {
        auto& label = Control<TransparentLabel>(SlotOf(k).label);
        QObject::connect(
            &label, &TransparentLabel::rightPressed, &label,
            [k, home = label.pos()](QPoint global) { ShowTitleMenu(k, home, global); });
    }
}

void ShowTitleMenu(int k, QPoint home, QPoint global) {
    auto& label = Control<TransparentLabel>(SlotOf(k).label);
    auto* canvas = qobject_cast<Canvas*>(label.parentWidget());
    const bool has_sheet = canvas && canvas->sheet();

    QMenu menu(&label);
    menu.setToolTipsVisible(true);
    QAction* on_sheet = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "贴在纸上")));
    on_sheet->setCheckable(true);
    on_sheet->setChecked(label.onSheet());
    on_sheet->setEnabled(has_sheet || label.onSheet());
    if (!on_sheet->isEnabled())
        on_sheet->setToolTip(
            Tr(QT_TRANSLATE_NOOP("TitleMenu", "没有找到纸面：请先用“调整纸面…”设定")));

    QMenu* effects = menu.addMenu(Tr(QT_TRANSLATE_NOOP("TitleMenu", "文字效果")));
    QActionGroup group(&menu);
    group.setExclusive(true);
    for (const EffectItem& item : kEffects) {
        QAction* a = effects->addAction(Tr(item.text));
        a->setCheckable(true);
        a->setChecked(label.effect() == item.effect);
        a->setData(int(item.effect));
        group.addAction(a);
    }
    QAction* adjust = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "调整纸面…")));
    adjust->setEnabled(canvas != nullptr);
    QAction* back = menu.addAction(Tr(QT_TRANSLATE_NOOP("TitleMenu", "放回原处")));

    QAction* chosen = menu.exec(global);
    if (!chosen) return;
    if (chosen == on_sheet) {
        label.setOnSheet(!label.onSheet());
    } else if (chosen == adjust) {
        AdjustSheet(*canvas);
    } else if (chosen == back) {
        label.setOnSheet(false);
        label.setLeft(home.x());
        label.setTop(home.y());
    } else if (chosen->actionGroup() == &group) {
        label.setEffect(TextEffect(chosen->data().toInt()));
    }
}

}  // namespace marevisk
