#!/usr/bin/env bash
# Installs the build into an empty prefix and checks the tree as a desktop reads it: each file
# where desktops look for it, the desktop entry and the AppStream metadata valid
# (desktop-file-validate, appstreamcli), every icon of the size its folder names, and the manual
# page formatting without complaint.
# Usage: validate_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=org.marevisk.Marevisk
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/marevisk
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/marevisk.1.gz
  share/doc/marevisk/copyright
  share/doc/marevisk/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
for n in "${sizes[@]}"; do expected+=("share/icons/hicolor/${n}x${n}/apps/$id.png"); done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/marevisk" ] || fail "bin/marevisk is not executable"

# The validators print their findings; any error is a failure.
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"

# The entry starts the installed program and names the installed icon.
entry=$prefix/share/applications/$id.desktop
grep -qx 'Exec=marevisk' "$entry" || fail "Exec is not marevisk"
grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"
grep -q '^Categories=Graphics;' "$entry" || fail "not in the Graphics category"
grep -q '^Name\[en\]=' "$entry" && grep -q '^Comment\[en\]=' "$entry" || fail "no English name"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo does not launch $id.desktop"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for n in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png
  [ -f "$png" ] || continue
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print ($1*16777216 + $2*65536 + $3*256 + $4), ($5*16777216 + $6*65536 + $7*256 + $8) }')
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "${n}x${n} icon is ${w}x${h}"
done

# The manual page formats without warnings.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/marevisk.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "manual page: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/marevisk.1.gz" 2>/dev/null |
  grep -qE 'marevisk +- +make placard pictures' || fail "manual page has no NAME line"

[ $status -eq 0 ] && echo "installed tree at a fresh prefix is complete and valid"
exit $status
