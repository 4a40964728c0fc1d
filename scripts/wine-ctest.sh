#!/usr/bin/env bash
# Runs the Windows build's ctest under Wine, inside the display that xvfb-run provides:
# a fresh prefix for the run, and one persistent wineserver so each test starts quickly.
set -uo pipefail
VEXA_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"; shift
export VEXA_ROOT VEXA_WINEPREFIX="$VEXA_ROOT/build/wineprefix-test"
. "$VEXA_ROOT/scripts/wine-env.sh"

vexa_wine_prefix fresh
wineserver -p
wine wineboot >/dev/null 2>&1
(cd "$build_dir" && ctest --output-on-failure --timeout 300 "$@")
rc=$?
wineserver -k 2>/dev/null
exit $rc
