#!/usr/bin/env bash
# Runs a command in a virtual display of its own: with-display.sh COMMAND ARGS...
# Xvfb chooses a free display number itself, so runs beside each other never race for one.
set -uo pipefail
fifo=$(mktemp -u /tmp/vexa-display.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${VEXA_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
if ! read -r -t 20 n <"$fifo"; then
    echo "with-display: Xvfb did not start (package xvfb; scripts/setup.sh installs it)" >&2
    exit 1
fi
DISPLAY=":$n" "$@"
