#!/usr/bin/env bash
# The bash completion of lumisplit-cli as built: it offers the commands and
# options that --help lists (no more, no fewer), and the scheme, method and
# participant words the program accepts.
#   completion.sh BUILD_DIR
set -euo pipefail
build=$1
cli="$build/bin/lumisplit-cli"
# shellcheck source=/dev/null
source "$build/share/bash-completion/completions/lumisplit-cli"

fail() {
    echo "completion: $*" >&2
    exit 1
}

# The sorted words offered for the command line "$@", the last word being completed.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _lumisplit_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

expect() { # expect "WORDS" COMMAND-LINE...
    local want=$1
    shift
    local got
    got=$(offered "$@")
    [ "$got" = "$want" ] || fail "'$*': offered '$got', expected '$want'"
}

# Commands: those under "Commands:" in the top-level help, with the top-level options.
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z]\+\) .*/\1/p' | paste -sd' ')
expect "$(printf '%s\n' $commands --help --version | sort | paste -sd' ')" lumisplit-cli ""

# Options: every option that a command's --help shows, and no other.
for command in $commands; do
    # An option line starts with "  -x" or "  --xx", maybe followed by ", --xx".
    listed=$("$cli" "$command" --help | sed '1,/^$/d' |
        grep -oE '^ +(-[a-z]|--[a-z-]+)(, --[a-z-]+)?' | tr -d ',' | tr -s ' ' '\n' | sed '/^$/d' | sort -u | paste -sd' ')
    [ -n "$listed" ] || fail "no options found in '$command --help'"
    expect "$listed" lumisplit-cli "$command" -
done

# Values, from the program's own tables (the cases show the fill-in happened).
expect "2-2 2-n general k-n n-n" lumisplit-cli split s.bmp --scheme ""
expect "extended-detail extended-size" lumisplit-cli split s.bmp --method ext
expect "2 3 4 5 6 7 8 9" lumisplit-cli basis --scheme k-n -n ""
expect "" lumisplit-cli basis --scheme general -n 3 --sets ""
expect "turn-180 turn-270 turn-90" lumisplit-cli split s.bmp --second t.bmp --reveal turn
expect "180 270 90" lumisplit-cli stack a.bmp --turn ""
expect "clean or xor" lumisplit-cli stack a.bmp b.bmp --reveal ""
expect "flip flip,turn turn" lumisplit-cli align a.bmp b.bmp --search ""

# Files: pictures and folders where pictures go, folders only for split's -o.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
mkdir "$files/sub"
touch "$files/a.bmp" "$files/B.BMP" "$files/notes.txt"
cd "$files"
expect "B.BMP a.bmp sub" lumisplit-cli stack ""
expect "B.BMP a.bmp sub" lumisplit-cli split s.bmp --scheme 2-2 --method extended-size --cover ""
expect "sub" lumisplit-cli split s.bmp -o ""
expect "B.BMP a.bmp notes.txt sub" lumisplit-cli stack a.bmp -o ""
# info: a share, BMP or PNG, or the folder of a set.
touch "$files/sub/c.png" "$files/sub/D.PNG" "$files/sub/e.txt"
expect "sub/D.PNG sub/c.png" lumisplit-cli info sub/
expect "B.BMP a.bmp sub" lumisplit-cli info ""
echo "completion: done"
