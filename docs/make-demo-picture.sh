#!/usr/bin/env bash
# Makes docs/demo-set.png, the README's first picture, from what scripts/demo
# left in out/: the photo, one share alone and two shares stacked.
# Usage: scripts/demo && docs/make-demo-picture.sh   (needs ImageMagick)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/out"
convert ../samples/foto.png share-1.png stacked-1-2.png -bordercolor white -border 6 \
  +append -strip "$root/docs/demo-set.png"
echo "wrote $root/docs/demo-set.png"
