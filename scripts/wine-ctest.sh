#!/usr/bin/env bash
# Runs the Windows build's ctest under Wine, inside the display that xvfb-run provides:
# a fresh prefix for the run, one persistent wineserver so each test starts quickly, and
# PulseAudio null sinks of 2, 6 and 8 channels as Wine's render endpoints (6 the default), and a
# null source as its capture endpoint.
set -uo pipefail
VEXA_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"; shift
export VEXA_ROOT VEXA_WINEPREFIX="${VEXA_WINEPREFIX:-$VEXA_ROOT/build/wineprefix-test}"
. "$VEXA_ROOT/scripts/wine-env.sh"

pa_pid=""
audio_dir=""
start_audio() {
    if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
        echo "wine-ctest: PulseAudio is not installed; scripts/setup.sh installs pulseaudio and pulseaudio-utils"
        # Without it only a manual run that allows skips goes on (the endpoint tests skip).
        [ "${VEXA_ALLOW_SKIPS:-0}" = 1 ] || exit 1
        return
    fi
    # A short path: the socket's name must fit a Unix socket address.
    audio_dir=$(mktemp -d /tmp/vexa-audio.XXXXXX)
    mkdir -p "$audio_dir/home" "$audio_dir/run"
    local map6=front-left,front-right,front-center,lfe,rear-left,rear-right
    HOME="$audio_dir/home" XDG_RUNTIME_DIR="$audio_dir/run" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
        --load="module-null-sink sink_name=s2 channels=2" \
        --load="module-null-sink sink_name=s6 channels=6 channel_map=$map6" \
        --load="module-null-sink sink_name=s8 channels=8 channel_map=$map6,side-left,side-right" \
        --load="module-null-source source_name=mic channels=2" \
        --load="module-native-protocol-unix socket=$audio_dir/native auth-anonymous=1" \
        >"$audio_dir/pulseaudio.log" 2>&1 &
    pa_pid=$!
    export PULSE_SERVER="unix:$audio_dir/native"
    for _ in $(seq 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    local have missing=""
    # The names alone: each sink also has a source "NAME.monitor".
    have=$({ pactl list short sinks; pactl list short sources; } 2>/dev/null | awk '{ print $2 }')
    for dev in s2 s6 s8 mic; do grep -qx "$dev" <<<"$have" || missing+=" $dev"; done
    if [ -n "$missing" ]; then
        echo "wine-ctest: PulseAudio gives no null device$missing (pactl list short; see $audio_dir/pulseaudio.log)"
        [ "${VEXA_ALLOW_SKIPS:-0}" = 1 ] || { stop_audio; exit 1; }
    fi
    pactl set-default-source mic >/dev/null
    pactl set-default-sink s6 >/dev/null
}
stop_audio() {
    [ -n "$pa_pid" ] && kill "$pa_pid" 2>/dev/null && wait "$pa_pid" 2>/dev/null
    [ -n "$audio_dir" ] && rm -rf "$audio_dir"
}

start_audio
# A fresh copy of the prepared prefix: a copy takes a fraction of a second, a wineboot several.
wineserver -k 2>/dev/null
vexa_copy_prefix "$WINEPREFIX" || { echo "wine-ctest: the Wine prefix could not be made"; exit 1; }
wineserver -p
wine wineboot >/dev/null 2>&1
# Each test's own watchdog ends it after a minute (tests/win/support/test_main.cpp); ctest's limit
# only catches a Wine that stopped answering altogether.
(cd "$build_dir" && ctest --output-on-failure --timeout 240 "$@")
rc=$?
wineserver -k 2>/dev/null
stop_audio
exit $rc
