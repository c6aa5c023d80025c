/*
 * Turns a Failure into the sentence shown to the user, passing each fixed message through Qt
 * translation and taking the operating system's own text for system errors.
 */
#include "platform/qt/error_words.h"

#include <QCoreApplication>
#include <cstring>

namespace marevisk {

QString ErrorWords(const Failure& failure) {
    // Every message is looked up under the single context "ErrorWords", so translation files must
    // list them there.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("ErrorWords", text);
    };
    switch (failure.code) {
        case ErrorCode::kNone:
            // No failure gives an empty string.
            return {};
        case ErrorCode::kEmpty:
            return tr("文件是空的，或无法读取");
        case ErrorCode::kNotAFile:
            return tr("这不是一个普通文件（可能是文件夹、设备或管道）");
        case ErrorCode::kFileTooLarge:
            return tr("文件过大（最多 256 MB）");
        case ErrorCode::kNotAPicture:
            return tr(
                "不是可识别的图片（支持 JPEG、PNG、GIF、BMP、WebP、HEIC、AVIF、图标、光标和 PCX）");
        case ErrorCode::kUnsupported:
            return tr("这种图片的变体不受支持");
        case ErrorCode::kDamaged:
            return tr("图片数据已损坏，无法解码");
        case ErrorCode::kCutOff:
            return tr("图片文件不完整（数据被截断）");
        case ErrorCode::kTooLarge:
            return tr("图片尺寸过大（每边最多 16384 像素）");
        case ErrorCode::kTooMuchMemory:
            return tr("解码这张图片需要的内存过多");
        case ErrorCode::kSystem:
            // The system's message for the stored error number, converted from the local 8-bit
            // encoding and not translated.
            return QString::fromLocal8Bit(std::strerror(failure.system_error));
        case ErrorCode::kCancelled:
            return tr("已取消");
    }
    // Reached only for a code outside the listed values; it then reads the same as damaged data.
    return tr("图片数据已损坏，无法解码");
}

}  // namespace marevisk
