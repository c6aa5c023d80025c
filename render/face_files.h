// The font file each of the form's faces is drawn from on this machine: what two machines must
// share for their placards to come out the same.
#pragma once
#include <QString>
#include <vector>

namespace marevisk {

struct FaceFile {
    QString face;    // as the form names it: "宋体", "微软雅黑", "Comic Sans MS"
    QString family;  // the installed family that stands in for it (itself when installed)
    QString file;    // the font file fontconfig gives for that family; empty when none
};

// After MapFormFonts.
std::vector<FaceFile> FormFaceFiles();

// The versions of the text libraries under the toolkit, as they run.
const char* ShapingLibraryVersion();  // HarfBuzz
int FontConfigVersion();              // fontconfig, as 21401 for 2.14.1

}  // namespace marevisk
