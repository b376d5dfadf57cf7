#!/usr/bin/env bash
# Makes docs/bw-example.png: a grey picture, its blue-noise halftone made by
# lumisplit-cli bw, and two (2,2) shares of it stacked by lumisplit-cli stack.
# Usage: docs/make-bw-example.sh [BUILD_DIR]   (needs ImageMagick)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="$(cd "${1:-$root/build}" && pwd)/bin/lumisplit-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The "photo": a shaded ball on a graded ground, with a caption.
convert -size 240x180 gradient:white-grey88 \
  \( -size 240x180 radial-gradient:white-grey80 \) \
  -compose multiply -composite \
  -fill black -pointsize 40 -gravity center -annotate +0+0 'Lumisplit' -blur 0x0.6 \
  -colorspace gray -depth 8 photo.png
"$cli" bw photo.png --dither blue-noise -o halftone.png
"$cli" split photo.png --scheme 2-2 --dither blue-noise --format png --seed 12 -o shares >/dev/null 2>&1
"$cli" stack shares/capa1.png shares/capa2.png --format png -o stacked.png >/dev/null
convert photo.png halftone.png shares/capa1.png stacked.png -bordercolor white -border 6 \
  +append -colorspace gray "$root/docs/bw-example.png"
echo "wrote $root/docs/bw-example.png"
