#!/usr/bin/env bash
# End-to-end screenshot check of the host program showing the stand-in control:
#   host-screenshot-check.sh EMULATOR HOST_EXE STANDIN_FILE MODE COLOUR EXPECTED_RRGGBB [MOVIE]
# MODE "class" creates the control by class id; "file" creates it from a copy of STANDIN_FILE in
# another folder and then checks that the stand-in's Create line names that copy. COLOUR is what
# the host writes to BackgroundColor ("movie" keeps the movie's own). The screenshot and pixel
# comparison are the harness's (tests/harness/gui-colour-check.sh).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
emulator=$1 host=$2 standin=$3 mode=$4 colour=$5 expected=$6 movie=${7:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

export LUMOX_STANDIN_LOG; LUMOX_STANDIN_LOG=$(winpath "$work/standin.log")
if [ -n "$movie" ]; then
    export LUMOX_HOST_MOVIE; LUMOX_HOST_MOVIE=$(winpath "$movie")
fi
if [ "$mode" = file ]; then
    mkdir -p "$work/elsewhere"
    cp "$standin" "$work/elsewhere/control-copy.ocx" || exit 2
    export LUMOX_HOST_CONTROL_FILE; LUMOX_HOST_CONTROL_FILE=$(winpath "$work/elsewhere/control-copy.ocx")
fi

bash "$root/tests/harness/gui-colour-check.sh" "$emulator" "$host" "$colour" "$expected" || exit $?

created=$(grep -a '^Create' "$work/standin.log" | tr -d '\r')
echo "stand-in log: $created"
[ "$(grep -ac '^Create' "$work/standin.log")" = 1 ] || { echo "FAIL: expected one Create line"; exit 1; }
if [ "$mode" = file ]; then
    # The log writes a backslash as two.
    want="Create	${LUMOX_HOST_CONTROL_FILE//\\/\\\\}"
    [ "${created,,}" = "${want,,}" ] || { echo "FAIL: the Create line does not name the copy ($want)"; exit 1; }
fi
grep -aq '^Close' "$work/standin.log" || { echo "FAIL: the host did not close the control"; exit 1; }
echo "PASS: $mode"
