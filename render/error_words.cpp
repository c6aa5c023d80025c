#include "render/error_words.h"

#include <QCoreApplication>
#include <cstring>

namespace marevisk {

namespace {

// The sentences' translation context, as lupdate and the translator see it.
class Words {
    Q_DECLARE_TR_FUNCTIONS(ErrorWords)
};

}  // namespace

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
            return Words::tr("解码这张图片需要的内存过多");
        case ErrorCode::kSystem:
            return QString::fromLocal8Bit(std::strerror(failure.system_error));
        case ErrorCode::kCancelled:
            return Words::tr("已取消");
    }
    return Words::tr("图片数据已损坏，无法解码");
}

}  // namespace marevisk
