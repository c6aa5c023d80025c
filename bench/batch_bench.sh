#!/usr/bin/env bash
# Batch throughput of the command line: N placards of the base photograph at full size, as PNG,
# from one CSV table, on one core and on two, run in turn (interleaved) ROUNDS times. Prints the
# median placards per second of each and the ratio of two cores to one.
#   bench/batch_bench.sh [BINARY] [N] [ROUNDS]
set -euo pipefail
binary=${1:-build/bin/marevisk}
n=${2:-500}
rounds=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "out,title1,title2"
  for ((i = 0; i < n; i++)); do echo "sign$i.png,Name $i,生日快乐"; done
} >"$work/names.csv"

run() {  # cores jobs -> seconds
  rm -rf "$work/out"
  local start end
  start=$(date +%s.%N)
  taskset -c "$1" "$binary" render --batch "$work/names.csv" --out-dir "$work/out" \
    --jobs "$2" 2>/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

one=() two=()
for ((r = 0; r < rounds; r++)); do
  one+=("$(run 0 1)")
  two+=("$(run 0,1 2)")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
m1=$(median "${one[@]}") m2=$(median "${two[@]}")
printf 'one core:  %.2f s, %.1f placards/s\n' "$m1" "$(echo "$n / $m1" | bc -l)"
printf 'two cores: %.2f s, %.1f placards/s (%.1f per core)\n' "$m2" "$(echo "$n / $m2" | bc -l)" \
  "$(echo "$n / $m2 / 2" | bc -l)"
printf 'two cores / one core: %.2fx\n' "$(echo "$m1 / $m2" | bc -l)"
