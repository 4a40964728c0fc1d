#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine in a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
# A test build leaves the benchmarks out of the build directory: they are asked for here.
scripts/build.sh -DVEXA_BUILD_BENCH=ON
export VEXA_ROOT="$root" VEXA_WINEPREFIX="${VEXA_WINEPREFIX:-$root/build/wineprefix-bench}"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    . scripts/wine-env.sh
    vexa_wine_prefix
    for b in build/win/bin/*_bench.exe; do wine "$b"; done
    wineserver -k 2>/dev/null || true
'
