#!/usr/bin/env bash
# Builds the Debian package from the build folder into an empty folder and checks it: the
# program, menu entry, icon and type of project files inside at /usr (the type as a package for
# the shared MIME database, which Debian's trigger builds, never as a built database of its own),
# dependencies computed from the program plus the fonts and libheif, and no error from lintian
# (its warnings are printed).
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/marevisk_*.deb)
[ -f "${debs[0]}" ] || { cat "$out/cpack.log" >&2; fail "no package made"; exit 1; }
deb=${debs[0]}
echo "made $(basename "$deb")"

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/marevisk ./usr/share/applications/org.marevisk.Marevisk.desktop \
  ./usr/share/icons/hicolor/48x48/apps/org.marevisk.Marevisk.png \
  ./usr/share/metainfo/org.marevisk.Marevisk.metainfo.xml \
  ./usr/share/mime/packages/org.marevisk.Marevisk.xml \
  ./usr/share/man/man1/marevisk.1.gz ./usr/share/doc/marevisk/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
built=$(grep -oE '\./usr/share/(mime/.*[^/]|applications/mimeinfo\.cache)$' <<<"$contents" |
  grep -v '^\./usr/share/mime/packages/') || true
[ -z "$built" ] || fail "package holds files of the desktop's own databases:" $built

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in fonts-noto-cjk fonts-comic-neue libqt6widgets6 libjpeg62-turbo libgif7 libheif1 libc6; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends lacks $d"
done
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "Section is not graphics"

# Lintian exits non-zero on errors; its E: lines say which.
lintian_status=0
report=$(lintian "$deb" 2>&1) || lintian_status=$?
printf '%s\n' "$report"
grep -q '^E:' <<<"$report" && fail "lintian reports errors"
[ $lintian_status -eq 0 ] || fail "lintian exited with $lintian_status"
[ $status -eq 0 ] && echo "package builds and lintian reports no error"
exit $status
