#!/usr/bin/env bash
# The usage of lumox-pack as a shell sees it: --help and -h print it on the standard output and
# exit 0; a wrong option names itself and prints the usage on the standard error and exits 2.
#   usage-test.sh WORKDIR LUMOX-PACK [EMULATOR...]
set -uo pipefail
work=$1
shift
pack=("$@")
# With an emulator, the tool is the last word: put it after the emulator's words.
if [ ${#pack[@]} -gt 1 ]; then pack=("${pack[@]:1}" "${pack[0]}"); fi
mkdir -p "$work"
failures=0

# expect NAME STATUS STDOUT-START STDERR-START ARGS...  ("" for an empty stream; CR removed)
expect() {
    local name=$1 status=$2 out=$3 err=$4
    shift 4
    "${pack[@]}" "$@" >"$work/out" 2>"$work/err"
    local rc=$?
    local got_out got_err
    got_out=$(tr -d '\r' <"$work/out")
    got_err=$(tr -d '\r' <"$work/err")
    ok() { if [ -z "$2" ]; then [ -z "$1" ]; else [ "${1#"$2"}" != "$1" ]; fi; }
    if [ "$rc" != "$status" ] || ! ok "$got_out" "$out" || ! ok "$got_err" "$err"; then
        echo "FAIL $name: status $rc (want $status)"
        echo "  stdout: [$got_out] want it to start with [$out]"
        echo "  stderr: [$got_err] want it to start with [$err]"
        failures=$((failures + 1))
    fi
}

expect help 0 "usage: lumox-pack" "" --help
expect short-help 0 "usage: lumox-pack" "" -h
expect help-after-an-action 0 "usage: lumox-pack" "" --list app.exe --help
expect unknown-option 2 "" $'lumox-pack: unknown option --frobnicate\nusage: lumox-pack' --frobnicate
expect no-arguments 2 "" "lumox-pack: building needs one description file"

[ "$failures" -eq 0 ] && echo "all lumox-pack usage checks passed"
exit $((failures > 0))
