#!/usr/bin/env bash
# Checks the lumox command line: exit codes, where each text goes, compile and dis.
#   lumox-tool-test.sh FIXTURES WORKDIR LUMOX [EMULATOR...]
# The emulator (Wine in the win32 tree) comes first on every command line.
set -uo pipefail
fixtures=$1 work=$2
shift 2
lumox=("$@")
# With an emulator, the tool is the last word: put it after the emulator's words.
emulated=false
if [ ${#lumox[@]} -gt 1 ]; then lumox=("${lumox[@]:1}" "${lumox[0]}"); emulated=true; fi
# Words put before the tool for one case (another user, for a file root could read anyway).
prefix=()
mkdir -p "$work"
failures=0

# expect NAME STATUS STDOUT STDERR -- ARGS...  (STDOUT and STDERR: exact texts, CR removed;
# a STDERR of "usage" asks only that it starts with "usage: ")
expect() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    timeout 60 "${prefix[@]}" "${lumox[@]}" "$@" >"$work/out" 2>"$work/err"
    local rc=$?
    local got_out got_err
    got_out=$(tr -d '\r' <"$work/out")
    got_err=$(tr -d '\r' <"$work/err")
    if [ "$err" = usage ] && [ "${got_err#usage: }" != "$got_err" ]; then got_err=usage; fi
    if [ "$rc" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
        echo "FAIL $name: status $rc (want $status)"
        echo "  stdout: [$got_out] want [$out]"
        echo "  stderr: [$got_err] want [$err]"
        failures=$((failures + 1))
    fi
}

expect eval-print 0 "3" "" -- eval -p "1 + 2;"
expect eval-no-print 0 "" "" -- eval "1 + 2;"
expect eval-negative-text 0 "-5" "" -- eval -p "-5"
expect eval-warning-on-stdout 0 $'Warning: using undefined variable "q"\nundefined' "" -- eval -p "q;"
expect eval-trace-on-stdout 0 $'one\ntwo\n3' "" -- eval -p 'trace("one"); trace("two"); 3;'
expect eval-throw 1 "" "x" -- eval -p 'throw "x";'
expect eval-compile-error 2 "" "error: line 0: invalid break" -- eval "break;"
expect run-line-of-error 1 "" $'Runtime error: stack overflow\nat '"$fixtures/deep.lxs"', line 2, in deep' \
    -- run -g "$fixtures/deep.lxs"
expect run-without-semicolons 0 "2" "" -- run -p "$fixtures/warns.lxs"
expect run-missing-file 2 "" "can't open the script file: $work/none.lxs" -- run "$work/none.lxs"
expect usage-no-command 64 "" usage --
expect usage-unknown 64 "" usage -- frobnicate x
expect usage-two-files 64 "" usage -- run a.lxs b.lxs
expect usage-compile-without-output 64 "" usage -- compile "$fixtures/warns.lxs"
expect usage-unknown-option 64 "" usage -- run -x "$fixtures/warns.lxs"

# --help and -h: the usage on standard output, success.
usage_text=$'usage: lumox run [-g] [-p] FILE\n       lumox eval [-p] TEXT\n       lumox compile [-g] FILE -o OUT\n       lumox dis FILE\n       lumox classes [--json]\n       lumox --help'
expect help-long 0 "$usage_text" "" -- --help
expect help-short 0 "$usage_text" "" -- -h
expect help-after-command 0 "$usage_text" "" -- run -h "$fixtures/warns.lxs"
expect eval-text-is-not-help 0 'Warning: using undefined variable "h"' "" -- eval "-h"

# Inputs that cannot be opened exit as a missing file does, naming the path; compile writes nothing.
mkdir -p "$work/folder"
rm -f "$work/fifo" "$work/unreadable.lxs" "$work/never.lxc"
mkfifo "$work/fifo"
echo "x = 1;" >"$work/unreadable.lxs"
chmod 000 "$work/unreadable.lxs"
for command in run dis compile; do
    output=(); [ "$command" = compile ] && output=(-o "$work/never.lxc")
    expect "$command-folder" 2 "" "can't open the script file: $work/folder (it is a folder)" \
        -- "$command" "$work/folder" "${output[@]}"
    # Wine shows a FIFO as a file it then waits on: not a case of the Windows build.
    if ! $emulated; then
        expect "$command-fifo" 2 "" "can't open the script file: $work/fifo (it is not a regular file)" \
            -- "$command" "$work/fifo" "${output[@]}"
        # root reads any file: the case runs as nobody then.
        [ "$(id -u)" = 0 ] && prefix=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        expect "$command-unreadable" 2 "" "can't open the script file: $work/unreadable.lxs (it cannot be read)" \
            -- "$command" "$work/unreadable.lxs" "${output[@]}"
        prefix=()
    fi
done
if [ -e "$work/never.lxc" ]; then echo "FAIL compile of an input that cannot be opened wrote its output"; failures=$((failures + 1)); fi

# A failing eval inside a running module is not a failed compilation of the script.
expect compile-eval-module 0 "" "" -- compile "$fixtures/eval_fails.lxs" -o "$work/eval_fails.lxc"
expect run-module-with-failing-eval 0 "ran" "" -- run -p "$work/eval_fails.lxc"

# compile writes a module that runs like its source; dis lists it.
rm -f "$work/warns.lxc"
expect compile 0 "" "" -- compile "$fixtures/warns.lxs" -o "$work/warns.lxc"
expect run-module 0 "2" "" -- run -p "$work/warns.lxc"
if ! head -c 4 "$work/warns.lxc" | grep -q 'LX1b'; then
    echo "FAIL compile: no module magic"; failures=$((failures + 1))
fi
"${lumox[@]}" dis "$work/warns.lxc" >"$work/dis-module" 2>&1
"${lumox[@]}" dis "$fixtures/warns.lxs" >"$work/dis-source" 2>&1
for listing in dis-module dis-source; do
    if ! grep -q 'function .main' "$work/$listing" || ! grep -q 'SETGLOBAL' "$work/$listing"; then
        echo "FAIL $listing:"; cat "$work/$listing"; failures=$((failures + 1))
    fi
done
# Only the source compiled by dis itself carries line information.
if ! grep -q 'source' "$work/dis-source"; then echo "FAIL dis-source: no line information"; failures=$((failures + 1)); fi

# A file run as a module that is not one exits 1 with the reason on standard error.
: >"$work/empty.lxc"
cp "$fixtures/warns.lxs" "$work/source-saved-as.lxc"
printf '#!/usr/bin/lumox\nLX1b' >"$work/magic-only"
for name in empty.lxc source-saved-as.lxc magic-only; do
    expect "run-not-a-module-$name" 1 "" "lumox: $work/$name is not a module" -- run "$work/$name"
done
# Truncated at every byte (a few under an emulator, where each run costs more), or with one byte
# replaced: either it still runs, or it exits 1 with one line that says why.
size=$(stat -c %s "$work/warns.lxc")
if $emulated; then cuts=(0 3 4 9 $((size / 2)) $((size - 1))); else cuts=($(seq 0 $((size - 1)))); fi
for cut in "${cuts[@]}"; do
    head -c "$cut" "$work/warns.lxc" >"$work/cut.lxc"
    expect "run-truncated-at-$cut" 1 "" "lumox: $work/cut.lxc is not a module" -- run "$work/cut.lxc"
done
if ! $emulated; then
    for at in $(seq 0 $((size - 1))); do
        for byte in '\x00' '\xff'; do
            cp "$work/warns.lxc" "$work/mutated.lxc"
            printf "$byte" | dd of="$work/mutated.lxc" bs=1 seek="$at" conv=notrunc status=none
            timeout 60 "${lumox[@]}" run "$work/mutated.lxc" >/dev/null 2>"$work/err"
            rc=$?
            lines=$(grep -c . "$work/err")
            if [ "$rc" != 0 ] && { [ "$rc" != 1 ] || [ "$lines" -lt 1 ]; }; then
                echo "FAIL run-mutated: byte $at set to $byte: status $rc, $lines lines on stderr"
                failures=$((failures + 1))
            fi
        done
    done
fi

[ "$failures" -eq 0 ] && echo "all lumox tool checks passed"
exit $((failures > 0))
