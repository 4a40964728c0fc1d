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
. "$VEXA_ROOT/scripts/test-audio.sh"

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
    vexa_start_audio "$audio_dir"
    pa_pid=$vexa_audio_pid
    local missing
    missing=$(vexa_missing_audio_devices)
    if [ -n "$missing" ]; then
        echo "wine-ctest: PulseAudio gives no null device$missing (pactl list short; see $audio_dir/pulseaudio.log)"
        [ "${VEXA_ALLOW_SKIPS:-0}" = 1 ] || { stop_audio; exit 1; }
    fi
    vexa_default_audio_devices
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
