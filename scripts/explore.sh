#!/usr/bin/env bash
# The long run of the explorer: round after round over all 45 GUI types, each round from the
# next seed, with longer sessions, for the minutes given (120 by default); under Wine in a
# virtual display. Every finding prints its seed, GUI type, variant and last steps with the line
# that repeats it; known faults are listed apart. The full log is build/logs/explore.log.
#   scripts/explore.sh [minutes] [steps per type] [first seed]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
export VEXA_EXPLORE_MINUTES="${1:-120}" VEXA_EXPLORE_STEPS="${2:-200}"
[ -n "${3:-}" ] && export VEXA_EXPLORE_SEED="$3"
scripts/setup.sh
scripts/build.sh
mkdir -p build/logs
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/wine-ctest.sh build/win -R '^Explorer\.' \
    --timeout $(( VEXA_EXPLORE_MINUTES * 60 + 3600 )) -V >build/logs/explore.log 2>&1
rc=$?
set -e
grep -E 'finding:|known fault:|explorer: ' build/logs/explore.log | sed -E 's/^[0-9]+: //'
exit "$rc"
