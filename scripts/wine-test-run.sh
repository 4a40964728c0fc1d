#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest: wine-test-run.sh WINE PROGRAM ARGS...
# Across the hundreds of starts of a run, Wine now and then fails to start a program at all: it
# exits within milliseconds having printed nothing, not even GoogleTest's first line. Such a
# start is tried once more, and said; a program that printed anything is never run again, so a
# failing or crashing test still fails.
set -uo pipefail
wine_exe="$1"; shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
rc=0
for attempt in 1 2; do
    "$wine_exe" "$@" | tee "$out"
    rc=${PIPESTATUS[0]}
    if [ "$rc" -eq 0 ] || [ -s "$out" ]; then exit "$rc"; fi
    echo "wine-test-run: Wine did not start the program (exit $rc, no output), attempt $attempt of 2" >&2
done
exit "$rc"
