#!/usr/bin/env bash
# Whole-process figures of lumisplit-cli align: two shares of a (2,2) set of
# N x N pixels (N = 1024, 4096, 8192), the second rolled by a third of its
# side each way (so that it lies on the first at a negative offset, and
# wrapped round), aligned and their stack written. Each under /usr/bin/time -v
# ROUNDS times (5 by default) in a folder on tmpfs; the figures are medians
# of the wall-clock time, the processor time and the peak resident memory.
#   bench/align_figures.sh BUILD [ROUNDS]   (SIDES="4096" to measure fewer sizes)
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

# A 1-bit BMP of n x n pixels, white with a black rectangle from (left,
# top) up to (right, bottom), each a multiple of 8.
write_bmp() { # write_bmp FILE N LEFT TOP RIGHT BOTTOM
  python3 - "$@" <<'PY'
import struct, sys
path, n, left, top, right, bottom = sys.argv[1], *map(int, sys.argv[2:])
stride = (n + 31) // 32 * 4
white = b"\xff" * stride
black = b"\xff" * (left // 8) + b"\x00" * ((right - left) // 8) + b"\xff" * (stride - right // 8)
# Stored bottom row first.
pixels = b"".join(black if top <= n - 1 - r < bottom else white for r in range(n))
header = struct.pack("<2sIHHI", b"BM", 62 + len(pixels), 0, 0, 62)
info = struct.pack("<IiiHHIIiiII", 40, n, n, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
open(path, "wb").write(header + info + b"\x00\x00\x00\x00\xff\xff\xff\x00" + pixels)
PY
}

# The share rolled right by a whole number of bytes and down by some rows,
# wrapping round, as a 1-bit BMP of its own.
roll_bmp() { # roll_bmp IN OUT BYTES ROWS
  python3 - "$@" <<'PY'
import struct, sys
src, dst, dx, dy = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = open(src, "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h = struct.unpack_from("<ii", data, 18)
stride = (w + 31) // 32 * 4
used = (w + 7) // 8
rows = [data[off + r * stride: off + (r + 1) * stride] for r in range(h)]
rows = [r[used - dx:used] + r[:used - dx] + r[used:] for r in rows]
rows = rows[dy:] + rows[:dy]  # stored bottom first: this moves the picture down
open(dst, "wb").write(data[:off] + b"".join(rows))
PY
}

for n in ${SIDES:-1024 4096 8192}; do
  q=$((n / 4))
  write_bmp "secret$n.bmp" "$n" "$q" "$q" $((2 * q)) $((3 * q))
  "$cli" split "secret$n.bmp" --scheme 2-2 -o "set$n" --seed 1 >/dev/null
  roll_bmp "set$n/capa2.bmp" "rolled$n.bmp" $((n / 24)) $((n / 3 + 7))
  times=() cpu=() memory=()
  for _ in $(seq "$rounds"); do
    /usr/bin/time -v "$cli" align "set$n/capa1.bmp" "rolled$n.bmp" -o "stack$n.bmp" \
      >out.txt 2>time.txt
    times+=("$(awk -F': ' '/Elapsed/ { split($2, t, ":"); print t[1] * 60 + t[2] }' time.txt)")
    memory+=("$(awk -F': ' '/Maximum resident/ { print $2 }' time.txt)")
    cpu+=("$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { print u + s }' time.txt)")
  done
  echo "$n x $n: $(head -1 out.txt)"
  echo "  median wall-clock $(printf '%s\n' "${times[@]}" | median) s," \
       "median processor $(printf '%s\n' "${cpu[@]}" | median) s," \
       "median peak memory $(( $(printf '%s\n' "${memory[@]}" | median) / 1024 )) MiB" \
       "(rounds: ${times[*]} s)"
done
