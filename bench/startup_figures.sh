#!/usr/bin/env bash
# Whole-process figures of what start-up costs lumisplit-cli: --version against
# `true`, and split --scheme 2-2 of a 4096 x 4096 1-bit BMP and stack of its
# two shares against minimal C programs doing the same draws and writes
# (bench/minimal/, on one thread; lumisplit-cli's split is also measured on
# one thread, beside its default of every core). Every program runs under /usr/bin/time -v, in rounds that
# take turns (the order turned each round, so that a busy machine weighs on
# all alike), in a folder on tmpfs (/dev/shm); the figures are medians.
#   bench/startup_figures.sh OLD_BUILD NEW_BUILD [ROUNDS]   (21 rounds by default)
# Build both as Release without GUI, e.g.
#   cmake -S . -B /tmp/rel-lazy -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMISPLIT_TESTS=OFF \
#     -DLUMISPLIT_BENCH=OFF -DLUMISPLIT_GUI=OFF && cmake --build /tmp/rel-lazy --target lumisplit-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old="$(cd "$1" && pwd)/bin/lumisplit-cli"
new="$(cd "$2" && pwd)/bin/lumisplit-cli"
rounds=${3:-21}
work=$(mktemp -d /dev/shm/lumisplit-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cc -O2 -Wall -Wextra -o split22 "$here/minimal/split22.c" -lsodium
cc -O2 -Wall -Wextra -o stack2 "$here/minimal/stack2.c"
convert -size 4096x4096 xc: -seed 3 +noise Random -channel R -separate -threshold 50% \
  -type bilevel secret.bmp
"$new" split secret.bmp --scheme 2-2 -o pair >/dev/null

# The commands measured, by name; each line: name, then the command.
commands=(
  "true|true"
  "old --version|$old --version"
  "new --version|$new --version"
  "old split 2-2|$old split secret.bmp --scheme 2-2 -o out"
  "new split 2-2|$new split secret.bmp --scheme 2-2 -o out"
  "new split 1 thread|$new split secret.bmp --scheme 2-2 --threads 1 -o out"
  "minimal split 2-2|./split22 secret.bmp out1.bmp out2.bmp"
  "old stack|$old stack pair/capa1.bmp pair/capa2.bmp -o stacked.bmp"
  "new stack|$new stack pair/capa1.bmp pair/capa2.bmp -o stacked.bmp"
  "minimal stack|./stack2 pair/capa1.bmp pair/capa2.bmp stacked.bmp"
)

# One run: its wall time in milliseconds and its peak memory in kB, appended
# to the command's file. time's own clock counts hundredths: the wall time is
# taken around it (time's own start-up is in every figure alike, `true` too).
run() {
  local index=$1 start
  start=$EPOCHREALTIME
  # shellcheck disable=SC2086 # the command's words
  /usr/bin/time -v ${commands[index]#*|} >/dev/null 2>time.txt || { cat time.txt; exit 1; }
  echo "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print (b - a) * 1000 }')" \
    "$(awk -F': ' '/Maximum resident/ { print $2 }' time.txt)" >>"figures.$index"
  rm -rf out out1.bmp out2.bmp stacked.bmp
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $rounds rounds"
count=${#commands[@]}
for round in $(seq "$rounds"); do
  for step in $(seq 0 $((count - 1))); do
    run $(((step + round) % count))
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A ms
for index in $(seq 0 $((count - 1))); do
  name=${commands[index]%%|*}
  ms[$name]=$(cut -d' ' -f1 "figures.$index" | median)
  printf "%-20s %8.2f ms %8.1f MB   %s\n" "$name" "${ms[$name]}" \
    "$(cut -d' ' -f2 "figures.$index" | median | awk '{ print $1 / 1024 }')" \
    "${commands[index]#*|}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
excess() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f ms", a - b }'; }
echo "--version over true: old $(excess "${ms[old --version]}" "${ms[true]}"), new $(excess "${ms[new --version]}" "${ms[true]}")"
echo "split 2-2 / minimal: old $(ratio "${ms[old split 2-2]}" "${ms[minimal split 2-2]}"), new $(ratio "${ms[new split 2-2]}" "${ms[minimal split 2-2]}"), new on 1 thread $(ratio "${ms[new split 1 thread]}" "${ms[minimal split 2-2]}")"
echo "stack / minimal:     old $(ratio "${ms[old stack]}" "${ms[minimal stack]}"), new $(ratio "${ms[new stack]}" "${ms[minimal stack]}")"
