#!/usr/bin/env bash
# Makes samples/foto.png, the photo-like secret of scripts/demo: a colour
# landscape (sky, sun, hills, a textured ground) with a caption large enough
# to read once halftoned and stacked. Drawn here, so it is ours to ship (CC0).
# Usage: docs/make-sample-photo.sh   (needs ImageMagick)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
convert -size 360x270 gradient:'#cfe6ff'-'#4f7cac' \
  \( -size 360x270 -seed 11 plasma:grey45-grey85 -blur 0x2 \) \
  -compose overlay -composite \
  -fill '#f2c14e' -draw 'circle 285,62 285,30' \
  -fill '#3d6b35' -draw 'polygon 0,270 0,175 70,128 140,182 205,110 290,178 360,146 360,270' \
  -fill '#24401f' -draw 'polygon 0,270 0,222 110,196 220,232 360,204 360,270' \
  -font DejaVu-Sans-Bold -pointsize 58 -fill '#14213d' -gravity north -annotate +0+78 'HOLA' \
  -strip -depth 8 "$root/samples/foto.png"
echo "wrote $root/samples/foto.png"
