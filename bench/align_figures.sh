#!/usr/bin/env bash
# Whole-process figures of lumisplit-cli align: two shares of a (2,2) set of
# N x N pixels (N = 1024, 4096, 8192), the second rolled by about a third of
# its side each way (so that it lies on the first at a negative offset, and
# wrapped round), aligned and their stack written. Each under /usr/bin/time -v
# ROUNDS times (5 by default) in a folder on tmpfs; the figures are medians
# of the wall-clock time and of the peak resident memory.
#   bench/align_figures.sh BUILD [ROUNDS]
# Build as Release without GUI, e.g.
#   cmake -S . -B /tmp/rel-align -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMISPLIT_TESTS=OFF \
#     -DLUMISPLIT_BENCH=OFF -DLUMISPLIT_GUI=OFF && cmake --build /tmp/rel-align
set -euo pipefail
cli="$(cd "$1" && pwd)/bin/lumisplit-cli"
rounds=${2:-5}
work=$(mktemp -d /dev/shm/lumisplit-align.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for n in 1024 4096 8192; do
  q=$((n / 4))
  convert -size "${n}x${n}" xc:white -fill black -draw "rectangle $q,$q $((2 * q)),$((3 * q))" \
    -type bilevel "secret$n.bmp"
  "$cli" split "secret$n.bmp" --scheme 2-2 -o "set$n" --seed 1 >/dev/null
  convert "set$n/capa2.bmp" -roll "+$((n / 3))+$((n / 3 + 7))" -type bilevel "BMP3:rolled$n.bmp"
  times=() memory=()
  for _ in $(seq "$rounds"); do
    /usr/bin/time -v "$cli" align "set$n/capa1.bmp" "rolled$n.bmp" -o "stack$n.bmp" \
      >out.txt 2>time.txt
    times+=("$(awk -F': ' '/Elapsed/ { split($2, t, ":"); print t[1] * 60 + t[2] }' time.txt)")
    memory+=("$(awk -F': ' '/Maximum resident/ { print $2 }' time.txt)")
  done
  echo "$n x $n: $(head -1 out.txt)"
  echo "  median wall-clock $(printf '%s\n' "${times[@]}" | median) s," \
       "median peak memory $(( $(printf '%s\n' "${memory[@]}" | median) / 1024 )) MiB" \
       "(rounds: ${times[*]} s)"
done
