#include "app/cli/command_words.h"

#include <QCoreApplication>

namespace marevisk::cli {
QString GeneralHelp() {
    return QCoreApplication::translate(
        "CommandLine",
        "用法：marevisk                 打开窗口\n"
        "      marevisk render [选项] -o 输出文件\n"
        "      marevisk render --batch 表格.csv [选项] --out-dir 文件夹\n"
        "      marevisk --help | --version\n"
        "\n"
        "render 不打开窗口，按给定的标题、字体、颜色和背景图片制作举牌图。\n"
        "“marevisk render --help” 列出它的选项。\n");
}

QString RenderHelp() {
    return QCoreApplication::translate(
        "CommandLine",
        "用法：marevisk render [选项] -o 输出文件\n"
        "      marevisk render --project 工程.marevisk [选项] -o 输出文件\n"
        "      marevisk render --batch 表格.csv [选项] --out-dir 文件夹\n"
        "\n"
        "  -o 文件               输出文件；格式由扩展名决定（.png、.jpg/.jpeg、.bmp），\n"
        "                        “-” 把 PNG 写到标准输出\n"
        "  --project 文件        从窗口保存的工程（.marevisk）开始：其他选项只改变\n"
        "                        它们给出的部分，其余保持工程中的样子\n"
        "  --background 文件     背景图片（程序能读的任何图片；默认为工程中的图片，\n"
        "                        没有工程时为自带照片）\n"
        "  --title N=文字        第 N 个标题（1 到 5）的文字；未给出的标题不画\n"
        "                        （有工程时保持工程中的）\n"
        "  --colour N=颜色       #RRGGBB，或调色板中的颜色名（红色、red……）\n"
        "  --font N=\"字体,字号[,bold][,italic][,underline][,strikeout]\"\n"
        "  --at N=X,Y            标题左上角在画板上的位置（像素；默认为窗口中的位置）\n"
        "  --on-sheet N[=0]      把第 N 个标题贴在纸上（=0：从纸上取下）；贴在纸上的标题\n"
        "                        适应纸面：与其他贴在纸上的标题一起放到最大并排在纸上\n"
        "  --no-fit N            第 N 个标题在纸上保持自己的字号和位置\n"
        "  --vertical N[=0]      第 N 个标题竖排：自上而下成列，列从右到左\n"
        "  --flat-ink N          第 N 个标题在纸上用平涂的颜色，不随纸面光影，\n"
        "                        也不让拿纸的手指挡在字的前面\n"
        "  --effect N=效果       outline、shadow 或 emboss\n"
        "  --sheet X1,Y1,…,X4,Y4 纸面的四个角（左上、右上、右下、左下；默认自动寻找）\n"
        "  --size 尺寸           placard（222×389）、full（图片原有清晰度，默认）或 宽x高\n"
        "  --quality Q           JPEG 质量，1 到 100（默认 92）\n"
        "\n"
        "批量：\n"
        "  --batch 表格.csv      每行一张图；第一行是列名：out、title1…title5，\n"
        "                        以及 colour2、font1、at3、on-sheet1、fit1、vertical2、\n"
        "                        flat-ink1、effect4、background、\n"
        "                        project……；命令行上的选项是每一行的默认值，\n"
        "                        project 列让这一行从该工程开始\n"
        "  --out-dir 文件夹      输出文件所在的文件夹\n"
        "  --overwrite           替换已有的文件（默认不替换）\n"
        "  --jobs N              同时渲染的数量（默认每个处理器核心一个）\n"
        "\n"
        "退出状态：0 成功；1 有图片未能制作；2 命令行有误。\n");
}

QString ArgumentErrorWords(const ArgumentError& e) {
    const QString option = QString::fromStdString(e.option);
    const QString value = QString::fromStdString(e.value);
    switch (e.problem) {
        case ArgumentProblem::kNone:
            return {};
        case ArgumentProblem::kUnknownOption:
            return QCoreApplication::translate("CommandLine", "未知选项 %1").arg(option);
        case ArgumentProblem::kMissingValue:
            return QCoreApplication::translate("CommandLine", "选项 %1 缺少值").arg(option);
        case ArgumentProblem::kBadValue:
            return QCoreApplication::translate("CommandLine", "选项 %1 的值无效：“%2”")
                .arg(option, value);
        case ArgumentProblem::kBadTitleNumber:
            return QCoreApplication::translate("CommandLine",
                                               "选项 %1 的标题编号必须是 1 到 5：“%2”")
                .arg(option, value);
        case ArgumentProblem::kMissingOutput:
            return QCoreApplication::translate("CommandLine", "缺少选项 %1").arg(option);
        case ArgumentProblem::kBadOutputKind:
            return QCoreApplication::translate(
                       "CommandLine",
                       "选项 %1：无法从“%2”的扩展名判断格式（可用 .png、.jpg、.jpeg、.bmp）")
                .arg(option, value);
        case ArgumentProblem::kConflict:
            return QCoreApplication::translate("CommandLine", "选项 %1 不能与这些选项同时使用")
                .arg(option);
        case ArgumentProblem::kUnexpected:
            return QCoreApplication::translate("CommandLine", "多余的参数“%1”").arg(option);
    }
    return {};
}

}  // namespace marevisk::cli
