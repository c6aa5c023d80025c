#!/usr/bin/env bash
# Peak memory and time of `marevisk render`, whole processes, each against a floor or a peer run
# in turn with it (interleaved, the order turned about every other round) ROUNDS times. Prints one
# table of medians, ratios and goals:
#  - a 16384 x 16384 placard of the base photograph with one title, as PNG and as JPEG: the peak
#    resident memory, goal at most 256 MiB each (held whole the picture would take 1 GiB); floor:
#    the same placard at the save button's size, the process with its toolkit, fonts and photograph
#    and no large output;
#  - a full-size JPEG placard of a 4000 x 3000 photograph with one title against `djpeg PHOTO |
#    cjpeg -quality 92` of the same photograph (two processes, so both cores, as ours uses), each
#    file synced as ours is: the wall time, goal at most 1.3 times the peer's;
#  - a batch of 40 PNG placards over that photograph, one title each, with --jobs 1, 2 and 4: the
#    peak memory each job beyond the first adds, (peak(N) - peak(1)) / (N - 1), goal at most 32 MiB;
#  - a batch of 40 JPEG placards over that photograph with --jobs 2 against its floor, `djpeg` once
#    then 40 `cjpeg -quality 92` two at a time (xargs -P 2), each file synced as ours is: the wall
#    time, goal at most 1.3 times the floor's; and --jobs 1 against --jobs 2, goal at least 1.8x,
#    as the ratio of the medians and the median of each round's ratio (the two runs of a round
#    are next to each other in time, so a machine that slows down for a while moves both), beside
#    what the floor itself gains from a second core (its cjpeg runs one at a time against two)
#    and what our own batch gains from one as two --jobs 1 processes that share nothing.
# Peaks come from GNU time's %M (for the peer: its larger process); wall times from the shell's
# microsecond clock around the same call, as time's %e counts hundredths only. A batch's peak
# varies by some 20 MB from run to run with where the allocator keeps freed bands, so the table
# gives the range of its rounds too. The photograph is made here (ImageMagick, seeded): smooth
# shapes under a light texture, with grain on every pixel.
#   bench/cli_bench.sh [BINARY] [ROUNDS] [PARTS]
# PARTS names the parts to run, comma-separated (default all): large, single, png_batch, jpeg_batch.
set -euo pipefail
binary=$(realpath "${1:-build/bin/marevisk}")
rounds=${2:-7}
parts=",${3:-large,single,png_batch,jpeg_batch},"
part() { [[ $parts == *",$1,"* ]]; }
rows=40
for tool in /usr/bin/time djpeg cjpeg convert; do
  command -v "$tool" >/dev/null || { echo "cli_bench: $tool is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A 4000 x 3000 camera-like photograph: sky, hills, a sign on its post and the sun, drawn at a
# quarter of the size, softened and textured, enlarged, then grain; 4:2:0 at quality 90.
convert -size 1000x750 gradient:'#7fa6d6-#eef0ea' \
  -fill '#55703f' -draw 'ellipse 280,790 560,300 0,360' \
  -fill '#7a9450' -draw 'ellipse 840,820 440,330 0,360' \
  -fill '#fff4d0' -draw 'circle 770,160 770,215' \
  -fill '#6e4f35' -draw 'rectangle 470,380 505,760' \
  -fill '#c9452f' -draw 'roundrectangle 380,300 600,420 12,12' \
  -blur 0x3 \
  \( -seed 5 -size 250x188 plasma:grey50-grey50 -blur 0x1 -resize 1000x750\! \) \
  -compose overlay -composite -resize 4000x3000\! \
  -seed 6 -attenuate 0.3 +noise Gaussian -sampling-factor 2x2 -quality 90 photo.jpg
{
  echo "out,title1"
  for ((i = 0; i < rows; i++)); do echo "sign$i.png,Name $i"; done
} >rows.csv
{
  echo "out,title1"
  for ((i = 0; i < rows; i++)); do echo "sign$i.jpg,Name $i"; done
} >rows_jpg.csv

declare -A wall peak  # by case: the rounds' figures, one a line

# Runs one case: its command under GNU time, standard output and error kept aside.
run() {  # case command...
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  if ! /usr/bin/time -o time.txt -f %M "$@" >out.txt 2>err.txt; then
    echo "cli_bench: $name failed:" >&2
    cat err.txt >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  wall[$name]+="$(echo "$end - $start" | bc -l)"$'\n'
  peak[$name]+="$(tail -n 1 time.txt)"$'\n'
}

case_run() {  # case
  case $1 in
    floor) run floor "$binary" render --title 1=Hello --size placard -o floor.png ;;
    big_png) run big_png "$binary" render --title 1=Hello --size 16384x16384 -o big.png ;;
    big_jpg) run big_jpg "$binary" render --title 1=Hello --size 16384x16384 -o big.jpg ;;
    jpeg) run jpeg "$binary" render --background photo.jpg --title 1=Hello -o out.jpg ;;
    peer) run peer sh -c 'djpeg photo.jpg | cjpeg -quality 92 >peer.jpg && sync peer.jpg' ;;
    jpg_jobs1 | jpg_jobs2)
      rm -rf batch
      run "$1" "$binary" render --background photo.jpg --batch rows_jpg.csv --out-dir batch \
        --jobs "${1#jpg_jobs}"
      ;;
    jpg_pair)
      # Two --jobs 1 batches at once, as two processes: what a second core gives this very work
      # when nothing is shared between the two.
      rm -rf batch batch2
      run "$1" sh -c '"$0" render --background photo.jpg --batch rows_jpg.csv --out-dir batch \
        --jobs 1 & p=$!; "$0" render --background photo.jpg --batch rows_jpg.csv \
        --out-dir batch2 --jobs 1 && wait $p' "$binary"
      ;;
    floor40 | floor40_1)
      rm -rf batch
      mkdir batch
      local at_once=2
      [[ $1 == floor40_1 ]] && at_once=1
      run "$1" sh -c 'djpeg photo.jpg >batch/photo.ppm && seq '"$rows"' | xargs -P '"$at_once"' \
        -I{} sh -c "cjpeg -quality 92 batch/photo.ppm >batch/f{}.jpg && sync batch/f{}.jpg"'
      ;;
    jobs1 | jobs2 | jobs4)
      rm -rf batch
      run "$1" "$binary" render --background photo.jpg --batch rows.csv --out-dir batch \
        --jobs "${1#jobs}"
      ;;
  esac
  rm -rf floor.png big.png big.jpg out.jpg peer.jpg batch batch2
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
groups=()
part large && groups+=("floor big_png big_jpg")
part single && groups+=("jpeg peer")
part png_batch && groups+=("jobs1 jobs2 jobs4")
part jpeg_batch && groups+=("jpg_jobs2 floor40 jpg_jobs1 floor40_1 jpg_pair")
for ((r = 0; r < rounds; r++)); do
  for group in "${groups[@]}"; do
    read -ra cases <<<"$group"
    if ((r % 2)); then
      for ((i = ${#cases[@]} - 1; i >= 0; i--)); do case_run "${cases[i]}"; done
    else
      for c in "${cases[@]}"; do case_run "$c"; done
    fi
  done
  echo "round $((r + 1))/$rounds done" >&2
done

median() { sort -g | awk 'NF {a[++n] = $1} END {print a[int((n + 1) / 2)]}'; }
mib() { printf '%s' "${peak[$1]}" | median | awk '{printf "%.1f", $1 / 1024}'; }
range() { printf '%s' "${peak[$1]}" | sort -g | awk 'NF {a[++n] = $1} END {
  printf "%.1f-%.1f MiB (range)", a[1] / 1024, a[n] / 1024}'; }
secs() { printf '%s' "${wall[$1]}" | median; }
verdict() { echo "$1" | bc -l | awk '{print ($1 == 1) ? "PASS" : "FAIL"}'; }

row() { printf '%-44s %12s %24s %8s %12s  %s\n' "$@"; }
printf '%d rounds, medians; 4000x3000 photograph, %d-row batch; load average %s, then %s\n' \
  "$rounds" "$rows" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)"
row "measure" "ours" "floor / peer" "ratio" "goal" ""
part large && for kind in PNG:big_png JPEG:big_jpg; do
  p=$(mib "${kind#*:}") f=$(mib floor)
  row "16384x16384 ${kind%:*}, peak RSS ($(printf '%.2f' "$(secs "${kind#*:}")") s)" "$p MiB" \
    "$f MiB (222x389)" "$(printf '%.2fx' "$(echo "$p / $f" | bc -l)")" "<= 256 MiB" \
    "$(verdict "$p <= 256")"
done
if part single; then
  o=$(secs jpeg) e=$(secs peer)
  ratio=$(echo "$o / $e" | bc -l)
  row "4000x3000 JPEG, wall time" "$(printf '%.3f s' "$o")" \
    "$(printf '%.3f s (djpeg|cjpeg)' "$e")" "$(printf '%.3fx' "$ratio")" "<= 1.30x" \
    "$(verdict "$ratio <= 1.3")"
  row "  its peak RSS" "$(mib jpeg) MiB" "$(mib peer) MiB (djpeg|cjpeg)" "" "" ""
fi
part large && row "  the floor's wall time (222x389)" "$(printf '%.3f s' "$(secs floor)")" "" "" "" ""
if part png_batch; then
  one=$(mib jobs1)
  row "batch of $rows PNG, --jobs 1, peak RSS ($(printf '%.2f' "$(secs jobs1)") s)" "$one MiB" \
    "$(range jobs1)" "" "" ""
  for n in 2 4; do
    p=$(mib "jobs$n")
    extra=$(echo "($p - $one) / ($n - 1)" | bc -l)
    row "batch, --jobs $n, peak RSS ($(printf '%.2f' "$(secs "jobs$n")") s)" "$p MiB" \
      "$(range "jobs$n")" "" "" ""
    row "  per job beyond the first" "$(printf '%.1f MiB' "$extra")" "" "" "<= 32 MiB" \
      "$(verdict "$extra <= 32")"
  done
fi
part jpeg_batch || exit 0
b2=$(secs jpg_jobs2) b1=$(secs jpg_jobs1) fl=$(secs floor40)
ratio=$(echo "$b2 / $fl" | bc -l)
row "batch of $rows JPEG, --jobs 2, wall time" "$(printf '%.3f s' "$b2")" \
  "$(printf '%.3f s (djpeg, cjpeg -P2)' "$fl")" "$(printf '%.3fx' "$ratio")" "<= 1.30x" \
  "$(verdict "$ratio <= 1.3")"
scale=$(echo "$b1 / $b2" | bc -l)
row "  --jobs 1 / --jobs 2" "$(printf '%.3f s' "$b1")" "" "$(printf '%.3fx' "$scale")" ">= 1.80x" \
  "$(verdict "$scale >= 1.8")"
paired=$(paste <(printf '%s' "${wall[jpg_jobs1]}") <(printf '%s' "${wall[jpg_jobs2]}") |
  awk 'NF == 2 {print $1 / $2}' | median)
row "  the same, each round's own ratio" "" "" "$(printf '%.3fx' "$paired")" ">= 1.80x" \
  "$(verdict "$paired >= 1.8")"
f1=$(secs floor40_1)
row "  the floor, one cjpeg at a time / two" "" "$(printf '%.3f s' "$f1")" \
  "$(printf '%.3fx' "$(echo "$f1 / $fl" | bc -l)")" "" ""
pair=$(secs jpg_pair)
row "  --jobs 1 / two --jobs 1 processes at once" "" "$(printf '%.3f s (both)' "$pair")" \
  "$(printf '%.3fx' "$(echo "2 * $b1 / $pair" | bc -l)")" "" ""
