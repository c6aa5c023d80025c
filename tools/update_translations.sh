#!/usr/bin/env bash
# Refreshes translations/*.ts from the program's source: new texts come in unfinished (the build
# stops until they are translated), texts gone from the code are dropped. Needs qt6-l10n-tools.
#   tools/update_translations.sh          update the .ts files in place
#   tools/update_translations.sh --check  fail if the code has texts the .ts files lack
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
# Everything the program shows lives under these folders; tests, tools and benchmarks show
# nothing to users.
sources=(app core codecs render ui)
options=(-no-obsolete -locations none -extensions cpp,h -source-language zh_CN -silent)

if [ "${1:-}" = --check ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  for ts in translations/*.ts; do
    cp "$ts" "$work/"
    "$lupdate" "${options[@]}" "${sources[@]}" -ts "$work/$(basename "$ts")"
    if ! cmp -s "$ts" "$work/$(basename "$ts")"; then
      echo "$ts is not up to date with the code; run tools/update_translations.sh:" >&2
      diff -u "$ts" "$work/$(basename "$ts")" >&2 || true
      status=1
    fi
  done
  exit $status
fi

for ts in translations/*.ts; do
  "$lupdate" "${options[@]}" "${sources[@]}" -ts "$ts"
done
grep -c 'type="unfinished"' translations/*.ts || true
