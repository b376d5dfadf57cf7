#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that everything arrives as
# a desktop and a shell expect it: programs in bin/ that tell their version, an
# entry per GUI program whose Exec and Icon name what was installed, the
# AppStream description, the manual pages, the bash completion, the README
# that Help shows, with the pictures it holds, and the modules lumisplit-cli
# loads for pictures other than BMP and for printing, found from bin/.
#   install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "install: $*" >&2
    exit 1
}

for program in lumisplit oculet lumisplit-cli; do
    [ -x "$prefix/bin/$program" ] || fail "no bin/$program"
    # No display at all: a program that reached for a window would fail here.
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/$program" --version) ||
        fail "$program --version failed"
    [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not '$program $version'"

    page="$prefix/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "no manual page $program(1)"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
for program in lumisplit oculet; do
    entry="$prefix/share/applications/$program.desktop"
    [ -f "$entry" ] || fail "no desktop entry for $program"
    grep -qx "Exec=$program\( %f\)\?" "$entry" || fail "$entry does not start $program"
    grep -qx "Icon=$program" "$entry" || fail "$entry does not name the icon $program"
    for size in 16 32; do
        icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$program.png"
        [ -f "$icon" ] || fail "no ${size}x${size} icon for $program"
        [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
    done
done

metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metainfo"
appstreamcli validate --pedantic --no-net "${metainfo[0]}" >/dev/null || fail "${metainfo[0]} does not validate"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[ -f "$prefix/share/applications/$launchable" ] || fail "the metainfo launches '$launchable', which is not installed"
grep -q "<release version=\"$version\"" "${metainfo[0]}" || fail "the metainfo names no release $version"

completion="$prefix/share/bash-completion/completions/lumisplit-cli"
[ -f "$completion" ] || fail "no bash completion for lumisplit-cli"
bash -n "$completion" || fail "$completion is not valid bash"
! grep -q '@[A-Z_]*@' "$completion" || fail "$completion has words left unfilled"

# The modules under lib/.../lumisplit/; the installed program finds them on
# its own (the build tree's are out of its sight: it looks beside itself).
for module in lumisplit-formats.so lumisplit-print.so lumisplit-text.so lumisplit-align.so; do
    [ -n "$(find "$prefix" -path "*/lib/*lumisplit/$module")" ] || fail "no module $module under lib/"
done
if readelf -d "$prefix/bin/lumisplit-cli" | grep -E 'NEEDED.*(libQt6|libcairo|libpango|libfftw3)' >&2; then
    fail "lumisplit-cli needs Qt, cairo, Pango or FFTW to start"
fi
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cli=(env -u LUMISPLIT_MODULE_DIR "$prefix/bin/lumisplit-cli")
"${cli[@]}" bw "$prefix/share/doc/lumisplit/docs/demo-set.png" --width 64 -o "$work/bw.png" >/dev/null ||
    fail "the installed lumisplit-cli cannot convert a PNG"
"${cli[@]}" print --calibration -o "$work/calibration.pdf" >/dev/null ||
    fail "the installed lumisplit-cli cannot print"
"${cli[@]}" text 'N 52°' -o "$work/text.bmp" >/dev/null ||
    fail "the installed lumisplit-cli cannot draw text"
"${cli[@]}" split "$work/text.bmp" --scheme 2-2 -o "$work/set" >/dev/null &&
    "${cli[@]}" align "$work/set/capa1.bmp" "$work/set/capa2.bmp" >/dev/null ||
    fail "the installed lumisplit-cli cannot align two shares"

docs="$prefix/share/doc/lumisplit"
[ -f "$docs/README.md" ] || fail "no README where Help looks for it"
pictures=$(grep -o '](docs/[^)]*\.png)' "$docs/README.md" | sed 's/^](//; s/)$//')
[ -n "$pictures" ] || fail "the README shows no picture"
for picture in $pictures; do
    [ -f "$docs/$picture" ] || fail "the README shows $picture, which is not installed beside it"
done
echo "install: done"
