#!/usr/bin/env bash
# The one entry point of the project:
#   ./build.sh play    install what is missing, build everything, play the example application
#                      (./build.sh play --keep-open: on the real display, until its window is closed)
#   ./build.sh test    install what is missing, build everything, run every test
#   ./build.sh setup | build | native | win32 | fuzz | bench
# Build trees live under build/ (or $LUMOX_BUILD_ROOT): native (sanitizers), win32 (MinGW,
# run under Wine) and fuzz (clang with libFuzzer).
set -uo pipefail

root=$(cd "$(dirname "$0")" && pwd)
builds=${LUMOX_BUILD_ROOT:-$root/build}
jobs=$(nproc)
summary=()

say() { echo "== $*"; }

setup() { bash "$root/scripts/setup.sh" "$builds"; }

configure_and_build() { # tree-dir cmake-args...
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null || return 1
    fi
    cmake --build "$dir" -j "$jobs" -- -k 0 | grep -vE '^\[[0-9]+/[0-9]+\] ' ; return "${PIPESTATUS[0]}"
}

build_native() {
    say "native build"
    configure_and_build "$builds/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMOX_SANITIZE=ON
}

build_win32() {
    say "win32 build"
    configure_and_build "$builds/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release
}

build_fuzz() {
    say "fuzz build"
    configure_and_build "$builds/fuzz" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMOX_FUZZ=ON
}

# Runs ctest in a tree and records its summary line; extra arguments go to ctest.
run_ctest() { # name dir [wrapper...] -- [ctest-args...]
    local name=$1 dir=$2; shift 2
    local wrapper=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do wrapper+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    local log="$dir/ctest.log"
    say "$name tests"
    "${wrapper[@]}" ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 "$@" 2>&1 | tee "$log"
    local rc=${PIPESTATUS[0]}
    local line
    line=$(grep -E 'tests passed|No tests were found' "$log" | tail -1)
    summary+=("$name: ${line:-ctest did not finish (exit code $rc)}")
    return "$rc"
}

test_native() {
    build_native || { summary+=("native: build failed"); return 1; }
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest native "$builds/native" --
}

test_win32() {
    build_win32 || { summary+=("win32: build failed"); return 1; }
    run_ctest win32 "$builds/win32" bash "$root/scripts/wine-session.sh" "$builds/win32" --
}

test_fuzz() {
    build_fuzz || { summary+=("fuzz: build failed"); return 1; }
    local seconds=${LUMOX_FUZZ_SECONDS:-10}
    say "fuzz targets ($seconds s each, in parallel)"
    local list="$builds/fuzz/fuzzers-resolved.txt" count=0 failed=0
    local names=() pids=()
    if [ -f "$list" ]; then
        while IFS=$'\t' read -r name exe corpus; do
            local work="$builds/fuzz/corpus/$name"
            mkdir -p "$work"
            [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
            "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
                "$work" >"$builds/fuzz/$name.log" 2>&1 &
            names+=("$name"); pids+=($!)
        done <"$list"
    fi
    count=${#names[@]}
    for i in "${!names[@]}"; do
        if wait "${pids[$i]}"; then
            echo "fuzz ${names[$i]}: ok"
        else
            echo "fuzz ${names[$i]}: FAILED"; tail -40 "$builds/fuzz/${names[$i]}.log"; failed=$((failed + 1))
        fi
    done
    summary+=("fuzz: $((count - failed)) of $count targets ran clean")
    [ $failed -eq 0 ]
}

# Benchmarks: a release tree without sanitizers; every bench-* program in it runs in turn.
run_bench() {
    say "release build (benchmarks)"
    configure_and_build "$builds/release" -DCMAKE_BUILD_TYPE=Release -DLUMOX_BENCH=ON || return 1
    local rc=0
    while IFS= read -r -d '' program; do
        say "$(basename "$program")"
        "$program" || rc=1
    done < <(find "$builds/release/bench" -type f -name 'bench-*' -perm -u+x -print0 2>/dev/null | sort -z)
    run_bench_win32 || rc=1
    return $rc
}

# The benchmarks of the Win32 code (the transparency renderer, FlashCall through the stand-in): a
# win32 release tree; under Wine, inside one wine session, every bench-*.exe that the native
# release tree has no twin of, then the run-time suite's programs through lumox.exe beside the
# native lumox.
run_bench_win32() {
    local tree="$builds/win32-bench"
    say "win32 release build (benchmarks under Wine)"
    configure_and_build "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DLUMOX_BENCH=ON || return 1
    bash "$root/scripts/wine-session.sh" "$tree" bash -c '
        rc=0
        while IFS= read -r -d "" program; do
            relative=${program#"$1/"}
            [ -e "$2/${relative%.exe}" ] && continue
            echo "== $(basename "$program") (under Wine)"
            if [ -f "$program.peers" ]; then
                # A bench with peers runs under the network test bed'"'"'s peer wrapper.
                peers=()
                while read -r kind; do [ -n "$kind" ] && peers+=(--peer "$kind"); done <"$program.peers"
                /usr/bin/python3 "$3/tests/net/run_with_peers.py" --work "$program.work" "${peers[@]}" \
                    --timeout 600 -- "$1/wine-run" "$program" || rc=1
            else
                "$1/wine-run" "$program" || rc=1
            fi
        done < <(find "$1/bench" -type f -name "bench-*.exe" -print0 | sort -z)
        echo "== the run-time suite: native lumox against lumox.exe (under Wine)"
        "$2/bench/compiler/bench-compiler" --compare "$1/wine-run $1/tools/lumox/lumox.exe" "lumox.exe" || rc=1
        exit $rc' bench "$tree" "$builds/release" "$root"
}

print_summary() {
    say "summary"
    printf '%s\n' "${summary[@]}"
}

cmd=${1:-}
case "$cmd" in
setup) setup ;;
build)
    setup || exit 1
    build_native && build_win32 ;;
native) setup && test_native; rc=$?; print_summary; exit $rc ;;
win32) setup && test_win32; rc=$?; print_summary; exit $rc ;;
fuzz) setup && test_fuzz; rc=$?; print_summary; exit $rc ;;
bench) setup && run_bench ;;
test)
    setup || exit 1
    rc=0
    test_native || rc=1
    test_win32 || rc=1
    test_fuzz || rc=1
    print_summary
    [ $rc -eq 0 ] && say "all tests passed" || say "SOME TESTS FAILED"
    exit $rc ;;
play)
    shift
    setup || exit 1
    # Work in progress elsewhere may break part of the tree: then what the example needs is enough.
    if ! build_win32; then
        say "the win32 tree did not build completely; building what the example needs"
        cmake --build "$builds/win32" --target example_hello || exit 1
    fi
    say "the example application (examples/hello) under Wine"
    bash "$root/scripts/play.sh" "$builds/win32" "$@" ;;
*)
    echo "usage: $0 play [--keep-open] | test | setup | build | native | win32 | fuzz | bench" >&2
    exit 2 ;;
esac
