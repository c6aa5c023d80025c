#!/usr/bin/env bash
# Runs every fuzz target for SECONDS over the generated seed corpora:
#   fuzz/run.sh BUILD_DIR SECONDS [WORK_DIR]
# Corpora grow in WORK_DIR (default BUILD_DIR/fuzz-work); a crash leaves its input there and
# fails the run. Memory limits are low enough to catch any allocation the targets' budgets refuse.
set -euo pipefail
build=$1 seconds=$2 work=${3:-$1/fuzz-work}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
"$build/bin/make_seeds" "$work/seeds"
# PNG, WebP, HEIC and AVIF seeds: the committed fixtures from other programs' encoders.
modern=$here/../tests/fixtures/files/modern
for kind in png webp heif; do mkdir -p "$work/seeds/$kind"; done
cp "$modern"/*.png "$work/seeds/png/"
cp "$modern"/*.webp "$work/seeds/webp/"
cp "$modern"/*.heic "$modern"/*.avif "$work/seeds/heif/"
cp "$modern"/*.png "$modern"/*.webp "$modern"/*.heic "$modern"/*.avif "$work/seeds/picture/"
# The newer shapes: Exif orientation, animations, sequences, a rotation before the size, chunks
# declaring 2 GB or with bad checksums. Not the big pictures, which take a second each.
upright=$here/../tests/fixtures/files/upright
cp "$upright"/{orient,huge_,bad_,no_}*.png "$upright"/big_text.png "$work/seeds/png/"
cp "$upright"/orient*.webp "$upright"/animated.webp "$work/seeds/webp/"
cp "$upright"/avif_*.avif "$work/seeds/heif/"
cp "$upright"/{orient,huge_,bad_,no_}*.png "$upright"/orient*.webp "$upright"/animated.webp \
  "$upright"/avif_*.avif "$work/seeds/picture/"
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
run() {
  local target=$1 seeds=$2; shift 2
  mkdir -p "$work/corpus/$target" "$work/crashes/$target"
  echo "== $target: ${seconds}s"
  "$build/bin/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=300 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$work/crashes/$target/" "$@" \
    "$work/corpus/$target" $seeds 2>&1 | grep -E '^(==|Done|stat::(number_of_executed_units|peak_rss_mb))|ERROR|SUMMARY' || true
  if compgen -G "$work/crashes/$target/*" >/dev/null; then
    echo "$target found a fault: $(ls "$work/crashes/$target")"
    return 1
  fi
}
status=0
run picture_fuzzer "$work/seeds/picture" -dict="$here/picture.dict" || status=1
run png_fuzzer "$work/seeds/png" -dict="$here/picture.dict" || status=1
run webp_fuzzer "$work/seeds/webp" -dict="$here/picture.dict" || status=1
# libheif sizes the planes of a HEVC or AV1 stream from the stream itself, which the file's own
# size box (the one we check) does not bound; its fuzz target's memory budget is 768 MiB, so its
# limit here sits above that rather than below.
run heif_fuzzer "$work/seeds/heif" -dict="$here/picture.dict" -malloc_limit_mb=1024 \
  -rss_limit_mb=2048 || status=1
run bitmap_trace_fuzzer "$work/seeds/bitmap" || status=1
run bmp_writer_fuzzer "" || status=1
run project_fuzzer "$work/seeds/project" || status=1
run paper_fuzzer "" || status=1
# Tables and command lines as the tests write them.
mkdir -p "$work/seeds/table" "$work/seeds/arguments"
printf 'out,title1,colour1,at1\na.png,Hi,red,"10,20"\n"b,c.png","say ""hi""",#00ff00,\n' \
  > "$work/seeds/table/quoted.csv"
printf '\xef\xbb\xbfout,title1,font1,on-sheet1,size,quality\r\nx.jpg,A,"Noto Sans CJK SC,20,bold",1,300x500,70\r\n' \
  > "$work/seeds/table/bom_crlf.csv"
printf -- '--title\x001=Hi\x00--colour\x001=#ff0000\x00--at\x002=60,150\x00-o\x00a.png' \
  > "$work/seeds/arguments/one.bin"
printf -- '--batch\x00t.csv\x00--out-dir\x00o\x00--jobs\x004\x00--overwrite\x00--size=full' \
  > "$work/seeds/arguments/batch.bin"
printf -- '--sheet\x000,0,10,0,10,10,0,10\x00--effect\x001=shadow\x00-o\x00x.jpg\x00--quality\x0070' \
  > "$work/seeds/arguments/sheet.bin"
run batch_table_fuzzer "$work/seeds/table" || status=1
run render_arguments_fuzzer "$work/seeds/arguments" || status=1
# Runs of the placard's edits (seeds: the tests' usual placards), exported as the command line
# exports them. The toolkit's fonts and the CJK faces it maps in take more memory than a codec.
run placard_render_fuzzer "$work/seeds/placard" -rss_limit_mb=1024 || status=1
exit $status
