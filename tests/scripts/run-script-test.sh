#!/usr/bin/env bash
# Runs one script test: run-script-test.sh EXPECTED SCRIPT -- COMMAND [ARG ...]
# Runs COMMAND ARG... SCRIPT in a fresh, empty working folder of its own (removed afterwards, so a
# script may write files by relative paths) and compares its standard output with EXPECTED. Line
# ends are compared without carriage returns, so the win32 and native builds share expected files.
# A mismatch fails with a unified diff (expected lines "-", actual lines "+").
set -uo pipefail

expected=$1 script=$2
shift 2
[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then echo "run-script-test: no command given" >&2; exit 2; fi
if [ ! -f "$expected" ]; then echo "run-script-test: missing expected output $expected" >&2; exit 2; fi

script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
actual=$(mktemp)
work=$(mktemp -d)
trap 'rm -f "$actual"; rm -rf "$work"' EXIT

(cd "$work" && "$@" "$script") 2>&1 | tr -d '\r' >"$actual"
rc=${PIPESTATUS[0]}

if ! diff -u --label "expected: $expected" --label "actual: $script" <(tr -d '\r' <"$expected") "$actual"; then
    echo "run-script-test: output of $script differs from $expected (exit code $rc)"
    exit 1
fi
exit 0
