#!/usr/bin/env bash
# Whole-process figures of splitting and stacking a 4096 x 4096 secret (half
# black at random): for each command the median of the runs' wall time and of
# their peak memory (/usr/bin/time -v).
#   bench/split_figures.sh [BUILD_DIR]             5 runs of each command
#   bench/split_figures.sh BUILD_DIR OTHER_DIR     7 runs each, the two builds'
#                                                  programs taking turns, so that
#                                                  a busy machine weighs on both alike
# Build Release first: scripts/build build-release -DCMAKE_BUILD_TYPE=Release
set -euo pipefail
cli="$(cd "${1:-build-release}" && pwd)/bin/lumisplit-cli"
other=""
if [ $# -ge 2 ]; then other="$(cd "$2" && pwd)/bin/lumisplit-cli"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 4096x4096 xc: -seed 3 +noise Random -channel R -separate -threshold 50% \
  -type bilevel secret.bmp
"$cli" split secret.bmp --scheme 2-2 -o pair >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# One run: its wall time in seconds and its peak memory in kB.
run() {
  local program=$1 start
  shift
  # time's own clock counts hundredths: the wall time is taken around it.
  start=$EPOCHREALTIME
  /usr/bin/time -v "$program" "$@" >/dev/null 2>time.txt
  rm -rf out
  echo "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')" \
    "$(awk -F': ' '/Maximum resident/ { print $2 }' time.txt)"
}
# "0.028 s 21.9 MB" from the lines of run.
figures() {
  local s kb
  s=$(cut -d' ' -f1 "$1" | median)
  kb=$(cut -d' ' -f2 "$1" | median)
  awk -v s="$s" -v kb="$kb" 'BEGIN { printf "%6.3f s %7.1f MB", s, kb / 1024 }'
}
measure() {
  : >one.txt
  : >two.txt
  local runs=5
  if [ -n "$other" ]; then runs=7; fi
  for _ in $(seq "$runs"); do
    run "$cli" "$@" >>one.txt
    if [ -n "$other" ]; then run "$other" "$@" >>two.txt; fi
  done
  if [ -n "$other" ]; then
    printf "%-66s %s   %s\n" "lumisplit-cli $*" "$(figures one.txt)" "$(figures two.txt)"
  else
    local s
    s=$(cut -d' ' -f1 one.txt | median)
    printf "%-66s %s %8.1f Mpx/s\n" "lumisplit-cli $*" "$(figures one.txt)" \
      "$(awk -v s="$s" 'BEGIN { print 4096 * 4096 / s / 1e6 }')"
  fi
}
measure split secret.bmp --scheme 2-2 -o out
measure split secret.bmp --scheme k-n -n 5 -k 3 -o out
measure split secret.bmp --scheme k-n -n 9 -k 9 -o out
measure split secret.bmp --scheme 2-2 --method square -o out
measure stack pair/capa1.bmp pair/capa2.bmp -o stacked.bmp
