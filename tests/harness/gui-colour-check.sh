#!/usr/bin/env bash
# Screenshot check of a window's colour under Wine and Xvfb:
#   gui-colour-check.sh [--expect-mismatch] EMULATOR EXE DRAWN_RRGGBB EXPECTED_RRGGBB
# Starts the colour window, takes a screenshot of the whole screen with ImageMagick and compares
# pixels inside the window's client area with EXPECTED, and one pixel outside it with the
# screen's background. Exit 0 when they agree, 1 when they do not, 2 when the check cannot run.
# With --expect-mismatch the outcome is inverted: the check itself must notice a wrong colour.
set -uo pipefail

invert=0
if [ "${1:-}" = "--expect-mismatch" ]; then invert=1; shift; fi
emulator=$1 exe=$2 drawn=$3 expected=${4^^}

work=$(mktemp -d)
trap 'touch "$work/stop"; wait 2>/dev/null; rm -rf "$work"' EXIT

"$emulator" "$exe" "$drawn" "$work/ready" "$work/stop" &
pid=$!

for _ in $(seq 1 300); do
    [ -s "$work/ready" ] && break
    kill -0 $pid 2>/dev/null || { echo "colour window exited before it was shown"; exit 2; }
    sleep 0.1
done
[ -s "$work/ready" ] || { echo "colour window was not shown within 30 s"; exit 2; }
read -r left top width height < <(tr -d '\r' <"$work/ready")
for n in "$left" "$top" "$width" "$height"; do
    [[ "$n" =~ ^[0-9]+$ ]] || { echo "unreadable window geometry: $(cat "$work/ready")"; exit 2; }
done
echo "window client area: $left,$top ${width}x$height"

sleep 0.3 # let the X server finish the paint
import -window root "$work/screen.png" || { echo "screenshot failed"; exit 2; }

pixel() {
    local hex
    hex=$(convert "$work/screen.png" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6)
    [[ "$hex" =~ ^[0-9A-F]{6}$ ]] || { echo "cannot read pixel ($1,$2): '$hex'" >&2; exit 2; }
    echo "$hex"
}

mismatch=0
for point in "5 5" "$((width - 6)) 5" "$((width / 2)) $((height / 2))" "5 $((height - 6))" \
             "$((width - 6)) $((height - 6))"; do
    set -- $point
    x=$((left + $1)) y=$((top + $2))
    got=$(pixel $x $y) || exit 2
    echo "pixel ($x,$y) = $got, expected $expected"
    [ "$got" = "$expected" ] || mismatch=1
done
outside=$(pixel $((left + width + 20)) $((top + height / 2))) || exit 2
echo "pixel outside the window = $outside"
[ "$outside" != "$expected" ] || { echo "the colour also appears outside the window"; mismatch=1; }

touch "$work/stop"
wait $pid
rc=$?
[ $rc -eq 0 ] || { echo "colour window exit code $rc"; exit 2; }

if [ $invert -eq 1 ]; then
    [ $mismatch -eq 1 ] && { echo "PASS: the wrong colour was noticed"; exit 0; }
    echo "FAIL: the check accepted a window of the wrong colour"; exit 1
fi
[ $mismatch -eq 0 ] && { echo "PASS"; exit 0; }
echo "FAIL: the window's pixels do not have the expected colour"; exit 1
