#!/usr/bin/env bash
# Every test: the Windows build's tests under Wine in shards (scripts/wine-shards.sh), the
# portable rules natively under the sanitizers, the checks of the sources, the fuzzing of the
# preset reader and the integrator's kit, side by side where they do not wait for each other.
# Ends with the phase times, the slowest tests and one line for all of them:
#     tests: N passed, N failed, N skipped
# A skipped test is not a passed one: the run fails when any test was skipped, unless
# VEXA_ALLOW_SKIPS=1 (for a manual run on a machine without the test devices).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
export VEXA_ROOT="$root"
logs=build/logs
start=$(date +%s)
declare -A took
phase_start=$start
phase_end() { local now; now=$(date +%s); took[$1]=$((now - phase_start)); phase_start=$now; }

scripts/setup.sh || exit 1
phase_end setup
mkdir -p "$logs"

native() {
    local generator=()
    if [ ! -f build/native/CMakeCache.txt ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
    cmake "${generator[@]}" -S tests/native -B build/native -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
        cmake --build build/native -j "$(nproc)" >/dev/null &&
        (cd build/native && ctest -j "$(nproc)" --output-on-failure)
}
# The Wine prefix that every Wine run copies is made (or kept from an earlier run) meanwhile:
# Wine's start waits on disk and its server more than it computes.
( scripts/with-display.sh bash -c '. scripts/wine-env.sh && vexa_base_prefix' >"$logs/prefix.log" 2>&1
  echo $? >"$logs/prefix.rc" ) &
prefix_pid=$!

# The test build: no benchmarks, no gallery.
scripts/build.sh -DVEXA_BUILD_BENCH=OFF -DVEXA_BUILD_GALLERY=OFF >"$logs/build.log" 2>&1
build_rc=$?
phase_end build
if [ "$build_rc" -ne 0 ]; then
    tail -n 60 "$logs/build.log"
    wait "$prefix_pid"
    echo "tests: 0 passed, 1 failed (the Windows build)"
    exit 1
fi

wait "$prefix_pid"
if [ "$(cat "$logs/prefix.rc")" != 0 ]; then
    tail -n 20 "$logs/prefix.log"
    echo "test: the Wine prefix could not be made"
fi

# The Wine tests, with the native tests, the fuzzing and the kit beside them: the Wine tests
# wait on timers and the display often enough to leave them room. The fuzzing runs for a set
# time on whatever time the others leave.
native_start=$(date +%s)
( nice -n 5 bash -c "$(declare -f native); native" >"$logs/native.log" 2>&1; echo $? >"$logs/native.rc"
  echo $(($(date +%s) - native_start)) >"$logs/native.took" ) &
native_pid=$!
fuzz_start=$(date +%s)
( FUZZ_IDLE=1 nice -n 10 scripts/fuzz.sh >"$logs/fuzz.log" 2>&1; echo $? >"$logs/fuzz.rc"; echo $(($(date +%s) - fuzz_start)) >"$logs/fuzz.took" ) &
fuzz_pid=$!
(
    kit_start=$(date +%s)
    (. scripts/wine-env.sh && vexa_copy_prefix build/wineprefix-kit)
    scripts/with-display.sh scripts/kit-test.sh build/win >"$logs/kit.log" 2>&1
    echo $? >"$logs/kit.rc"
    (cd build/win/checks && ctest --output-on-failure) >"$logs/sources.log" 2>&1
    echo $? >"$logs/sources.rc"
    echo $(($(date +%s) - kit_start)) >"$logs/kit.took"
) &
kit_pid=$!

scripts/wine-shards.sh build/win 2>&1 | tee "$logs/wine.log"
wine_rc=${PIPESTATUS[0]}
phase_end wine
wait "$native_pid" "$fuzz_pid" "$kit_pid"
phase_end rest

# ctest's lines: "NN% tests passed, F tests failed out of T", and each skipped test as
# "... ***Skipped" (GoogleTest's skip) or "***Not Run".
passed=0 failed=0 skipped=0
count_ctest() {
    local log="$1" line f t s
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -z "$line" ]; then failed=$((failed + 1)); echo "test: $log has no ctest summary"; return; fi
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    s=$(grep -cE 'Test +#[0-9]+: .*(\*\*\*Skipped|\*\*\*Not Run)' "$log")
    passed=$((passed + t - f - s)) failed=$((failed + f)) skipped=$((skipped + s))
}
count_ctest "$logs/native.log"
count_ctest "$logs/sources.log"
line=$(grep -E '^wine: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$' "$logs/wine.log" | tail -n 1)
if [ -n "$line" ]; then
    read -r p f s <<<"$(sed -E 's/^wine: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped$/\1 \2 \3/' <<<"$line")"
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
else
    failed=$((failed + 1))
fi
# The fuzzing run counts as one test.
fuzz_rc=$(cat "$logs/fuzz.rc" 2>/dev/null || echo 1)
if [ "$fuzz_rc" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); tail -n 20 "$logs/fuzz.log"; fi
# Each check of the integrator's kit counts as one test; a run that reports none, as one failure.
kit_rc=$(cat "$logs/kit.rc" 2>/dev/null || echo 1)
kit_passed=$(grep -c '^PASS: kit: ' "$logs/kit.log") kit_failed=$(grep -c '^FAIL: kit: ' "$logs/kit.log")
[ "$kit_rc" -ne 0 ] && [ "$kit_failed" -eq 0 ] && kit_failed=1
[ "$kit_failed" -ne 0 ] && cat "$logs/kit.log"
passed=$((passed + kit_passed)) failed=$((failed + kit_failed))
native_rc=$(cat "$logs/native.rc" 2>/dev/null || echo 1)
[ "$native_rc" -ne 0 ] && tail -n 40 "$logs/native.log"
sources_rc=$(cat "$logs/sources.rc" 2>/dev/null || echo 1)
[ "$sources_rc" -ne 0 ] && tail -n 40 "$logs/sources.log"

echo
echo "phase times: setup ${took[setup]} s, Windows build ${took[build]} s, Wine tests ${took[wine]} s;" \
    "beside them: native build and tests $(cat "$logs/native.took" 2>/dev/null) s," \
    "fuzzing $(cat "$logs/fuzz.took" 2>/dev/null) s, kit and source checks $(cat "$logs/kit.took" 2>/dev/null) s;" \
    "waiting for them after the Wine tests ${took[rest]} s"
echo "slowest Wine tests:"
sort -rn "$logs/wine-test-times.txt" 2>/dev/null | head -n 10 | awk '{ printf "    %6.1f s  %s\n", $1 / 1000, $2 }'
echo "total: $(($(date +%s) - start)) s"
echo
echo "tests: $passed passed, $failed failed, $skipped skipped"
if [ "$skipped" -gt 0 ] && [ "${VEXA_ALLOW_SKIPS:-0}" != 1 ]; then
    echo "test: $skipped tests were skipped, and a skip is not a pass (VEXA_ALLOW_SKIPS=1 allows them in a manual run)"
    exit 1
fi
[ "$native_rc" -eq 0 ] && [ "$fuzz_rc" -eq 0 ] && [ "$wine_rc" -eq 0 ] && [ "$kit_rc" -eq 0 ] &&
    [ "$sources_rc" -eq 0 ] && [ "$failed" -eq 0 ]
