// The save button: the preview as it looks, shrunk to 222 x 389, written as a BMP image under
// the chosen name with ".jpg" appended.
#pragma once
#include <QString>

namespace marevisk {

inline constexpr int kPlacardWidth = 222;
inline constexpr int kPlacardHeight = 389;

// The file a chosen name is written to: ".jpg" is added unless the name already ends in it.
QString SaveTarget(const QString& chosen);

// The save dialog offers three file types: the 222 x 389 placard above (first, the default), and
// full-quality PNG and JPEG pictures (placard_export.h).
void SavePlacardPicture();
// The same dialog with the full-quality PNG type chosen.
void SaveFullQualityPlacard();

}  // namespace marevisk
