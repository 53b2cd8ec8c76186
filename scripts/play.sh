#!/usr/bin/env bash
# Plays the example application (examples/hello) of a win32 build tree under Wine:
#   scripts/play.sh WIN32_BUILD_DIR [--keep-open | --check]
# The player starts in a Wine session of the tree (scripts/wine-session.sh: Xvfb, one wine server);
# once its window shows the script's caption and the movie has been greeted, a screenshot is saved
# (PLAY/hello.png), its path and the trace file are printed, and a few seconds later the player is
# ended with Alt+F4. PLAY is WIN32_BUILD_DIR/examples/hello/play, which also holds the stand-in
# control's log and the trace.
#   --keep-open   on the display in DISPLAY instead of Xvfb; no screenshot, no Alt+F4: the player
#                 runs until its window is closed.
#   --check       the test of the example (PLAY is .../examples/hello/test): also checks the trace,
#                 the movie function's call and answer in the stand-in's log, the caption, its
#                 close button's drawn glyph and the movie's colour on the screen, and that Alt+F4
#                 ends the player with exit code 0.
set -uo pipefail

usage() { echo "usage: $0 WIN32_BUILD_DIR [--keep-open | --check]" >&2; exit 2; }
[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd) || exit 2
shift
keep_open="" check=""
for option in "$@"; do
    case $option in
    --keep-open) keep_open=1 ;;
    --check) check=1 ;;
    *) usage ;;
    esac
done
[ -n "$keep_open" ] && [ -n "$check" ] && usage
here=$(cd "$(dirname "$0")" && pwd)
exe=$build/examples/hello/hello.exe
[ -f "$exe" ] || { echo "play: $exe is missing; build the win32 tree first" >&2; exit 1; }

# Inside a Wine session from here on; LUMOX_IN_XVFB set beforehand makes the session use the
# display that is there instead of starting Xvfb.
if [ -z "${LUMOX_IN_XVFB:-}" ]; then
    if [ -n "$keep_open" ]; then
        [ -n "${DISPLAY:-}" ] || { echo "play: --keep-open needs a display (DISPLAY is not set)" >&2; exit 2; }
        export LUMOX_IN_XVFB=1
    fi
    exec bash "$here/wine-session.sh" "$build" bash "$0" "$build" "$@"
fi

# What the example shows: its modules' caption and greeting, and its movie's colours.
caption="Hello from Lumox Script"
greeting="Hello, movie! Greetings from the Hello module."
movie_colour=1f4e79 title_colour=2e75b6 movie_width=480 movie_height=320

play=$build/examples/hello/play
[ -n "$check" ] && play=$build/examples/hello/test
rm -rf "$play"
mkdir -p "$play"
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
log=$play/standin.log trace=$play/trace.txt screenshot=$play/hello.png
export LUMOX_STANDIN_LOG LUMOX_TRACE
LUMOX_STANDIN_LOG=$(winpath "$log") LUMOX_TRACE=$(winpath "$trace")

# The test starts from the packaged settings and leaves no saved options behind in the prefix
# (the registry key of the identifier in hello.json).
forget_saved_options() { "$build/wine-run" reg delete 'HKCU\Software\LumoxExamples' /f >/dev/null 2>&1 </dev/null; }
[ -n "$check" ] && { forget_saved_options; trap forget_saved_options EXIT; }

"$build/wine-run" "$exe" >"$play/wine.log" 2>&1 </dev/null &
pid=$!
failed=""
fail() { echo "play: FAIL: $*"; failed=1; }
show_logs() {
    [ -f "$log" ] && { echo "--- stand-in log (without Paint lines):"; grep -av '^Paint$' "$log"; }
    [ -f "$trace" ] && { echo "--- trace:"; cat "$trace"; }
}
give_up() {
    fail "$@"
    show_logs
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 1
}

# The greeting has happened when the movie reaches its "snap greeted" step (after the module
# Hello has run); the window then carries the script's caption.
for _ in $(seq 300); do
    grep -aq $'^Snap\tgreeted$' "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || give_up "the player ended early"
    sleep 0.1
done
grep -aq $'^Snap\tgreeted$' "$log" 2>/dev/null || give_up "the movie was not greeted within 30 seconds"
window=""
for _ in $(seq 20); do
    window=$(xdotool search --name "^$caption\$" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || give_up "no window with the caption \"$caption\""

if [ -n "$keep_open" ]; then
    touch "$log.greeted.done"
    echo "play: the trace ($trace):"
    cat "$trace"
    echo "play: the player stays open; close its window to end it"
    wait "$pid"
    rc=$?
    echo "play: the player ended with exit code $rc"
    exit $rc
fi

sleep 0.3
import -window root "$screenshot" || give_up "no screenshot"
touch "$log.greeted.done"  # the movie's timeline goes on
echo "play: screenshot $screenshot"
echo "play: the trace ($trace):"
cat "$trace"

if [ -n "$check" ]; then
    expected="Initialize: the caption is \"$caption\"
Hello: the button was pressed
Hello: the caption is \"$caption\" again
Hello: calling the movie's showGreeting(\"$greeting\")
Hello: the movie answered \"$greeting\""
    [ "$(tr -d '\r' <"$trace")" = "$expected" ] || fail "the trace is not what the modules write; expected:
$expected"
    request="<invoke name=\"showGreeting\" returntype=\"xml\"><arguments><string>$greeting</string></arguments></invoke>"
    grep -aqxF $'CallFunction\t'"$request" "$log" || fail "the stand-in did not log the call $request"
    grep -aqxF $'Reply\t'"<string>$greeting</string>" "$log" || fail "the stand-in did not log the movie's answer"

    # The client area is the movie's size, at the bottom of the window behind a border as wide
    # at the bottom as at the sides; the title band of the movie is at its top.
    eval "$(xdotool getwindowgeometry --shell "$window" | tr '\n' ' ')"
    border=$(( (WIDTH - movie_width) / 2 ))
    left=$(( X + border )) top=$(( Y + HEIGHT - border - movie_height ))
    pixel() { convert "$screenshot" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }
    for point in "$(( left + 10 )) $(( top + movie_height - 10 ))" "$(( left + movie_width - 10 )) $(( top + 90 ))"; do
        seen=$(pixel $point)
        [ "$seen" = "$movie_colour" ] || fail "pixel ($point) is $seen, not the movie's background $movie_colour"
    done
    seen=$(pixel $(( left + movie_width / 2 )) $(( top + 20 )))
    [ "$seen" = "$title_colour" ] || fail "pixel of the movie's title band is $seen, not $title_colour"
    seen=$(pixel $(( left + movie_width / 2 )) $(( Y + 3 )))
    [ "$seen" != "$movie_colour" ] && [ "$seen" != "$title_colour" ] || fail "no caption bar above the movie"
    # The caption buttons are drawn with the caption glyph font: the close button shows an "X".
    glyph=$(python3 "$here/close-button-glyph.py" "$screenshot" "$X" "$Y" "$WIDTH" $(( top - Y )))
    [ $? = 0 ] || fail "the caption buttons are not drawn: $glyph"
fi

sleep 3
# Alt+F4 with the pointer over the window: without a window manager the keyboard follows it.
eval "$(xdotool getwindowgeometry --shell "$window" | tr '\n' ' ')"
xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
sleep 0.2
xdotool keydown Alt_L; sleep 0.1; xdotool key F4; sleep 0.1; xdotool keyup Alt_L
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && give_up "the player did not end after Alt+F4"
wait "$pid"
rc=$?
echo "play: the player ended with exit code $rc"
if [ -n "$check" ]; then
    [ "$rc" = 0 ] || fail "exit code $rc after Alt+F4"
    grep -aq '^Close$' "$log" || fail "the control was not closed"
    if [ -n "$failed" ]; then show_logs; else echo "play: PASS"; fi
fi
[ -z "$failed" ]
