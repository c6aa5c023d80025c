# `cpack -G DEB` in the build folder: a Debian package of what dist/CMakeLists.txt installs, its
# library dependencies computed from the program (dpkg-shlibdeps) plus the fonts the form names
# and the libraries it opens itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marevisk)
set(CPACK_PACKAGE_VENDOR "The Marevisk developers")
set(CPACK_PACKAGE_CONTACT "The Marevisk developers <maintainers@marevisk.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "placard picture maker")
# Lines under 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
  "Marevisk makes placard pictures (举牌图): a photograph of a person
holding up a blank white sheet, onto which the user writes up to five
titles, each in its own font and colour. The titles can be dragged into
place, the photograph swapped for a picture of the user's own, a glowing
stroke drawn with the right mouse button and a dotted chip-font trace of a
short text stamped onto the picture before it is saved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://marevisk.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libheif is opened at run time, where dpkg-shlibdeps cannot see it: named here, at least the
# version built against (codecs/heif_library.cpp refuses older ones). The toolkit's own
# translations let its dialogs speak the window's language.
string(REGEX MATCH "^[0-9]+" _heif_major "${HEIF_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk, fonts-comic-neue, libheif${_heif_major} (>= ${HEIF_VERSION}), qt6-translations-l10n")
# The platform themes through which Qt shows the desktop's own file and colour dialogs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-gtk-platformtheme, qt6-xdgdesktopportal-platformtheme")
include(CPack)
