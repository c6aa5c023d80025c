/*
 * For each of the form's three faces, finds the family Qt resolves it to and asks fontconfig which
 * file that family matches. The version functions report the HarfBuzz and fontconfig libraries
 * actually running.
 */
#include "render/face_files.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <QFont>
#include <QFontInfo>
#include <memory>

namespace marevisk {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

QString FileOf(const QString& family) {
    // The deleter frees both patterns on every return path. A failed allocation or match gives an
    // empty name.
    std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    if (!pattern) return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(name.constData()));
    // Fontconfig's configured and default substitutions are applied before matching, so the file
    // is the one its matcher picks.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternFree> match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(file));
}

}  // namespace

std::vector<FaceFile> FormFaceFiles() {
    std::vector<FaceFile> out;
    for (const char* face : {"宋体", "微软雅黑", "Comic Sans MS"}) {
        FaceFile f;
        f.face = QString::fromUtf8(face);
        // QFontInfo reports the family actually used, which reflects substitutions already
        // installed by MapFormFonts.
        f.family = QFontInfo(QFont(f.face)).family();
        f.file = FileOf(f.family);
        out.push_back(f);
    }
    return out;
}

const char* ShapingLibraryVersion() {
    return hb_version_string();
}

int FontConfigVersion() {
    return FcGetVersion();
}

}  // namespace marevisk
