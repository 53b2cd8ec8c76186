#!/usr/bin/env bash
# SysInfo.version under each of Wine's per-program version overrides:
#   version-overrides.sh WINE_RUN LUMOX_EXE TABLE
# The child is a copy of the lumox tool under a name of this test's own; its override key
# (HKCU\Software\Wine\AppDefaults\<name>.exe "Version") is removed afterwards.
set -uo pipefail

wine_run=$1 lumox=$2 table=$3
work=$(mktemp -d)
child=sysinfo-version-child.exe
key="HKCU\\Software\\Wine\\AppDefaults\\$child"
cleanup() {
    "$wine_run" reg delete "$key" /f >/dev/null 2>&1 </dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cp "$lumox" "$work/$child"
printf 'trace(SysInfo.version);\n' >"$work/version.lxs"

failed=0
while IFS=$'\t' read -r version expected; do
    case "$version" in ''|'#'*) continue ;; esac
    "$wine_run" reg add "$key" /v Version /t REG_SZ /d "$version" /f >/dev/null 2>&1 </dev/null ||
        { echo "cannot set the override $version"; exit 1; }
    actual=$("$wine_run" "$work/$child" run -p "$work/version.lxs" 2>&1 </dev/null | tr -d '\r' | head -1)
    if [ "$actual" != "$expected" ]; then
        echo "$version: expected \"$expected\", got \"$actual\""
        failed=1
    fi
done <"$table"
exit $failed
