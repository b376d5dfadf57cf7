#!/usr/bin/env bash
# scripts/demo in a copy of the files it reads, with the programs already
# built: it leaves the sheets, the calibration sheet and the two pictures,
# and the sheets carry their labels.
#   demo.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source_dir=$1
bin=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "demo: $*" >&2
    exit 1
}
mkdir -p "$work/scripts"
cp "$source_dir/scripts/demo" "$work/scripts/"
cp -r "$source_dir/samples" "$work/"
# The machine's printers are not the test's: no print service answers.
CUPS_SERVER="$work/no-print-service.sock" LUMISPLIT_BIN="$bin" "$work/scripts/demo" >"$work/said.txt" 2>&1 || fail "scripts/demo failed: $(cat "$work/said.txt")"
out="$work/out"
for f in shares.pdf calibration.pdf foto-bw.png stacked-1-2.png share-1.png \
    shares/capa1.bmp shares/capa2.bmp shares/capa3.bmp shares/lumisplit-set.json; do
    [ -s "$out/$f" ] || fail "out/$f is missing"
done
grep -q "print shares.pdf\|Print shares.pdf" "$work/said.txt" || fail "the demo does not say what to do next"

pages=$(pdfinfo "$out/shares.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 3 ] || fail "shares.pdf has $pages pages, not 3"
pdfinfo "$out/shares.pdf" | grep -q "(A4)" || fail "shares.pdf is not on A4"
text=$(pdftotext "$out/shares.pdf" -)
for share in 1 2 3; do
    grep -q "Share $share of 3 scheme (2,3)" <<<"$text" || fail "sheet $share has no label"
done
grep -q "print at 100 %" <<<"$text" || fail "the sheets do not say to print at 100 %"
pdftotext "$out/calibration.pdf" - | grep -q "Calibration sheet" || fail "calibration.pdf has no title"

# Two shares of the set stacked are darker than one alone: the picture shows
# where it is black, over half-black noise.
stacked=$(convert "$out/stacked-1-2.png" -format '%[fx:mean]' info:)
alone=$(convert "$out/share-1.png" -format '%[fx:mean]' info:)
awk -v s="$stacked" -v a="$alone" 'BEGIN { exit !(s < a - 0.05) }' ||
    fail "stacked-1-2.png (mean $stacked) is not darker than share-1.png (mean $alone)"
echo "demo: ok"
