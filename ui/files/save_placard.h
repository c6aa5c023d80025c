// The save button: the preview as it looks, shrunk to 222 x 389, written as a BMP image under
// the chosen name with ".jpg" appended.
#pragma once
#include <QString>

class QWidget;

namespace marevisk {

inline constexpr int kPlacardWidth = 222;
inline constexpr int kPlacardHeight = 389;

// The file a chosen name is written to: ".jpg" is added unless the name already ends in it.
QString SaveTarget(const QString& chosen);

// Asks for a name and writes `preview` as it looks; a missing preview writes nothing. The save
// dialog offers four file types: the 222 x 389 placard above (first, the default), full-quality
// PNG and JPEG pictures (placard_export.h) and the placard project (project_files.h). A picture
// saved as the placard is counts as saved work (closing asks nothing until the next change).
void SavePlacardPicture(QWidget* preview);
// The same dialog with the full-quality PNG type chosen.
void SaveFullQualityPlacard(QWidget* preview);
// The same dialog with the project type chosen; true when something was saved.
bool SavePlacardProject(QWidget* preview);

}  // namespace marevisk
