#!/usr/bin/env bash
# Every test: the portable rules natively under the sanitizers, then the Windows build under
# Wine in a virtual display. Ends with one "N passed, N failed" line for both.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh || exit 1
scripts/build.sh || exit 1

mkdir -p build/logs
cmake -S tests/native -B build/native -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
    cmake --build build/native -j "$(nproc)" || exit 1
(cd build/native && ctest --output-on-failure) 2>&1 | tee build/logs/native.log
native_rc=${PIPESTATUS[0]}

scripts/fuzz.sh 2>&1 | tee build/logs/fuzz.log
fuzz_rc=${PIPESTATUS[0]}

xvfb-run -a -s "-screen 0 1280x1024x24" scripts/wine-ctest.sh build/win 2>&1 | tee build/logs/wine.log
wine_rc=${PIPESTATUS[0]}

xvfb-run -a -s "-screen 0 1280x1024x24" scripts/kit-test.sh build/win 2>&1 | tee build/logs/kit.log
kit_rc=${PIPESTATUS[0]}

# ctest's summary: "NN% tests passed, F tests failed out of T"
passed=0 failed=0
for log in build/logs/native.log build/logs/wine.log; do
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -z "$line" ]; then failed=$((failed + 1)); continue; fi
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + t - f)) failed=$((failed + f))
done
# The fuzzing run counts as one test.
if [ "$fuzz_rc" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
# Each check of the integrator's kit counts as one test; a run that reports none, as one failure.
kit_passed=$(grep -c '^PASS: kit: ' build/logs/kit.log) kit_failed=$(grep -c '^FAIL: kit: ' build/logs/kit.log)
[ "$kit_rc" -ne 0 ] && [ "$kit_failed" -eq 0 ] && kit_failed=1
passed=$((passed + kit_passed)) failed=$((failed + kit_failed))
echo
echo "tests: $passed passed, $failed failed"
[ "$native_rc" -eq 0 ] && [ "$fuzz_rc" -eq 0 ] && [ "$wine_rc" -eq 0 ] && [ "$kit_rc" -eq 0 ] && [ "$failed" -eq 0 ]
