#!/usr/bin/env bash
# Ends the exit host the way a user or the system does, and checks what is left:
#   exit-check.sh EMULATOR HOST_EXE MOVIE (altf4 | endsession | failcreate)
# altf4: Alt+F4 through xdotool (pointer over the window: without a window manager the keyboard
# follows the pointer; modifiers sent one by one); the exit code must be 0.
# endsession: "wineboot --end-session", which reaches every process of the prefix (so the test
# runs alone). In both cases the stand-in logs Close and the temporary folder is gone.
# failcreate: the control cannot be created (LUMOX_STANDIN_FAIL=create): the message box shows,
# Enter closes it, the process ends and the temporary folder is gone.
set -uo pipefail
emulator=$1 host=$2 movie=$3 how=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

export LUMOX_STANDIN_LOG; LUMOX_STANDIN_LOG=$(winpath "$work/standin.log")
title='^Demo$'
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

case $how in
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
if [ "$how" = altf4 ] && [ "$rc" != 0 ]; then echo "FAIL: exit code $rc"; exit 1; fi
if [ "$how" != failcreate ]; then
    grep -aq '^Close' "$work/standin.log" || { echo "FAIL: the control was not closed"; cat "$work/standin.log"; exit 1; }
fi
[ ! -e "$work/run" ] || { echo "FAIL: the temporary folder is still there"; ls -la "$work/run"; exit 1; }
echo "PASS: $how"
