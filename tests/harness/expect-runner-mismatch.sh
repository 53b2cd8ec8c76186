#!/usr/bin/env bash
# The runner must fail on a mismatch and show which lines differ as a readable diff.
#   expect-runner-mismatch.sh RUNNER EXPECTED SCRIPT COMMAND...
runner=$1 expected=$2 script=$3; shift 3
output=$(bash "$runner" "$expected" "$script" -- "$@")
rc=$?
echo "$output"
if [ $rc -ne 1 ]; then echo "FAIL: runner exit code $rc on a mismatch, expected 1"; exit 1; fi
for line in '-beta as expected' '+beta from the script' ' alpha' ' gamma'; do
    if ! grep -qxF -- "$line" <<<"$output"; then echo "FAIL: diff lacks the line '$line'"; exit 1; fi
done
echo "PASS: mismatch reported with a diff"
