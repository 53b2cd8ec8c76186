#!/usr/bin/env bash
# Runs a command (a Wine program through "wine", or a test script that starts some) with a
# PulseAudio server of its own as the audio device:
#   with-pulseaudio.sh WINE_ENV COMMAND [ARG ...]
# The server has a null sink as its only (and default) sink, lives in a private runtime folder
# and home, never exits while idle, and is stopped when the command ends, whatever happens.
# Wine picks its PulseAudio driver when a server answers; the ALSA driver is switched off for
# the command's Wine programs only, so that a server that does not answer gives no devices
# instead of the tree's null ALSA devices. The command finds the server's variables exported,
# the sink's description in LUMOX_TEST_SINK and the source that records what the sink plays
# (for parec) in LUMOX_TEST_SINK_MONITOR.
set -uo pipefail
wine_env=$1; shift

work=$(mktemp -d "${TMPDIR:-/tmp}/lumox-pulse.XXXXXX")
server="" watchdog=""
stop_server() {
    [ -n "$watchdog" ] && kill "$watchdog" 2>/dev/null
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap stop_server EXIT

mkdir -p "$work/run" "$work/home"
socket="$work/run/native"
sink=lumox_speakers
export LUMOX_TEST_SINK=LumoxTestSpeakers
export LUMOX_TEST_SINK_MONITOR="$sink.monitor"
printf 'autospawn = no\n' >"$work/client.conf"

# Nothing of the machine's: no default script, no configuration, state or session bus of the
# user's, no display to start a bus through.
env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
    PULSE_RUNTIME_PATH="$work/run/pulse" PULSE_STATE_PATH="$work/state" \
    PULSE_CLIENTCONFIG="$work/client.conf" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
        --realtime=no --high-priority=no --log-target=file:"$work/server.log" \
        -L "module-null-sink sink_name=$sink sink_properties=device.description=$LUMOX_TEST_SINK" \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
        </dev/null >/dev/null 2>&1 &
server=$!
# A script killed outright (a test time-out) runs no trap: the server then goes with it.
script=$$
( while kill -0 "$script" 2>/dev/null; do sleep 1; done; kill "$server" 2>/dev/null; rm -rf "$work" ) \
    </dev/null >/dev/null 2>&1 &
watchdog=$!

# The clients (pactl, the program) keep their runtime files in the private folder too.
export PULSE_SERVER="unix:$socket" PULSE_CLIENTCONFIG="$work/client.conf" XDG_RUNTIME_DIR="$work/run"
ready=""
for _ in $(seq 100); do
    if ! kill -0 "$server" 2>/dev/null; then break; fi
    if pactl info >/dev/null 2>&1; then ready=1; break; fi
    sleep 0.1
done
if [ -z "$ready" ] || ! pactl set-default-sink "$sink" >/dev/null 2>&1; then
    echo "with-pulseaudio: the server did not start" >&2
    cat "$work/server.log" >&2 2>/dev/null
    exit 1
fi

. "$wine_env"
export LUMOX_EXTRA_DLL_OVERRIDES="${LUMOX_EXTRA_DLL_OVERRIDES:+$LUMOX_EXTRA_DLL_OVERRIDES;}winealsa.drv=d"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv=d"
"$@"
rc=$?
exit "$rc"
