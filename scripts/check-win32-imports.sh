#!/usr/bin/env bash
# Checks that every program and library of a win32 build tree imports only Windows system DLLs,
# so that the player runs on a bare Windows machine (no MinGW run-time DLLs beside it).
#   check-win32-imports.sh BUILD_DIR
set -uo pipefail
build_dir=$1

# System DLLs that the project may import (lower case).
allowed=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
 comctl32.dll comdlg32.dll ws2_32.dll wsock32.dll winmm.dll msvcrt.dll version.dll shlwapi.dll
 imm32.dll winspool.drv rpcrt4.dll iphlpapi.dll wininet.dll crypt32.dll ntdll.dll uxtheme.dll
 mpr.dll netapi32.dll secur32.dll msimg32.dll olepro32.dll oledlg.dll urlmon.dll dnsapi.dll
 icmp.dll hhctrl.ocx opengl32.dll dbghelp.dll bcrypt.dll userenv.dll setupapi.dll "

allowed=" $(echo $allowed) " # one space between names, whatever the line breaks above

checked=0 bad=0
while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while read -r dll; do
        lower=${dll,,}
        case "$lower" in api-ms-win-*) continue ;; esac
        if [[ "$allowed" != *" $lower "* ]]; then
            echo "$file imports $dll, which is not a Windows system DLL"
            bad=$((bad + 1))
        fi
    done < <(i686-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$build_dir" \( -path "$build_dir/wineprefix" -o -path "$build_dir/winehome" \) -prune -o \
              -type f -not -path "*/CMakeFiles/*" \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.ocx' \) -print0)

echo "checked $checked files"
[ $checked -gt 0 ] || { echo "no win32 programs found in $build_dir"; exit 1; }
[ $bad -eq 0 ]
