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
    command -v pulseaudio >/dev/null || { echo "wine-ctest: no pulseaudio, tests run without endpoints"; return; }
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
    pactl set-default-source mic
    pactl set-default-sink s6 || echo "wine-ctest: PulseAudio did not start; see $audio_dir/pulseaudio.log"
}
stop_audio() {
    [ -n "$pa_pid" ] && kill "$pa_pid" 2>/dev/null && wait "$pa_pid" 2>/dev/null
    [ -n "$audio_dir" ] && rm -rf "$audio_dir"
}

start_audio
vexa_wine_prefix fresh
wineserver -p
wine wineboot >/dev/null 2>&1
(cd "$build_dir" && ctest --output-on-failure --timeout 300 "$@")
rc=$?
wineserver -k 2>/dev/null
stop_audio
exit $rc
