#!/usr/bin/env bash
# Whole-process figures of splitting and stacking a 4096 x 4096 secret (half
# black at random): for each command the median of 5 runs of wall time and of
# peak memory (/usr/bin/time -v). Usage: bench/split_figures.sh [BUILD_DIR]
# Build Release first: scripts/build build-release -DCMAKE_BUILD_TYPE=Release
set -euo pipefail
cli="$(cd "${1:-build-release}" && pwd)/bin/lumisplit-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 4096x4096 xc: -seed 3 +noise Random -channel R -separate -threshold 50% \
  -type bilevel secret.bmp
"$cli" split secret.bmp --scheme 2-2 -o pair >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
measure() {
  local seconds=() kilobytes=() start
  for _ in 1 2 3 4 5; do
    # time's own clock counts hundredths: the wall time is taken around it.
    start=$EPOCHREALTIME
    /usr/bin/time -v "$cli" "$@" >/dev/null 2>time.txt
    seconds+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')")
    kilobytes+=("$(awk -F': ' '/Maximum resident/ { print $2 }' time.txt)")
  done
  local s kb
  s=$(printf '%s\n' "${seconds[@]}" | median)
  kb=$(printf '%s\n' "${kilobytes[@]}" | median)
  awk -v s="$s" -v kb="$kb" -v cmd="lumisplit-cli $*" 'BEGIN {
    printf "%-70s %7.3f s %8.1f Mpx/s %7.1f MB\n", cmd, s, 4096 * 4096 / s / 1e6, kb / 1024 }'
}
measure split secret.bmp --scheme 2-2 -o out
measure split secret.bmp --scheme k-n -n 5 -k 3 -o out
measure split secret.bmp --scheme k-n -n 9 -k 9 -o out
measure split secret.bmp --scheme 2-2 --method square -o out
measure stack pair/capa1.bmp pair/capa2.bmp -o stacked.bmp
