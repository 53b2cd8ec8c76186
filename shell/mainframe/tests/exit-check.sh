#!/usr/bin/env bash
# Ends the exit host the way a user or the system does, and checks what is left:
#   exit-check.sh EMULATOR HOST_EXE MOVIE (altf4 | endsession | failcreate | keepratio | hotkey | open | drag)
# altf4: Alt+F4 through xdotool (pointer over the window: without a window manager the keyboard
# follows the pointer; modifiers sent one by one); the exit code must be 0.
# endsession: "wineboot --end-session", which reaches every process of the prefix (so the test
# runs alone). In both cases the stand-in logs Close and the temporary folder is gone.
# failcreate: the control cannot be created (LUMOX_STANDIN_FAIL=create): the message box shows,
# Enter closes it, the process ends and the temporary folder is gone.
# keepratio: dragging the bottom border 60 pixels down keeps the height and makes the width
# follow it (the 320x240 movie: 80 pixels wider); then Alt+F4 as above.
# hotkey: exitKeys 0x10 with Ctrl+Q: Esc does not close; Ctrl+Shift+Q does (Shift is not named).
# open: no main movie: an empty window; Ctrl+O, the movie's path typed, Enter: the movie is loaded
# and the window sized to it; then Alt+F4.
# drag: leftButton 1: an xdotool drag inside the movie moves the window by the cursor's travel,
# and the movie sees the button press but no moves; then Alt+F4.
set -uo pipefail
emulator=$1 host=$2 movie=$3 how=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

export LUMOX_STANDIN_LOG; LUMOX_STANDIN_LOG=$(winpath "$work/standin.log")
title='^Demo$'
if [ "$how" = keepratio ]; then export LUMOX_HOST_KEEP_RATIO=1; fi
if [ "$how" = hotkey ]; then export LUMOX_HOST_EXIT_KEYS=16; fi
if [ "$how" = open ]; then export LUMOX_HOST_NO_MOVIE=1; fi
if [ "$how" = drag ]; then export LUMOX_HOST_DRAG=1; fi
if [ "$how" = failcreate ]; then
    export LUMOX_STANDIN_FAIL=create
    title='^Error$'
fi
"$emulator" "$host" "$(winpath "$movie")" "$(winpath "$work/run")" >/dev/null 2>&1 &
pid=$!

window=""
for _ in $(seq 100); do
    [ -d "$work/run" ] && window=$(xdotool search --name "$title" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window named $title"; kill "$pid" 2>/dev/null; exit 1; }
sleep 0.5

geometry() { xdotool getwindowgeometry --shell "$window" | tr '\n' ' '; }
pixel() { convert "$work/screen.png" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6; }
if [ "$how" = altf4 ]; then
    # What is seen first: a 320x240 client area in the movie's colour, centred, under a caption.
    import -window root "$work/screen.png" || { echo "FAIL: no screenshot"; kill "$pid"; exit 1; }
    eval "$(geometry)"
    left=$(( (1280 - 320) / 2 )) top=$(( Y + HEIGHT - 240 - (WIDTH - 320) / 2 ))
    echo "window ${WIDTH}x${HEIGHT} at $X,$Y; client from ($left,$top)"
    for p in "$left $top" "$((left + 319)) $top" "$left $((top + 239))" "$((left + 319)) $((top + 239))"; do
        [ "$(pixel $p)" = 336699 ] || { echo "FAIL: pixel ($p) is $(pixel $p), not the movie's"; kill "$pid"; exit 1; }
    done
    [ "$(pixel $((left - 1 - (WIDTH - 320) / 2)) $top)" != 336699 ] || { echo "FAIL: the movie's colour left of the window"; kill "$pid"; exit 1; }
    [ "$(pixel $((left + 160)) $((Y + 3)))" != 336699 ] || { echo "FAIL: no caption bar above the client area"; kill "$pid"; exit 1; }
    [ "$X" = $(( (1280 - WIDTH) / 2 )) ] && [ "$Y" = $(( (1024 - HEIGHT) / 2 )) ] || { echo "FAIL: the window is not centred"; kill "$pid"; exit 1; }
fi
if [ "$how" = drag ]; then
    eval "$(geometry)"
    x0=$X y0=$Y
    xdotool mousemove 640 512 sleep 0.3 mousedown 1 sleep 0.2 mousemove 660 522 sleep 0.1 mousemove 690 542 \
        sleep 0.2 mouseup 1
    sleep 0.5
    eval "$(geometry)"
    echo "moved from $x0,$y0 to $X,$Y"
    [ $(( X - x0 )) = 50 ] && [ $(( Y - y0 )) = 30 ] || { echo "FAIL: the window did not follow the cursor"; kill "$pid"; exit 1; }
    grep -aq '^Input	LButtonDown' "$work/standin.log" || { echo "FAIL: the movie did not see the press"; kill "$pid"; exit 1; }
    moves=$(sed -n '/^Input	LButtonDown/,/^Input	LButtonUp/p' "$work/standin.log" | grep -ac '^Input	MouseMove')
    [ "$moves" = 0 ] || { echo "FAIL: $moves drag moves reached the movie"; kill "$pid"; exit 1; }
    how=altf4
fi
if [ "$how" = open ]; then
    grep -aq '^Put	Movie' "$work/standin.log" && { echo "FAIL: a movie without a main movie"; kill "$pid"; exit 1; }
    xdotool mousemove 640 512
    sleep 0.2
    xdotool keydown Control_L; sleep 0.1; xdotool key o; sleep 0.1; xdotool keyup Control_L
    dialog=""
    for _ in $(seq 50); do
        dialog=$(xdotool search --name '^Open$' 2>/dev/null | head -1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || { echo "FAIL: Ctrl+O showed no Open dialog"; kill "$pid"; exit 1; }
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$dialog" | tr '\n' ' ')"
    xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
    sleep 0.2
    xdotool type --delay 5 "$(winpath "$movie")"
    xdotool key Return
    sleep 0.8
    grep -aq "^Put	Movie	Z:" "$work/standin.log" || { echo "FAIL: the typed movie was not loaded"; kill "$pid"; exit 1; }
    window=$(xdotool search --name '^Demo$' 2>/dev/null | head -1)
    eval "$(geometry)"
    echo "window after opening: ${WIDTH}x${HEIGHT}"
    [ "$WIDTH" -lt 340 ] && [ "$HEIGHT" -lt 290 ] && [ "$WIDTH" -ge 320 ] || { echo "FAIL: the window was not sized to the movie"; kill "$pid"; exit 1; }
    how=altf4
fi
if [ "$how" = keepratio ]; then
    eval "$(geometry)"
    x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
    mx=$(( X + WIDTH / 2 )) my=$(( Y + HEIGHT - 2 ))
    xdotool mousemove "$mx" "$my" sleep 0.2 mousedown 1 sleep 0.2 mousemove "$mx" $(( my + 30 )) sleep 0.1 \
        mousemove "$mx" $(( my + 60 )) sleep 0.2 mouseup 1
    sleep 0.5
    eval "$(geometry)"
    echo "before ${w0}x${h0} at $x0,$y0; after ${WIDTH}x${HEIGHT} at $X,$Y"
    if [ $(( HEIGHT - h0 )) != 60 ] || [ $(( WIDTH - w0 )) != 80 ] || [ "$X" != "$x0" ] || [ "$Y" != "$y0" ]; then
        echo "FAIL: the width did not follow the height"
        kill "$pid"; exit 1
    fi
    how=altf4
fi

case $how in
hotkey)
    xdotool mousemove 640 512
    sleep 0.2
    xdotool key Escape
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: Esc closed the player without exitKeys 0x1"; exit 1; }
    xdotool keydown Control_L; sleep 0.1; xdotool keydown Shift_L; sleep 0.1
    xdotool keydown q; sleep 0.1; xdotool keyup q; sleep 0.1
    xdotool keyup Shift_L; xdotool keyup Control_L
    ;;
altf4)
    xdotool mousemove 640 512
    sleep 0.2
    xdotool keydown Alt_L; sleep 0.1; xdotool key F4; sleep 0.1; xdotool keyup Alt_L
    ;;
endsession)
    "$emulator" wineboot --end-session >/dev/null 2>&1 </dev/null
    ;;
failcreate)
    xdotool mousemove 640 512
    sleep 0.2
    xdotool key Return
    ;;
esac

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the player did not end"; kill "$pid"; exit 1
fi
wait "$pid"; rc=$?
echo "exit code $rc"
if { [ "$how" = altf4 ] || [ "$how" = hotkey ]; } && [ "$rc" != 0 ]; then echo "FAIL: exit code $rc"; exit 1; fi
if [ "$how" != failcreate ]; then
    grep -aq '^Close' "$work/standin.log" || { echo "FAIL: the control was not closed"; cat "$work/standin.log"; exit 1; }
fi
[ ! -e "$work/run" ] || { echo "FAIL: the temporary folder is still there"; ls -la "$work/run"; exit 1; }
echo "PASS: $how"
