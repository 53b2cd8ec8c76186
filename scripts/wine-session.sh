#!/usr/bin/env bash
# Runs a command inside one Wine session of a win32 build tree:
#   scripts/wine-session.sh BUILD_DIR COMMAND [ARG ...]
# The session is one Xvfb screen (1280x1024, 24 bits) and one persistent wine server, started
# before any other Wine command and stopped at the end, so that every test program starts fast
# and every window has a display. The tree's prefix is made on first use and reused afterwards.
# Everything after Xvfb runs in a private network namespace with only loopback (see below).
set -uo pipefail

build_dir=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${LUMOX_IN_XVFB:-}" ]; then
    # A display number of our own: concurrent "xvfb-run -a" runs can race for the same one.
    num=$(( 100 + $$ % 800 ))
    while [ -e "/tmp/.X${num}-lock" ]; do num=$(( num + 1 )); done
    LUMOX_IN_XVFB=1 LUMOX_OWN_XVFB=1 exec xvfb-run -n "$num" -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$0" "$build_dir" "$@"
fi

# A private network namespace with only loopback, entered after Xvfb (which stays outside: X clients
# reach it through its socket file) and before the wine server, which owns every socket of its
# programs. The namespace's first process is a plain shell ("xvfb-run" there never hears Xvfb's
# ready signal); its own PID namespace ends every process left in it, peers included, when the
# session ends. Skipped when the caller brings its own display or the session is already inside.
# LUMOX_NET_NAMESPACE=1 tells the network tests the namespace is there.
if [ -n "${LUMOX_OWN_XVFB:-}" ] && [ -z "${LUMOX_NET_NAMESPACE:-}" ]; then
    unset LUMOX_OWN_XVFB
    if unshare --net --pid --fork --mount --mount-proc true 2>/dev/null; then
        LUMOX_NET_NAMESPACE=1 LUMOX_NET_NAMESPACE_NEW=1 exec unshare --net --pid --fork --mount --mount-proc \
            bash -c '"$@" & wait $!' wine-session "$0" "$build_dir" "$@"
    elif [ "$(id -u)" = 0 ]; then
        echo "wine-session: cannot make a private network namespace (unshare failed)" >&2
        exit 1
    else
        echo "wine-session: no right to make a network namespace; network tests will be skipped" >&2
    fi
fi
unset LUMOX_OWN_XVFB
if [ -n "${LUMOX_NET_NAMESPACE_NEW:-}" ]; then
    unset LUMOX_NET_NAMESPACE_NEW
    ip link set lo up || { echo "wine-session: cannot bring up loopback in the namespace" >&2; exit 1; }
    export LUMOX_NET_NAMESPACE
fi

. "$build_dir/wine-env.sh"

make_prefix() {
    wineboot -i >/dev/null 2>&1 </dev/null && wineserver -w
}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-session: creating the Wine prefix in $WINEPREFIX"
    if ! make_prefix; then
        echo "wine-session: wineboot failed, retrying once"
        wineserver -k 2>/dev/null
        rm -rf "$WINEPREFIX"
        make_prefix || { echo "wine-session: cannot create the Wine prefix" >&2; exit 1; }
    fi
    fresh=1
fi

# Wine draws caption buttons, scroll-bar arrows and check marks with the glyphs of its Marlett font
# (without it they are letters). This Wine build does not read its own font folder, where
# fonts-wine puts the font, so the prefix's Fonts folder gets a link to it before the server
# starts (the server's first process lists the fonts).
marlett=/usr/share/wine/fonts/marlett.ttf
prefix_fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -f "$marlett" ] && [ -d "$prefix_fonts" ] && [ ! -e "$prefix_fonts/marlett.ttf" ]; then
    ln -sf "$marlett" "$prefix_fonts/marlett.ttf"
fi

wineserver -p
# Background services inherit the first Wine process's standard error: keep it off our pipes.
wineboot >/dev/null 2>&1 </dev/null

if [ -n "${fresh:-}" ]; then
    # Wine draws captions and borders itself and does not wait for a window manager.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
    # A silent audio device and mixers instead of none.
    wine reg add 'HKCU\Software\Wine\Drivers\winealsa.drv' /v ALSAOutputDevices /t REG_MULTI_SZ /d null /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\Drivers\winealsa.drv' /v ALSAInputDevices /t REG_MULTI_SZ /d null /f >/dev/null 2>&1 </dev/null
fi

# The stand-in movie control, registered under its class id in this prefix on every run (it is
# cheap and idempotent, and follows a rebuilt or moved file).
standin="$build_dir/standin/ocx/lumox-standin.ocx"
if [ -f "$standin" ]; then
    wine regsvr32 /s "Z:${standin//\//\\}" >/dev/null 2>&1 </dev/null ||
        echo "wine-session: regsvr32 of the stand-in control failed" >&2
fi
# The test COM server and its type library, the same way.
test_server="$build_dir/hostlib/com/testserver/lx-test-server.dll"
if [ -f "$test_server" ]; then
    wine regsvr32 /s "Z:${test_server//\//\\}" >/dev/null 2>&1 </dev/null ||
        echo "wine-session: regsvr32 of the test COM server failed" >&2
fi

# The project's TWAIN test source over the prefix's placeholder sane.ds (the one name, with
# gphoto2.ds, that Wine's source manager looks for), the same way on every run.
twain_source="$build_dir/standin/twain-source/lumox-twain-source.ds"
twain_folder="$WINEPREFIX/drive_c/windows/twain_32"
if [ -f "$twain_source" ]; then
    mkdir -p "$twain_folder" && cp -f "$twain_source" "$twain_folder/sane.ds" ||
        echo "wine-session: cannot install the TWAIN test source" >&2
fi

"$@"
rc=$?

wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
exit $rc
