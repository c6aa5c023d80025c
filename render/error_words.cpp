/*
 * Turns failure codes, project problems and byte counts into translatable sentences, all under the
 * one translation context ErrorWords. Every failure code gets a fixed sentence, except kSystem,
 * which uses the C library's text for the error number, and kTooMuchMemory, which names both sizes
 * through MemoryAmountWords when they are known. ProjectWords for an opened project falls back on
 * ErrorWords for its background picture's failure.
 */
#include "render/error_words.h"

#include <QCoreApplication>
#include <cstring>

#include "render/placard_project.h"

namespace marevisk {

namespace {

// The sentences' translation context, as lupdate and the translator see it.
class Words {
    // Gives this class a static tr() whose context is ErrorWords, so every sentence in this file
    // shares that context.
    Q_DECLARE_TR_FUNCTIONS(ErrorWords)
};

}  // namespace

QString DamageWords(ErrorCode damage) {
    // Any code other than kCutOff gets the damaged-rows sentence.
    return damage == ErrorCode::kCutOff ? Words::tr("文件在图片读完之前就结束了，后面的行缺失")
                                        : Words::tr("有些行的数据已损坏，无法解码");
}

QString MemoryAmountWords(std::uint64_t bytes) {
    // Below 10 GiB the amount is given in whole megabytes, rounded up: 1.5 MiB gives 2 MB and 5
    // GiB gives 5120 MB. From 10 GiB on it is given in gigabytes with one decimal, so 12.5 GiB
    // gives 12.5 GB. %L1 formats the number in the user's locale.
    constexpr std::uint64_t kMiB = 1ull << 20, kGiB = 1ull << 30;
    // Whole megabytes up to a few gigabytes; beyond, gigabytes with one decimal.
    if (bytes < 10 * kGiB) return Words::tr("%L1 MB").arg((bytes + kMiB - 1) / kMiB);
    return Words::tr("%L1 GB").arg(double(bytes) / double(kGiB), 0, 'f', 1);
}

QString ErrorWords(const Failure& failure) {
    switch (failure.code) {
        case ErrorCode::kNone:
            return {};
        case ErrorCode::kEmpty:
            return Words::tr("文件是空的，或无法读取");
        case ErrorCode::kNotAFile:
            return Words::tr("这不是一个普通文件（可能是文件夹、设备或管道）");
        case ErrorCode::kFileTooLarge:
            return Words::tr("文件过大（最多 256 MB）");
        case ErrorCode::kNotAPicture:
            return Words::tr(
                "不是可识别的图片（支持 JPEG、PNG、GIF、BMP、WebP、HEIC、AVIF、图标、光标和 PCX）");
        case ErrorCode::kUnsupported:
            return Words::tr("这种图片的变体不受支持");
        case ErrorCode::kDamaged:
            return Words::tr("图片数据已损坏，无法解码");
        case ErrorCode::kCutOff:
            return Words::tr("图片文件不完整（数据被截断）");
        case ErrorCode::kTooLarge:
            return Words::tr("图片尺寸过大（每边最多 16384 像素）");
        case ErrorCode::kTooMuchMemory:
            // A zero `needed` means the sizes are unknown, so the general sentence is used
            // instead.
            if (failure.needed > 0)
                return Words::tr("需要 %1 内存，超过了允许的 %2")
                    .arg(MemoryAmountWords(failure.needed), MemoryAmountWords(failure.allowed));
            return Words::tr("解码这张图片需要的内存过多");
        case ErrorCode::kSystem:
            // strerror's text comes in the local 8-bit encoding, hence fromLocal8Bit. It is not
            // passed through tr().
            return QString::fromLocal8Bit(std::strerror(failure.system_error));
        case ErrorCode::kCancelled:
            return Words::tr("已取消");
        case ErrorCode::kInternal:
            return Words::tr("程序内部出错，工作没有完成");
    }
    // A code value outside the enumerators leaves the switch and gets the same sentence as
    // kDamaged.
    return Words::tr("图片数据已损坏，无法解码");
}

QString ProjectWords(ProjectProblem problem) {
    switch (problem) {
        case ProjectProblem::kNone:
            return {};
        case ProjectProblem::kNotAZip:
            return Words::tr("这不是举牌图工程文件（不是 zip 文件）");
        case ProjectProblem::kDamaged:
            return Words::tr("工程文件已损坏或不完整");
        case ProjectProblem::kNotAProject:
            return Words::tr("这个 zip 文件不是举牌图工程");
        case ProjectProblem::kTooManyEntries:
            return Words::tr("工程文件里的条目过多");
        case ProjectProblem::kUnsafeName:
            return Words::tr("工程文件里有不安全的条目名（含“..”或绝对路径）");
        case ProjectProblem::kEntryTooLarge:
            return Words::tr("工程文件里的条目声明的大小过大");
        case ProjectProblem::kWrongSize:
            return Words::tr("工程文件里的条目大小与声明的不符");
        case ProjectProblem::kUnsupported:
            return Words::tr("工程文件里的条目已加密或使用了不支持的压缩方式");
        case ProjectProblem::kNoPlacard:
            return Words::tr("工程文件里没有 placard.json");
        case ProjectProblem::kNoBackground:
            return Words::tr("工程文件里缺少背景图片");
        case ProjectProblem::kNotJson:
            return Words::tr("placard.json 不是有效的 JSON");
        case ProjectProblem::kTooLarge:
            return Words::tr("placard.json 过大");
        case ProjectProblem::kNotAPlacard:
            return Words::tr("placard.json 不是举牌图");
        case ProjectProblem::kNewerVersion:
            return Words::tr("这个工程由更新版本的程序保存，请升级程序后再打开");
        case ProjectProblem::kMissingField:
            return Words::tr("placard.json 缺少必需的字段");
        case ProjectProblem::kWrongType:
            return Words::tr("placard.json 中有类型错误的字段");
        case ProjectProblem::kOutOfRange:
            return Words::tr("placard.json 中有超出范围的值");
        case ProjectProblem::kTooMuchDrawing:
            return Words::tr("工程里的涂鸦记录过多");
    }
    // Likewise, a value outside ProjectProblem reads as a damaged or incomplete project.
    return Words::tr("工程文件已损坏或不完整");
}

QString ProjectWords(const OpenedProject& opened) {
    // With no project problem, the background picture's failure is taken as the reason the project
    // cannot be used.
    if (opened.problem != ProjectProblem::kNone) return ProjectWords(opened.problem);
    return Words::tr("工程的背景图片无法使用：%1").arg(ErrorWords(opened.picture));
}

}  // namespace marevisk
