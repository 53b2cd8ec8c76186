#!/usr/bin/env bash
# Runs a win32 program in a Wine prefix of its own that has one drive letter of every type:
#   run-with-drives.sh BUILD_DIR PROGRAM [ARG ...]
# d: cdrom, f: floppy, n: network, r: ramdisk (each a folder of the build tree, labelled by a
# .windows-label file) and g:, whose folder does not exist. Wine's mount manager reads drive
# settings and labels only when it starts, so the prefix's server is stopped after they are
# written. The prefix has its own wine server, apart from the session's other tests.
set -uo pipefail

build_dir=$1; shift
. "$build_dir/wine-env.sh"
# Inside the tree's Wine home, which the build tree's checks of its own programs leave out.
export WINEPREFIX="$HOME/files-drives-prefix"
drives="$build_dir/files-drives"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 </dev/null && wineserver -w ||
        { echo "run-with-drives: cannot create the prefix $WINEPREFIX" >&2; exit 1; }
fi

configure() {
    mkdir -p "$drives/cdrom" "$drives/floppy" "$drives/network" "$drives/ramdisk"
    for kind in cdrom floppy network ramdisk; do
        printf '%s\n' "LUMOX-$kind" >"$drives/$kind/.windows-label"
    done
    local dos="$WINEPREFIX/dosdevices"
    ln -sfn "$drives/cdrom" "$dos/d:"
    ln -sfn "$drives/floppy" "$dos/f:"
    ln -sfn "$drives/network" "$dos/n:"
    ln -sfn "$drives/ramdisk" "$dos/r:"
    ln -sfn "$drives/missing" "$dos/g:"
    for entry in d:cdrom f:floppy n:network r:ramdisk; do
        wine reg add 'HKLM\Software\Wine\Drives' /v "${entry%%:*}:" /t REG_SZ /d "${entry#*:}" /f \
            >/dev/null 2>&1 </dev/null
    done
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}

# Whenever a link or a value is missing (a fresh prefix, or one a test run changed).
dos="$WINEPREFIX/dosdevices"
if [ ! -L "$dos/d:" ] || [ ! -L "$dos/f:" ] || [ ! -L "$dos/n:" ] || [ ! -L "$dos/r:" ] || [ ! -L "$dos/g:" ] ||
   ! grep -q '"r:"="ramdisk"' "$WINEPREFIX/system.reg" 2>/dev/null; then
    configure
fi

wine "$@"
rc=$?
wineserver -w 2>/dev/null
exit $rc
