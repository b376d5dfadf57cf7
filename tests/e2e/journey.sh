#!/usr/bin/env bash
# The user's journey through lumisplit in a real X server, driven from outside
# with xdotool: open a garbage file and read the message, open a large picture
# through the file dialog, start a long (9,9) encryption of it and cancel it
# with Escape (no file written, the program goes on), open a colour photo and
# convert it, split it twice into three shares of a (2,3) scheme, open the
# second set in the stacking lab (tick shares 1 and 2 and see the secret, drag
# one by 20 pixels and see it go, snap back and see it again), cancel every
# dialog of a combine and find the picture shown before still shown, stack
# shares 1 and 2 (one viewer each), check the stacked result, show the main
# window and export the shares to a PDF with the defaults (confirmed), leave
# with SALIR while the viewers stay open, and open the garbage file in the
# viewer. Every window met must lie inside the 1280 x 1024 screen.
#   journey.sh BIN_DIR PHOTO [SCREENSHOT_DIR]
# Runs inside an X server (CTest wraps it in xvfb-run). With SCREENSHOT_DIR it
# also saves front-dialog.png and viewer.png there. With JOURNEY_WINDOW_MANAGER
# set to a window manager's command (openbox), it runs under that manager,
# which frames the windows with title bars and places them itself.
set -euo pipefail
bin=$1
photo=$2
shots=${3:-}
step_timeout=30 # seconds for any one window to appear or go (sanitized builds are slow)

work=$(mktemp -d)
lumisplit_pid=
manager_pid=
cleanup() {
    # Only what this journey started: the program, and the viewers it opened.
    for id in $(windows '^capa' oculet); do
        pid=$(xdotool getwindowpid "$id" 2>/dev/null || true)
        if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = oculet ]; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    if [ -n "$lumisplit_pid" ]; then
        kill "$lumisplit_pid" 2>/dev/null || true
    fi
    if [ -n "$manager_pid" ]; then
        kill "$manager_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "journey: $*" >&2
    # What the screen showed, for whoever looks into the failure.
    [ -z "$shots" ] || import -window root "$shots/journey-failure.png" || true
    exit 1
}

# Fails unless the window, with the frame a window manager puts around it
# (title bar, borders), lies inside the 1280 x 1024 screen.
inside_screen() {
    local X Y WIDTH HEIGHT SCREEN WINDOW left=0 right=0 top=0 bottom=0 extents
    eval "$(xdotool getwindowgeometry --shell "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    [ -z "$extents" ] || IFS=, read -r left right top bottom <<<"$extents"
    [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] && [ $((X + WIDTH + right)) -le 1280 ] &&
        [ $((Y + HEIGHT + bottom)) -le 1024 ] ||
        fail "$2 at ${X},${Y} (${WIDTH} x ${HEIGHT}, frame ${left},${right},${top},${bottom}) reaches beyond the 1280 x 1024 screen"
}

# The visible windows of a program whose titles match.
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        if xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "= \"$2\""; then
            echo "$id"
        fi
    done
}

# The first visible window of the given program (default lumisplit) whose
# title matches, waiting for it to appear. A window is taken once two looks in
# a row find it: a toolkit may replace a window it has just shown.
window() {
    local deadline=$((SECONDS + step_timeout)) id seen=
    while [ $SECONDS -lt $deadline ]; do
        id=$(windows "$1" "${2:-lumisplit}" | head -n 1)
        if [ -n "$id" ] && [ "$id" = "$seen" ]; then
            echo "$id"
            return 0
        fi
        seen=$id
        sleep 0.05
    done
    fail "no window \"$1\" after ${step_timeout}s"
}

# Saves what the screen shows of a window once it has been drawn (a window
# not yet painted comes out all black). Taken from the screen, as the viewers
# lie on top of each other.
snapshot() {
    local deadline=$((SECONDS + step_timeout)) X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    while [ $SECONDS -lt $deadline ]; do
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
        [ "$(convert "$2" -format '%[fx:mean>0]' info:)" = 1 ] && return 0
        sleep 0.05
    done
    fail "window $1 never drawn"
}

# Waits until the front dialog shows a picture: white pixels inside the box
# "Imagen" (55, 0; 165 x 125 dialog units, the picture below its title), where
# the dialog itself is grey. The command that draws it has then run to its end.
picture_drawn() {
    local deadline=$((SECONDS + step_timeout)) X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$front")"
    local crop="$((WIDTH * 100 / 226))x$((HEIGHT * 40 / 130))"
    crop+="+$((X + WIDTH * 57 / 226))+$((Y + HEIGHT * 12 / 130))"
    while [ $SECONDS -lt $deadline ]; do
        [ "$(import -window root -crop "$crop" +repage \
            -format '%[fx:maxima.r>0.99]' info:)" = 1 ] && return 0
        sleep 0.05
    done
    fail "no picture drawn in the front dialog"
}

# Clicks a control of the front dialog by its place in dialog units. The
# dialog measures 226 x 130 units, whatever the font makes of them.
click_front() {
    local w h X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$front")"
    w=$WIDTH
    h=$HEIGHT
    xdotool windowfocus --sync "$front"
    xdotool mousemove --window "$front" $(($1 * w / 226)) $(($2 * h / 130)) click 1
}

type_into_front_edit() {
    click_front "$1" "$2"
    xdotool key ctrl+a
    xdotool type "$3"
}

# Answers a dialog by typing into its focused field (all of it) and Enter.
# Keys can go astray (a window showing meanwhile takes the keyboard, the file
# dialog's completion list pops up), so the answer is typed again while the
# dialog stays open.
answer() {
    local dialog=$1 field_keys=$2 text=$3 attempt deadline
    # A window that never came has failed the journey in its own subshell.
    [ -n "$dialog" ] || fail "no dialog to answer with \"$text\""
    for attempt in 1 2 3; do
        xdotool windowfocus --sync "$dialog"
        xdotool key $field_keys ctrl+a
        xdotool type --delay 20 "$text"
        xdotool key Return
        deadline=$((SECONDS + 5))
        while [ $SECONDS -lt $deadline ]; do
            xwininfo -id "$dialog" 2>/dev/null | grep -q 'IsViewable' || return 0
            sleep 0.05
        done
        echo "journey: dialog $dialog still open, typing \"$text\" again" >&2
    done
    fail "dialog $dialog did not take \"$text\""
}

# Abrir, until its file dialog shows (a command still ending takes no click),
# then the picture by its full path; waits until the dialog draws it.
open_picture() {
    local deadline=$((SECONDS + step_timeout)) tries
    until [ -n "$(windows '^Seleccione la imagen que desea encriptar$' lumisplit)" ]; do
        [ $SECONDS -lt $deadline ] || fail "Abrir shows no file dialog"
        click_front 25 10
        for tries in 1 2 3 4 5 6 7 8 9 10; do
            [ -z "$(windows '^Seleccione la imagen que desea encriptar$' lumisplit)" ] || break
            sleep 0.1
        done
    done
    choose_file '^Seleccione la imagen que desea encriptar$' "$1"
    picture_drawn
}

# Abrir on a colour photo: the conversion dialog (in the front dialog's
# Spanish) is taken with its defaults (Enter), and the converted picture drawn.
open_photo() {
    local convert_dialog
    click_front 25 10
    choose_file '^Seleccione la imagen que desea encriptar$' "$1"
    convert_dialog=$(window '^Convertir a blanco y negro$')
    inside_screen "$convert_dialog" "the conversion dialog"
    answer "$convert_dialog" "" ""
    picture_drawn
}

# What the front dialog's picture area shows now, saved to the given file.
picture_area() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$front")"
    import -window root -crop "$((WIDTH * 160 / 226))x$((HEIGHT * 110 / 130))+$((X + WIDTH * 58 / 226))+$((Y + HEIGHT * 10 / 130))" +repage "$1"
}

# Answers a message box of lumisplit (titled with the program's name) with
# Enter, once it is checked to lie inside the screen.
message() {
    local deadline=$((SECONDS + step_timeout)) box= id
    # Titles are matched without regard to case: the main window "Lumisplit"
    # is no message box.
    while [ -z "$box" ]; do
        [ $SECONDS -lt $deadline ] || fail "no message box after ${step_timeout}s"
        for id in $(windows '^lumisplit$' lumisplit); do
            [ "$(xdotool getwindowname "$id")" = lumisplit ] && box=$id
        done
        sleep 0.05
    done
    inside_screen "$box" "a message box"
    answer "$box" "" ""
}

# Chooses a file by its full path in Qt's file dialog ("File name" is Alt+N).
choose_file() {
    answer "$(window "$1")" alt+n "$2"
}

# Takes the offer of the stacking lab (Alt+Y) or leaves it (Enter); asked
# from the front dialog, its box is titled in Spanish.
offer() {
    local box deadline
    box=$(window '^Laboratorio de apilado$')
    xdotool windowfocus --sync "$box"
    if [ "$1" = take ]; then xdotool key alt+s; else xdotool key Return; fi
    deadline=$((SECONDS + step_timeout))
    while xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable'; do
        [ $SECONDS -lt $deadline ] || fail "the offer of the stacking lab stays open"
        sleep 0.05
    done
}

# Exports the lab's stack as it lies now (Ctrl+E) to the given PNG file,
# waits until the file is there and closes the box that says where it went.
export_lab() {
    local deadline
    xdotool windowfocus --sync "$lab"
    xdotool key ctrl+e
    choose_file '^Export the stack as PNG$' "$work/$1"
    deadline=$((SECONDS + step_timeout))
    until [ -s "$work/$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "the lab wrote no $1"
        sleep 0.05
    done
    answer "$(window '^Export PNG$')" "" ""
}

# Waits until the given number of viewers is open.
viewers() {
    local deadline=$((SECONDS + step_timeout))
    until [ "$(windows '^capa' oculet | wc -l)" -eq "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "$(windows '^capa' oculet | wc -l) viewers open, not $1"
        sleep 0.05
    done
}

cp "$photo" "$work/foto.png"
cd "$work"
# A file that is no picture at all.
head -c 3000 /dev/urandom >basura.bmp
# An 8000 x 8000 1-bit BMP of random pixels (8 MB), for a long encryption.
le32() {
    local v=$1
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) \
        $(((v >> 16) & 255)) $(((v >> 24) & 255)))"
}
side=8000
pixel_bytes=$(((side + 31) / 32 * 4 * side))
{
    printf 'BM'
    le32 $((62 + pixel_bytes)); le32 0; le32 62
    le32 40; le32 $side; le32 $side; printf '\x01\x00\x01\x00'; le32 0; le32 "$pixel_bytes"
    le32 2835; le32 2835; le32 2; le32 2
    printf '\x00\x00\x00\x00\xff\xff\xff\x00'
    head -c "$pixel_bytes" /dev/urandom
} >large.bmp
# Qt's own widget file dialog, whatever desktop the caller runs.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb

if [ -n "${JOURNEY_WINDOW_MANAGER:-}" ]; then
    $JOURNEY_WINDOW_MANAGER &
    manager_pid=$!
    # The manager is running once it has claimed the screen's manager selection.
    deadline=$((SECONDS + step_timeout))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $SECONDS -lt $deadline ] || fail "window manager $JOURNEY_WINDOW_MANAGER did not start"
        sleep 0.05
    done
fi

"$bin/lumisplit" &
lumisplit_pid=$!
front=$(window '^Criptograf.*a Visual$')
inside_screen "$front" "the front dialog"

# Abrir on the garbage file: a message (naming the file and the reason, in
# Spanish) instead of a blank picture; the dialog goes on.
click_front 25 10
choose_file '^Seleccione la imagen que desea encriptar$' "$work/basura.bmp"
message

# Abrir (15, 5; 20 x 10): a large picture through the file dialog.
open_picture "$work/large.bmp"

# n = 9, k = 9 on it, the warnings (faint contrast, large set) answered Continuar.
# Another writer holds the folder meanwhile, so the command lasts until Escape
# on its progress dialog cancels it; once no progress dialog is left, nothing
# was written.
files_before=$(ls -A)
exec {folder_lock}<"$work" # this shell is the other writer
flock "$folder_lock"
type_into_front_edit 30 76 9
type_into_front_edit 30 91 9
click_front 27 35
deadline=$((SECONDS + 3 * step_timeout))
escaped=0
quiet=0 # looks in a row without a progress dialog, once one was escaped
while [ $quiet -lt 20 ]; do
    [ $SECONDS -lt $deadline ] || fail "the cancelled encryption did not stop"
    # Asked from the front dialog, the questions and progress speak Spanish.
    warning=$(windows '^Encriptar$' lumisplit | head -n 1)
    if [ -n "$warning" ]; then
        xdotool windowfocus --sync "$warning" key alt+c 2>/dev/null || true
    fi
    # Each step has a dialog of its own; one may close as it is found.
    progress=$(windows '^(Encriptando|Escribiendo las capas)' lumisplit | head -n 1)
    if [ -n "$progress" ]; then
        xdotool windowfocus --sync "$progress" key Escape 2>/dev/null && escaped=1
        quiet=0
    elif [ $escaped = 1 ]; then
        quiet=$((quiet + 1))
    fi
    sleep 0.05
done
[ "$(ls -A)" = "$files_before" ] || fail "a cancelled encryption changed the folder: $(ls -A)"
exec {folder_lock}<&- # the other writer is done

# Abrir: the colour photo, converted to black and white beside it.
open_photo "$work/foto.png"
# The large picture is still drawn while the photo is converted: wait for the
# conversion's file rather than for a picture.
deadline=$((SECONDS + step_timeout))
until [ -f foto.bw.bmp ]; do
    [ $SECONDS -lt $deadline ] || fail "the photo's black-and-white picture foto.bw.bmp was not written"
    sleep 0.05
done
secret_sum=$(md5sum <foto.bw.bmp)

# n = 3, k = 2, Encriptar (5, 30; 45 x 10) twice; each message is confirmed.
# The second run splits the secret the dialog shows again, not the first share.
type_into_front_edit 30 76 3
type_into_front_edit 30 91 2
# The lab is offered after each; the second time it is taken.
for run in 1 2; do
    click_front 27 35
    answer "$(window '^Encriptaci.*n Realizada$')" "" ""
    offer "$([ $run = 2 ] && echo take || echo leave)"
done
for i in 1 2 3; do
    [ -f "capa$i.bmp" ] || fail "no share capa$i.bmp"
done
[ ! -f capa4.bmp ] || fail "a fourth share for n = 3"
[ "$(md5sum <foto.bw.bmp)" = "$secret_sum" ] || fail "encrypting changed the secret foto.bw.bmp"

# The lab opens with share 1 chosen; Alt+2 lays share 2 on it, and the
# secret shows in the stack (a stack is exported, as the user sees it, and
# measured against the secret).
lab=$(window '^Stacking lab - ')
inside_screen "$lab" "the stacking lab"
xdotool windowfocus --sync "$lab"
xdotool key alt+2 ctrl+1 # 1:1, so a drag of 20 screen pixels slides 20 picture pixels
export_lab lab-aligned.png
"$bin/e2e_check_stack" foto.bw.bmp lab-aligned.png || fail "the lab's stack of shares 1 and 2 hides the secret"
[ -z "$shots" ] || snapshot "$lab" "$shots/stacking-lab.png"
# Share 2 (the one just laid on) dragged 20 pixels to the right: the secret goes.
eval "$(xdotool getwindowgeometry --shell "$lab")"
xdotool mousemove --window "$lab" $((WIDTH * 2 / 3)) $((HEIGHT / 2)) mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove_relative --sync 5 0
done
xdotool mouseup 1
export_lab lab-slid.png
if "$bin/e2e_check_stack" foto.bw.bmp lab-slid.png; then
    fail "the secret still shows with share 2 slid by 20 pixels"
fi
# Snap back (Alt+S): the same stack as before the drag.
xdotool windowfocus --sync "$lab"
xdotool key alt+s
export_lab lab-back.png
cmp -s lab-aligned.png lab-back.png || fail "snap back did not lay the shares as they were"
# Out of the way of the front dialog (no window manager raises it).
xdotool windowunmap "$lab"

# Every dialog of Desencriptar cancelled in turn: the count (Escape), the
# first share's pick, the second's. Each time the picture shown before is
# still shown and no viewer is open.
picture_area picture-before.png
still_shown() {
    local deadline=$((SECONDS + step_timeout))
    until picture_area picture-now.png &&
        [ "$(compare -metric AE picture-before.png picture-now.png null: 2>&1)" = 0 ]; do
        [ $SECONDS -lt $deadline ] || fail "$1: the picture shown before is gone"
        sleep 0.1
    done
    [ "$(windows '^capa' oculet | wc -l)" -eq 0 ] || fail "$1: a viewer was left open"
}
# Escape in a window: waits until it is gone.
escape() {
    local deadline=$((SECONDS + step_timeout))
    xdotool windowfocus --sync "$1" key Escape
    while xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; do
        [ $SECONDS -lt $deadline ] || fail "Escape does not close window $1"
        sleep 0.05
    done
}
click_front 27 50
count_dialog=$(window '^$')
inside_screen "$count_dialog" "the count dialog"
escape "$count_dialog"
still_shown "the count cancelled"
click_front 27 50
answer "$(window '^$')" "" 2
escape "$(window '^Seleccione la capa 1$')"
message
still_shown "the first share's pick cancelled"
click_front 27 50
answer "$(window '^$')" "" 2
choose_file '^Seleccione la capa 1$' "$work/capa1.bmp"
escape "$(window '^Seleccione la capa 2$')"
message
still_shown "the second share's pick cancelled"

# Desencriptar (5, 45; 45 x 10): two layers, shares 1 and 2. The viewers
# start once both are picked and stacked, one for each share.
click_front 27 50
answer "$(window '^$')" "" 2
choose_file '^Seleccione la capa 1$' "$work/capa1.bmp"
choose_file '^Seleccione la capa 2$' "$work/capa2.bmp"
deadline=$((SECONDS + step_timeout))
until "$bin/e2e_check_stack" foto.bw.bmp resultado.bmp 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "resultado.bmp does not show the secret"
    sleep 0.05
done
viewers 2
for i in 1 2; do
    [ "$(windows "^capa - capa$i.bmp\$" oculet | wc -l)" -eq 1 ] || fail "no viewer titled with capa$i.bmp"
done
[ -z "$shots" ] || snapshot "$(window '^capa - capa2.bmp$' oculet)" "$shots/viewer.png"
offer leave
[ -z "$shots" ] || snapshot "$front" "$shots/front-dialog.png"

# Avanzado (10, 120; 30 x 8) shows the main window: all of it on the screen.
click_front 25 124
main=$(window '^Lumisplit$')
inside_screen "$main" "the main window"

# Export shares for printing (Ctrl+Shift+E) of the set just made, to a PDF
# with the dialog's defaults: one page per share, and a message says so.
xdotool windowfocus --sync "$main" key ctrl+shift+e
setup=$(window '^Export shares for printing$')
inside_screen "$setup" "the export dialog"
answer "$setup" "" ""
choose_file '^Export shares for printing$' "$work/shares.pdf"
message
[ "$(pdfinfo shares.pdf 2>/dev/null | sed -n 's/^Pages: *//p')" = 3 ] ||
    fail "shares.pdf does not hold the 3 shares' sheets"
xdotool windowraise "$front"

# SALIR (10, 110; 30 x 9) ends the program with exit code 0.
click_front 25 114
deadline=$((SECONDS + step_timeout))
while kill -0 "$lumisplit_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "lumisplit still running after SALIR"
    sleep 0.05
done
status=0
wait "$lumisplit_pid" || status=$?
lumisplit_pid=
[ "$status" -eq 0 ] || fail "lumisplit ended with $status"
# The viewers are programs of their own and stay open.
[ "$(windows '^capa' oculet | wc -l)" -eq 2 ] || fail "the viewers closed with lumisplit"
for id in $(windows '^capa' oculet); do
    inside_screen "$id" "a viewer"
done

# The viewer on the garbage file: a message naming it, then exit status 1.
"$bin/oculet" basura.bmp &
viewer_pid=$!
box=$(window '^oculet$' oculet)
inside_screen "$box" "the viewer's message"
answer "$box" "" ""
status=0
wait "$viewer_pid" || status=$?
[ "$status" -eq 1 ] || fail "oculet on a garbage file ended with $status, not 1"
echo "journey: done"
