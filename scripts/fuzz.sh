#!/usr/bin/env bash
# Fuzzes the preset-value reader natively for a bounded time: builds the libFuzzer target into
# build/fuzz, runs it over a fresh copy of the committed seeds, and prints the executions and
# coverage reached. FUZZ_SECONDS overrides the 60 s default; FUZZ_RUNS=N runs N executions
# instead (then with no time limit unless FUZZ_SECONDS is set too). Exits non-zero on a crash or
# when the target cannot be built. Needs clang and libclang-rt-14-dev.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

runs="${FUZZ_RUNS:-}"
if [ -n "$runs" ]; then seconds="${FUZZ_SECONDS:-0}"; else seconds="${FUZZ_SECONDS:-60}"; fi
out=build/fuzz
target="$out/preset_reader_fuzz"
corpus="$out/corpus/preset_reader"
log="$out/preset_reader.log"

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found (packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi

mkdir -p "$out/artifacts"
clang++ -std=c++17 -O1 -g -Wall -Wextra -Isrc \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
    tests/fuzz/preset_reader_fuzz.cpp src/presets/preset_format.cpp -o "$target" || exit 1

rm -rf "$corpus"
mkdir -p "$corpus"
cp tests/fuzz/corpus/preset_reader/* "$corpus/"

limits=(-max_total_time="$seconds")
[ -n "$runs" ] && limits+=(-runs="$runs")
echo "fuzz: preset reader for ${runs:+$runs executions, }${seconds} s (0: no time limit)"
# FUZZ_IDLE=1 runs it only on time no other process wants (the test script's run beside others).
run=()
[ "${FUZZ_IDLE:-0}" = 1 ] && chrt --idle 0 true 2>/dev/null && run=(chrt --idle 0)
"${run[@]}" "$target" "${limits[@]}" -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
    "$corpus" >"$log" 2>&1
rc=$?

# libFuzzer's last status line carries the executions and coverage ("#N DONE cov: ... ft: ...").
grep -E '^#[0-9]+[[:space:]]' "$log" | tail -n 1
grep -E '^Done [0-9]+ runs' "$log" | tail -n 1
if [ "$rc" -ne 0 ]; then
    tail -n 40 "$log"
    echo "fuzz: preset reader failed (exit $rc); reproducer in $out/artifacts/" >&2
    exit "$rc"
fi
echo "fuzz: preset reader passed"
