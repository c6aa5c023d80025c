// Words that match the program: every key the window answers and every item of the title menu
// are named in the README, the manual page, `marevisk --help` and the usage text.
#include <QFile>
#include <QShortcut>

#include "app/cli/command_words.h"
#include "tests/window_fixture.h"
#include "ui/controls/transparent_label.h"
#include "ui/titles/title_slots.h"
#include "ui/window/usage_instructions.h"

namespace marevisk::testing {
namespace {

QString Read(const char* path) {
    QFile f(QString::fromUtf8(MAREVISK_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(f.readAll());
}

class DocumentedKeysTest : public WindowTest {
  protected:
    // The texts of title 1's menu and its submenus, as a right press on its letters opens it.
    QStringList menuItems() {
        QStringList items;
        WhenMenuOpens({}, [&](QMenu* menu) {
            std::function<void(QMenu*)> collect = [&](QMenu* m) {
                for (QAction* a : m->actions()) {
                    if (a->isSeparator()) continue;
                    items << a->text().remove('&');
                    if (a->menu()) collect(a->menu());
                }
            };
            collect(menu);
            menu->close();
        });
        auto& label = control<TransparentLabel>(SlotOf(1).label);
        QPoint on;
        for (int y = 0; y < label.height() && on.isNull(); ++y)
            for (int x = 0; x < label.width() && on.isNull(); ++x)
                if (label.hits(QPointF(x, y))) on = {x, y};
        const QPoint at = label.mapTo(window_->widget(), on);
        QTest::mousePress(win(), Qt::RightButton, {}, at);
        QTest::mouseRelease(win(), Qt::RightButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty(); }, 10000));
        return items;
    }
};

TEST_F(DocumentedKeysTest, EveryKeyAndMenuItemIsNamedWhereUsersLook) {
    QStringList named;
    for (QShortcut* s : window_->widget()->findChildren<QShortcut*>()) {
        QString keys = s->key().toString(QKeySequence::PortableText);
        // Ctrl+Shift++ is how some keyboards give Ctrl++.
        keys.replace("Shift++", "+");
        named << keys;
    }
    ASSERT_TRUE(named.contains("Ctrl+0")) << "the zoom keys are shortcuts of the window";
    // Keys the window answers outside its shortcuts.
    named << "Ctrl+Z"
          << "Ctrl+Shift+Z"
          << "Ctrl+Y"
          << "Ctrl+V"
          << "Shift+F10"
          << "Tab"
          << "Esc"
          << "Ctrl+";  // Ctrl+wheel
    const QStringList items = menuItems();
    for (const char* item : {"贴在纸上", "文字效果", "浮雕", "竖排", "隐藏标题"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item;
    named << items;
    const struct {
        const char* where;
        QString text;
    } places[] = {
        {"README.md", Read("README.md")},
        {"dist/marevisk.1", Read("dist/marevisk.1").remove('\\')},
        {"marevisk --help", cli::GeneralHelp()},
        {"使用说明", UsageText()},
    };
    for (const auto& place : places)
        for (const QString& n : named)
            EXPECT_TRUE(place.text.contains(n))
                << place.where << " does not name " << n.toStdString();
}

}  // namespace
}  // namespace marevisk::testing
