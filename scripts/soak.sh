#!/usr/bin/env bash
# The long run of the leak tests: 1,000 cycles (or the number given) of a page made, shown,
# painted and closed, for one code of every page class and layout while another page keeps the
# skin, and for four of them with the skin loaded and freed each cycle; under Wine in a virtual
# display. Each page's line gives its time and its drift of memory, windows, GDI objects and
# live objects; a test fails when a count is not back where it started. About 40 minutes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cycles="${1:-1000}"
scripts/setup.sh
scripts/build.sh
mkdir -p build/logs
export VEXA_LEAK_CYCLES="$cycles"
start=$(date +%s)
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/wine-ctest.sh build/win -R 'PageLeakTest|SkinReloadLeakTest' \
    --timeout 7200 -V 2>&1 | tee build/logs/soak.log | grep -E 'cycles in|Failure|Expected|Which is|tests passed|tests failed'
rc=${PIPESTATUS[0]}
set -e
echo "soak: $cycles cycles a page, $(( $(date +%s) - start )) s in all; full log in build/logs/soak.log"
exit "$rc"
