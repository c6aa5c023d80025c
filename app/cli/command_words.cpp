/*
 * Turns the command line's outcomes into translatable words for people: the two help texts, one
 * sentence for each ArgumentError, and the message for a font that is not installed.
 * ArgumentErrorWords picks a sentence by the kind of problem. For a refused value it hands over to
 * BadValueWords, which first reduces the option to its setting with SettingOf, so an option and a
 * batch column with a title number get the same hint. Every text goes through
 * QCoreApplication::translate under the "CommandLine" context. Some limits in the hints come from
 * kMostPlace, kMostJobs, kMostShards and kLeastMemoryBudget; others are written into the text
 * itself.
 */
#include "app/cli/command_words.h"

#include <QCoreApplication>
#include <cctype>

#include "core/memory/memory_budget.h"
#include "render/error_words.h"

namespace marevisk::cli {
namespace {

// The setting an option or a batch column is about: "--colour" and "Colour2" are both "colour".
std::string SettingOf(std::string option) {
    while (!option.empty() && option.front() == '-') option.erase(0, 1);
    while (!option.empty() && std::isdigit((unsigned char)option.back())) option.pop_back();
    // Leading dashes and trailing digits are stripped before case is folded, so "--at" gives "at"
    // and "Title12" gives "title", while a digit inside the word, as in "x2y", stays.
    for (char& c : option) c = char(std::tolower((unsigned char)c));
    return option;
}

// The joiner for lists of colour names and closest fonts is itself translatable, so each language
// can use its own list punctuation.
QString ListSeparator() {
    //: Between the items of a list of names.
    return QCoreApplication::translate("CommandLine", "、");
}

// A refused value, with what the setting takes where the values are few enough to name.
QString BadValueWords(const std::string& setting, const QString& option, const QString& value) {
    // The plain refusal comes first, and each known setting appends what it accepts to it. Any
    // other setting, including one that SettingOf reduces to an empty string, gets just this
    // sentence.
    const QString bad =
        QCoreApplication::translate("CommandLine", "选项 %1 的值无效：“%2”").arg(option, value);
    // Both spellings are tested because SettingOf keeps the letters as written. The palette names
    // are listed in the order ColourNames gives them.
    if (setting == "colour" || setting == "color") {
        QStringList names;
        for (const std::string& name : ColourNames()) names << QString::fromStdString(name);
        return QCoreApplication::translate("CommandLine",
                                           "%1；颜色可以是 #RRGGBB，或调色板中的颜色名：%2")
            .arg(bad, names.join(ListSeparator()));
    }
    if (setting == "effect")
        return QCoreApplication::translate("CommandLine",
                                           "%1；效果可以是 outline、shadow、emboss 或 none")
            .arg(bad);
    if (setting == "at")
        return QCoreApplication::translate("CommandLine",
                                           "%1；位置写作 N=X,Y，X 和 Y 是 %2 到 %3 之间的整数")
            .arg(bad)
            .arg(-kMostPlace)
            .arg(kMostPlace);
    // The sheet hint uses the same range as --at, and that range applies to each of the eight
    // numbers.
    if (setting == "sheet")
        return QCoreApplication::translate("CommandLine",
                                           "%1；纸面写作八个数 x1,y1,…,x4,y4，每个在 %2 到 %3 之间")
            .arg(bad)
            .arg(-kMostPlace)
            .arg(kMostPlace);
    if (setting == "jobs")
        return QCoreApplication::translate("CommandLine", "%1；数量可以是 1 到 %2")
            .arg(bad)
            .arg(kMostJobs);
    // The least budget is shown through MemoryAmountWords rather than as a raw number.
    if (setting == "memory-limit")
        return QCoreApplication::translate(
                   "CommandLine",
                   "%1；内存上限写作字节数，或带 K、M、G、T 的数（如 512M、2G），至少 %2")
            .arg(bad, MemoryAmountWords(kLeastMemoryBudget));
    // SettingOf keeps inner hyphens, so "shard" and "shard-count" stay apart and each gets its own
    // hint, both capped by kMostShards.
    if (setting == "shard")
        return QCoreApplication::translate("CommandLine",
                                           "%1；分片写作 K/N：共 N 片中的第 K 片，1 ≤ K ≤ N ≤ %2")
            .arg(bad)
            .arg(kMostShards);
    if (setting == "shard-count")
        return QCoreApplication::translate("CommandLine", "%1；分片数可以是 1 到 %2")
            .arg(bad)
            .arg(kMostShards);
    if (setting == "quality")
        return QCoreApplication::translate("CommandLine", "%1；质量可以是 1 到 100").arg(bad);
    // The size limits are written into the text rather than taken from a constant, so this
    // sentence does not follow any change to the sizes that are checked.
    if (setting == "size")
        return QCoreApplication::translate(
                   "CommandLine",
                   "%1；尺寸可以是 placard、full 或 宽x高（每边 1 到 16384 像素，如 1200x1600）")
            .arg(bad);
    return bad;
}

}  // namespace

// One translatable block, so a translator sees the whole usage and the key list together; it
// describes the window's keys as well as the command line.
QString GeneralHelp() {
    return QCoreApplication::translate(
        "CommandLine",
        "用法：marevisk [文件]          打开窗口；文件是工程（.marevisk）或图片时从它开始\n"
        "      marevisk render [选项] -o 输出文件\n"
        "      marevisk render --batch 表格.csv [选项] --out-dir 文件夹\n"
        "      marevisk --help | --version [--verbose]\n"
        "\n"
        "render 不打开窗口，按给定的标题、字体、颜色和背景图片制作举牌图。\n"
        "“marevisk render --help” 列出它的选项。\n"
        "\n"
        "窗口里的按键和鼠标：\n"
        "  Ctrl+Z 撤销，Ctrl+Shift+Z 或 Ctrl+Y 重做\n"
        "  Ctrl+S 保存工程，Ctrl+O 打开图片或工程，Ctrl+Shift+S 保存高清图片，\n"
        "  Ctrl+Shift+C 复制高清图片，Ctrl+V 粘贴图片作为背景，Esc 关闭窗口\n"
        "  Ctrl+= 或 Ctrl++ 放大预览，Ctrl+- 缩小，Ctrl+0 适合窗口，Ctrl+1 实际像素，\n"
        "  Ctrl+滚轮 以指针为中心缩放；滚轮、Shift+滚轮和鼠标中键拖动移动预览\n"
        "  左键拖动标题移动它，右键在图片上拖动涂鸦，右键点标题打开标题菜单\n"
        "  点中标题后：Tab 下一个标题，方向键移动 1 像素，Shift+方向键 10 像素，\n"
        "  菜单键或 Shift+F10 打开标题菜单\n"
        "标题菜单：贴在纸上、文字效果（无、描边、阴影、浮雕）、调整纸面…、放回原处、\n"
        "  适应纸面、竖排、随纸面光影、隐藏标题\n");
}

// The defaults and ranges stated here, such as quality 92, jobs 1 to 64, titles 1 to 5 and sides
// up to 16384, are plain text and are not read from the code that applies them.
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
        "  --colour N=颜色       #RRGGBB，或调色板中的颜色名：black、white、red、green、\n"
        "                        blue、yellow、cyan、magenta、orange、purple、pink、brown、\n"
        "                        darkred、darkgreen、darkblue、grey，或它们的中文名（红色……）\n"
        "  --font N=\"字体,字号[,bold][,italic][,underline][,strikeout]\"\n"
        "                        字体须已安装；没有安装时列出最接近的已安装字体\n"
        "  --at N=X,Y            标题左上角在画板上的位置（像素，-1000000 到 1000000；\n"
        "                        默认为窗口中的位置）\n"
        "  --on-sheet N[=0]      把第 N 个标题贴在纸上（=0：从纸上取下）；贴在纸上的标题\n"
        "                        适应纸面：与其他贴在纸上的标题一起放到最大并排在纸上；\n"
        "                        图片上找不到纸时须用 --sheet 给出，否则无法制作\n"
        "  --no-fit N            第 N 个标题在纸上保持自己的字号和位置\n"
        "  --vertical N[=0]      第 N 个标题竖排：自上而下成列，列从右到左\n"
        "  --flat-ink N          第 N 个标题在纸上用平涂的颜色，不随纸面光影，\n"
        "                        也不让拿纸的手指挡在字的前面\n"
        "  --effect N=效果       outline、shadow、emboss 或 none（默认）\n"
        "  --sheet X1,Y1,…,X4,Y4 纸面的四个角（左上、右上、右下、左下；默认自动寻找）\n"
        "  --size 尺寸           placard（222×389）、full（图片原有清晰度，默认）或 宽x高\n"
        "                        （每边 1 到 16384 像素，如 1200x1600）\n"
        "  --quality Q           JPEG 质量，1 到 100（默认 92）\n"
        "  --memory-limit 大小   一张图的工作一次最多取用的内存，如 512M、2G（默认为\n"
        "                        物理内存、容器的限制和地址空间的限制中最小者的一半）\n"
        "  --accept-damaged      背景图片不完整（文件被截断或有些行损坏）时照样使用读出的部分；\n"
        "                        默认这张图制作失败\n"
        "\n"
        "批量：\n"
        "  --batch 表格.csv      每行一张图；第一行是列名：out、title1…title5，\n"
        "                        以及 colour2、font1、at3、on-sheet1、fit1、vertical2、\n"
        "                        flat-ink1、effect4、background、\n"
        "                        project……；命令行上的选项是每一行的默认值，\n"
        "                        project 列让这一行从该工程开始\n"
        "  --out-dir 文件夹      输出文件所在的文件夹\n"
        "                        没有 --overwrite 时，输出文件已存在的行跳过不做：中断的批量\n"
        "                        再运行一次即补完其余的行，并清理被强行中止时留下的临时文件\n"
        "  --shard K/N           只做 N 片中的第 K 片：行号 r 满足 (r−1) mod N = K−1 的行；\n"
        "                        N 片合起来正好是整个表格。没有此选项时依次看环境变量\n"
        "                        MAREVISK_SHARD（K/N）、Slurm 任务数组的 SLURM_ARRAY_TASK_*，\n"
        "                        以及 Kubernetes 的 JOB_COMPLETION_INDEX（需加 --shard-count N）\n"
        "  --shard-count N       与 JOB_COMPLETION_INDEX 一起使用的分片数\n"
        "  --manifest 文件       每行写一个 JSON：row、output、status（made、skipped、\n"
        "                        failed）、reason、bytes、sha256\n"
        "  --overwrite           替换已有的文件（默认不替换）\n"
        "  --jobs N              同时渲染的数量，1 到 64（默认每个处理器核心一个）\n"
        "  标准错误输出是终端时显示进度和完成的数量；否则只写出错误，每个一行\n"
        "\n"
        "退出状态：0 成功；1 有图片未能制作（图片或工程无法读取、文件无法写入、\n"
        "要贴在纸上的标题找不到纸；批量中其余各行照常制作）；2 命令行有误（未知选项、\n"
        "无效的值、没有安装的字体），这时不写出任何文件。\n");
}

// The option and the value are converted once for all cases. kNone gives an empty string, so a
// caller can tell there is nothing to say.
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
            // Only this case consults the setting, which adds a hint of what is accepted. The
            // quoted option is still the text as written, with its dashes or title number.
            return BadValueWords(SettingOf(e.option), option, value);
        case ArgumentProblem::kBadTitleNumber:
            return QCoreApplication::translate("CommandLine",
                                               "选项 %1 的标题编号必须是 1 到 5：“%2”")
                .arg(option, value);
        // Here option names the option that was left out, not one that was given.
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
        // Here option carries the stray word itself.
        case ArgumentProblem::kUnexpected:
            return QCoreApplication::translate("CommandLine", "多余的参数“%1”").arg(option);
        // Here option holds the output file and value holds the row that already makes it; for
        // example, option "a.png" with value "3".
        case ArgumentProblem::kDuplicateOutput:
            return QCoreApplication::translate("CommandLine",
                                               "输出文件“%1”已由第 %2 行制作，这一行不再制作")
                .arg(option, value);
    }
    // Reached only when problem holds a value outside the enumeration; it gives an empty string,
    // as kNone does.
    return {};
}

// With no close faces the sentence ends at the missing face. Otherwise the candidates follow in
// the order given, joined by ListSeparator.
QString MissingFaceWords(const QString& option, const QString& face, const QStringList& closest) {
    if (closest.isEmpty())
        return QCoreApplication::translate("CommandLine", "选项 %1：没有安装字体“%2”")
            .arg(option, face);
    return QCoreApplication::translate("CommandLine",
                                       "选项 %1：没有安装字体“%2”；最接近的已安装字体：%3")
        .arg(option, face, closest.join(ListSeparator()));
}

}  // namespace marevisk::cli
