/*
 * Builds the usage text, translated under the context UsageInstructions, and shows it in a message
 * box.
 */
#include "ui/window/usage_instructions.h"

#include <QCoreApplication>

#include "ui/controls/message_box.h"
#include "ui/window/build_settings.h"

namespace marevisk {

// The group number is appended after translation, so it stays outside the translatable source
// string and reads the same in every language.
QString UsageText() {
    return QCoreApplication::translate(
               "UsageInstructions",
               "使用说明：\r\n"
               "\r\n"
               "打开软件，输入自定义标题名称。\r\n"
               "可以选择本地的图片作为背景。\r\n"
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
               "不会使用可以到群里提问，群号：") +
           QString::fromUtf8(kGroupNumber);
}

// Rebuilds the text on each call, so a translator installed after start-up still applies.
void ShowUsageInstructions() {
    ShowMessage(UsageText());
}

}  // namespace marevisk
