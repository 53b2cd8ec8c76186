#!/usr/bin/env bash
# Display modes inside a Wine virtual desktop, in a Wine prefix of this test's own (the desktop and
# the stored display settings outlive the program in a prefix, so the shared one stays untouched):
#   desktop-modes.sh WINE_ENV LUMOX_EXE PREFIX SCRIPT EXPECTED
# The prefix is made afresh in the build tree with its own wine server on the session's display,
# and removed afterwards. The desktop comes from the per-program key, which, unlike
# "explorer /desktop=...", passes on the program's exit code.
set -uo pipefail

wine_env=$1 lumox=$2 prefix=$3 script=$4 expected=$5
. "$wine_env"
export WINEPREFIX=$prefix
child=sysinfo-desktop-child.exe
work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$prefix" "$work"
}
trap cleanup EXIT

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
if ! { wineboot -i >/dev/null 2>&1 </dev/null && wineserver -w; }; then
    echo "cannot create the Wine prefix $prefix"
    exit 1
fi
wineserver -p
wineboot >/dev/null 2>&1 </dev/null
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$child\\Explorer" /v Desktop /t REG_SZ /d SysInfoTest /f \
    >/dev/null 2>&1 </dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v SysInfoTest /t REG_SZ /d 1024x768 /f >/dev/null 2>&1 </dev/null

cp "$lumox" "$work/$child"
actual=$(wine "$work/$child" run -p "$script" 2>&1 </dev/null | tr -d '\r')
rc=$?
if ! diff -u --label expected --label actual "$expected" <(printf '%s\n' "$actual"); then
    echo "desktop-modes: the output differs (exit code $rc)"
    exit 1
fi
