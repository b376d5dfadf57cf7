#!/usr/bin/env bash
# Whole commands on large pictures, with their time and peak memory
# (/usr/bin/time -v): bw of a 4096 x 4096 8-bit grey PNG, and split of a
# 4096 x 3072 colour JPEG photo. Usage: bench/commands.sh [BUILD_DIR]
set -euo pipefail
cli="$(cd "${1:-build}" && pwd)/bin/lumisplit-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A photo's worth of tones: ImageMagick's plasma, smoothed.
convert -size 4096x4096 -seed 5 plasma:grey50-grey50 -blur 0x8 -colorspace gray \
  -depth 8 -type Grayscale grey.png
convert -size 4096x3072 -seed 6 plasma:fractal -blur 0x4 -quality 90 photo.jpg

measure() {
  echo "\$ lumisplit-cli $*"
  /usr/bin/time -v "$cli" "$@" 2>time.txt >out.txt || { cat time.txt; exit 1; }
  cat out.txt | head -3
  grep -E "Elapsed \(wall|Maximum resident" time.txt
}
measure bw grey.png --dither floyd-steinberg -o fs.bmp
measure bw grey.png --dither blue-noise -o bn.bmp
measure split photo.jpg --scheme 2-2 --seed 1 -o shares
measure split photo.jpg --scheme 2-2 --dither blue-noise --format png --seed 1 -o shares-png
