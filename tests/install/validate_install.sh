#!/usr/bin/env bash
# Installs the build into an empty prefix and checks the tree as a desktop reads it: each file
# where desktops look for it, the desktop entry and the AppStream metadata valid
# (desktop-file-validate, appstreamcli), every icon of the size its folder names, the manual
# page formatting without complaint, and project files known by their type and opened with the
# program (the MIME and menu databases built as Debian's triggers build them, then asked through
# GLib's gio as file managers ask).
# Usage: validate_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
db=$(mktemp -d)  # the data folder of a desktop that has the installed type and menu entry
trap 'rm -rf "$prefix" "$db"' EXIT
id=org.marevisk.Marevisk
project_type=application/x-marevisk-project
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/marevisk
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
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

# The entry starts the installed program, handing it the file it opens, names the installed icon
# and the type of project files.
entry=$prefix/share/applications/$id.desktop
grep -qx 'Exec=marevisk %f' "$entry" || fail "Exec is not marevisk %f"
grep -qE "^MimeType=(.*;)?$project_type;" "$entry" || fail "MimeType does not name $project_type"
grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"
grep -q '^Categories=Graphics;' "$entry" || fail "not in the Graphics category"
grep -q '^Name\[en\]=' "$entry" && grep -q '^Comment\[en\]=' "$entry" || fail "no English name"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo does not launch $id.desktop"
grep -q "<mediatype>$project_type</mediatype>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo does not provide $project_type"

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

# Project files as a desktop sees them. A scratch data folder holds the installed type and menu
# entry beside the system's standard types (application/zip among them) and nothing else; the
# databases are built there as Debian's shared-mime-info and desktop-file-utils triggers build
# them, with any complaint a failure.
mkdir -p "$db/share/mime/packages" "$db/share/applications" "$db/home" "$db/config" "$db/bin"
cp "$prefix/share/mime/packages/$id.xml" "$db/share/mime/packages/"
cp /usr/share/mime/packages/freedesktop.org.xml "$db/share/mime/packages/"
cp "$entry" "$db/share/applications/"
export XDG_DATA_DIRS=$db/share XDG_DATA_HOME=$db/home XDG_CONFIG_HOME=$db/config \
  XDG_CONFIG_DIRS=$db/config GIO_USE_VFS=local
for update in "update-mime-database $db/share/mime" \
  "update-desktop-database $db/share/applications"; do
  if ! complaints=$($update 2>&1 >/dev/null) || [ -n "$complaints" ]; then
    fail "$update: $complaints"
  fi
done

# What the built MIME database says of the type.
mime=$db/share/mime
grep -qx "[0-9]*:$project_type:\*\.marevisk" "$mime/globs2" || fail "globs2 lacks *.marevisk"
LC_ALL=C grep -aqF ":$project_type]" "$mime/magic" || fail "magic has no rule for $project_type"
grep -qx "$project_type application/zip" "$mime/subclasses" || fail "$project_type is no zip"
grep -qx "$project_type:$id" "$mime/icons" || fail "$project_type does not show the program's icon"
grep -qx "$project_type:image-x-generic" "$mime/generic-icons" ||
  fail "$project_type has no generic icon"
grep -sqF '<comment>Placard project</comment>' "$mime/$project_type.xml" &&
  grep -sqF '<comment xml:lang="zh_CN">举牌图工程</comment>' "$mime/$project_type.xml" ||
  fail "$project_type lacks its English or Chinese comment"

# Files as GLib judges them by name and first bytes. A project starts as every project the
# program writes: with the zip entry "mimetype", stored, holding the type, so the type lies at
# byte 38. An entry is its local header (signature, version 1.0, no flags, stored, no date, the
# data's CRC-32, both sizes, name length, no extra field), its name and its data; gzip's output
# ends with the CRC-32 and the size, both little-endian as in a zip.
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
stored_entry() {
  printf 'PK\003\004'; le16 10; le16 0; le16 0; le32 0
  printf %s "$2" | gzip -c | tail -c8 | head -c4
  le32 ${#2}; le32 ${#2}; le16 ${#1}; le16 0
  printf %s%s "$1" "$2"
}
files=$db/files
mkdir "$files"
stored_entry mimetype "$project_type" >"$files/Placard 1.marevisk"
stored_entry mimetype "$project_type" >"$files/placard-without-extension"
stored_entry notes.txt "Not a placard" >"$files/archive-without-extension"
if ! command -v gio >/dev/null; then
  fail "no gio (Debian package libglib2.0-bin) to ask how a desktop takes project files"
else
  for f in "Placard 1.marevisk:$project_type" "placard-without-extension:$project_type" \
    "archive-without-extension:application/zip"; do
    got=$(gio info -a standard::content-type "$files/${f%%:*}" |
      sed -n 's/^ *standard::content-type: //p') || true
    [ "$got" = "${f#*:}" ] || fail "${f%%:*} is taken for '$got', not ${f#*:}"
  done

  # The menu entry is the default program for the type, and opening a project runs it with the
  # project's path. A stand-in for the program takes its place on PATH (desktops offer an entry
  # only while its TryExec program is there) and writes its arguments into a pipe; reading the
  # pipe waits until it has run (the timeout only ends a launch that never comes).
  mkfifo "$db/arguments"
  cat >"$db/bin/marevisk" <<EOF
#!/bin/sh
printf '%s\n' "\$#" "\$@" >'$db/arguments'
EOF
  chmod +x "$db/bin/marevisk"
  export PATH=$db/bin:$PATH
  handlers=$(LC_ALL=C.UTF-8 gio mime "$project_type" 2>&1) || true
  [[ ${handlers%%$'\n'*} == *": $id.desktop" ]] ||
    fail "$id.desktop is not the default program for $project_type: $handlers"
  if gio open "$files/Placard 1.marevisk"; then
    arguments=$(timeout 60 cat "$db/arguments") || true
    [ "$arguments" = "$(printf '1\n%s' "$files/Placard 1.marevisk")" ] ||
      fail "opening a project ran marevisk with: ${arguments:-nothing}"
  else
    fail "gio open cannot open a project"
  fi
fi

[ $status -eq 0 ] && echo "installed tree at a fresh prefix is complete and valid"
exit $status
