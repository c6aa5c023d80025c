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
// dialog offers three file types: the 222 x 389 placard above (first, the default), and
// full-quality PNG and JPEG pictures (placard_export.h).
void SavePlacardPicture(QWidget* preview);
// The same dialog with the full-quality PNG type chosen.
void SaveFullQualityPlacard(QWidget* preview);

}  // namespace marevisk
