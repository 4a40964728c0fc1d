# Sourced: the PulseAudio daemon that gives Wine its test endpoints, null sinks of 2, 6 and 8
# channels (6 the default) and a null source "mic".

# vexa_start_audio DIR: starts the daemon with its socket in DIR (a short path: the socket's name
# must fit a Unix socket address), exports PULSE_SERVER, sets vexa_audio_pid and waits until the
# daemon answers (five seconds at most).
vexa_start_audio() {
    local dir="$1"
    mkdir -p "$dir/home" "$dir/run"
    local map6=front-left,front-right,front-center,lfe,rear-left,rear-right
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
        --load="module-null-sink sink_name=s2 channels=2" \
        --load="module-null-sink sink_name=s6 channels=6 channel_map=$map6" \
        --load="module-null-sink sink_name=s8 channels=8 channel_map=$map6,side-left,side-right" \
        --load="module-null-source source_name=mic channels=2" \
        --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        >"$dir/pulseaudio.log" 2>&1 &
    vexa_audio_pid=$!
    export PULSE_SERVER="unix:$dir/native"
    for _ in $(seq 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
}

# The test devices the daemon does not give, each after a space; empty when all are there.
vexa_missing_audio_devices() {
    local have missing=""
    # The names alone: each sink also has a source "NAME.monitor".
    have=$({ pactl list short sinks; pactl list short sources; } 2>/dev/null | awk '{ print $2 }')
    for dev in s2 s6 s8 mic; do grep -qx "$dev" <<<"$have" || missing+=" $dev"; done
    printf '%s' "$missing"
}

# Makes the null devices the defaults: s6 for playback, mic for recording.
vexa_default_audio_devices() {
    pactl set-default-source mic >/dev/null
    pactl set-default-sink s6 >/dev/null
}
