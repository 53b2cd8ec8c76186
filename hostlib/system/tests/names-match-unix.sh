#!/usr/bin/env bash
# SysInfo.userName is the Unix user that runs Wine, and SysInfo.computerName the host name as
# Wine derives it (upper-cased, up to its first dot; null when it does not fit 15 characters):
#   names-match-unix.sh WINE_RUN LUMOX_EXE
set -uo pipefail

wine_run=$1 lumox=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'trace(SysInfo.userName);\ntrace(SysInfo.computerName);\n' >"$work/names.lxs"

user=$(id -un)
host=$(hostname)
host=${host%%.*}
host=${host^^}
[ ${#host} -gt 15 ] && host=null

expected=$(printf '%s\n%s\nundefined' "$user" "$host")
actual=$("$wine_run" "$lumox" run -p "$work/names.lxs" 2>&1 </dev/null | tr -d '\r')
if [ "$actual" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$actual"
    exit 1
fi
