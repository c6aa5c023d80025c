// The versions of the libraries the program reads and writes files with, as they run (where the
// library can say) or as it was built against: what two machines must share for their output to
// be the same byte for byte.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace marevisk {

// Name and version: libjpeg-turbo, libpng, giflib, libwebp, libheif ("" when not installed),
// zlib, libzip.
std::vector<std::pair<std::string, std::string>> FileLibraryVersions();

}  // namespace marevisk
