#!/usr/bin/env bash
# Whole-process figures of splitting and stacking a 4096 x 4096 secret (half
# black at random), then of the pictures far larger than a band of rows:
# a stack of nine 20000 x 20000 shares and a split of a secret of 1 GiB of
# pixels (92672 x 92672 at 1 bit, a sparse file: all black). For each
# command the median of the runs' wall time and of their peak memory
# (/usr/bin/time -v). The large ones write about 2.5 GB per run into a
# folder under $TMPDIR (or /tmp) and take a few minutes.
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

# A 1-bit BMP header of width x height followed by its pixels as a sparse
# file: every byte 0, all black.
sparse_bmp() {
  local file=$1 width=$2 height=$3 stride size
  stride=$(((width + 31) / 32 * 4))
  size=$((62 + stride * height))
  le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
  # shellcheck disable=SC2059
  printf "BM$(le32 "$size")$(le32 0)$(le32 62)$(le32 40)$(le32 "$width")$(le32 "$height")\x01\x00\x01\x00$(le32 0)$(le32 $((stride * height)))$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 16777215)" >"$file"
  truncate -s "$size" "$file"
}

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
# measure PIXELS ARGS...: the command's figures, and its pixels per second.
measure() {
  local pixels=$1
  shift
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
      "$(awk -v s="$s" -v px="$pixels" 'BEGIN { print px / s / 1e6 }')"
  fi
}
px=$((4096 * 4096))
measure $px split secret.bmp --scheme 2-2 -o out
measure $px split secret.bmp --scheme k-n -n 5 -k 3 -o out
measure $px split secret.bmp --scheme k-n -n 9 -k 9 -o out
measure $px split secret.bmp --scheme 2-2 --method square -o out
measure $px stack pair/capa1.bmp pair/capa2.bmp -o stacked.bmp
# The methods that hold the pictures whole.
for seed in 4 5; do
  convert -size 4096x4096 xc: -seed $seed +noise Random -channel R -separate -threshold 50% \
    -type bilevel cover$seed.bmp
done
measure $px split secret.bmp --scheme 2-2 --method sampling -o out
measure $px split secret.bmp --scheme 2-2 --method extended-size --cover cover4.bmp \
  --cover cover5.bmp -o out
measure $px split secret.bmp --scheme 2-2 --method extended-detail --cover cover4.bmp \
  --cover cover5.bmp -o out

# Far larger than a band: nine 20000 x 20000 shares (of a sparse secret),
# stacked; a secret of 1 GiB of pixels, split.
sparse_bmp wide.bmp 20000 20000
"$cli" split wide.bmp --scheme n-n -n 9 -o nine >/dev/null
measure $((20000 * 20000)) stack nine/capa{1..9}.bmp -o stacked.bmp
measure $((20000 * 20000)) split wide.bmp --scheme 2-2 -o out
measure $((20000 * 20000)) split wide.bmp --scheme 2-2 --method sampling -o out
measure $((20000 * 20000)) split wide.bmp --scheme 2-2 --method square -o out
rm -rf nine wide.bmp stacked.bmp
sparse_bmp giga.bmp 92672 92672
measure $((92672 * 92672)) split giga.bmp --scheme 2-2 -o out
