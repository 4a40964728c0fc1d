#!/usr/bin/env bash
# Runs every Windows test program of a build under Wine, split across shards that each have a
# display, a Wine prefix and a PulseAudio daemon of their own, and runs each shard's share of a
# program in one process, in shuffled order: so the tests also prove that they depend neither on
# their order nor on a process of their own.
#   scripts/wine-shards.sh BUILD_DIR
# VEXA_SHARDS (3), VEXA_TEST_SEED (random; printed for a rerun in the same order),
# VEXA_TEST_TIMEOUT (60 s a test; see tests/win/support/test_main.cpp), VEXA_ALLOW_SKIPS=1 (a
# skipped test does not fail the run).
# Writes build/logs/wine-results.txt ("passed|failed|skipped NAME MS" lines) and ends with
# "wine: N passed, N failed, N skipped". A test that crashed its program, or ran past its time,
# fails; the tests after it in that process run in a new one.
set -uo pipefail
VEXA_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "$1" && pwd)"
export VEXA_ROOT
shards="${VEXA_SHARDS:-3}"
seed="${VEXA_TEST_SEED:-$((RANDOM % 9999 + 1))}"
logs="$VEXA_ROOT/build/logs"
work="$VEXA_ROOT/build/wine-shards"
programs_file="$build_dir/wine_test_programs.txt"
mkdir -p "$logs"
rm -rf "$work"
mkdir -p "$work"
export GTEST_COLOR=no

say() { echo "wine: $*"; }
began=$(date +%s)
fail_now() { say "$*"; exit 1; }

[ -f "$programs_file" ] || fail_now "no $programs_file: build with scripts/build.sh first"
for tool in wine Xvfb pulseaudio pactl; do
    command -v "$tool" >/dev/null ||
        fail_now "$tool is not installed; scripts/setup.sh installs it (packages wine, xvfb, pulseaudio, pulseaudio-utils)"
done

pids_to_stop=()
dirs_to_remove=()
cleanup() {
    local i
    for i in $(seq 0 $((shards - 1))); do
        [ -f "$work/env-$i" ] && (. "$work/env-$i"; wineserver -k 2>/dev/null)
    done
    for p in "${pids_to_stop[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids_to_stop[@]}"; do wait "$p" 2>/dev/null; done
    for d in "${dirs_to_remove[@]}"; do rm -rf "$d"; done
}
trap cleanup EXIT
. "$VEXA_ROOT/scripts/test-audio.sh"

# A display of its own, in $display: Xvfb picks a free number and tells it.
start_display() {
    local fifo="$work/displayfd-$1"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$work/xvfb-$1.log" 2>&1 &
    pids_to_stop+=($!)
    local n
    read -r -t 20 n <"$fifo" || fail_now "Xvfb did not start (see build/wine-shards/xvfb-$1.log)"
    display=":$n"
}

# The test endpoints of a shard, from a daemon of its own.
start_audio() {
    local dir missing
    # A short path: the socket's name must fit a Unix socket address.
    dir=$(mktemp -d /tmp/vexa-audio.XXXXXX)
    dirs_to_remove+=("$dir")
    vexa_start_audio "$dir"
    pids_to_stop+=("$vexa_audio_pid")
    missing=$(vexa_missing_audio_devices)
    if [ -n "$missing" ]; then
        fail_now "PulseAudio gives no null device${missing} (pactl list short); scripts/setup.sh installs pulseaudio and pulseaudio-utils"
    fi
    vexa_default_audio_devices
}

start_display base
DISPLAY="$display" bash -c '. "$VEXA_ROOT/scripts/wine-env.sh"; vexa_base_prefix' ||
    fail_now "the Wine prefix could not be made"

warming=()
for i in $(seq 0 $((shards - 1))); do
    start_display "$i"
    start_audio
    prefix="$VEXA_ROOT/build/wineprefix-shard$i"
    (. "$VEXA_ROOT/scripts/wine-env.sh"; vexa_copy_prefix "$prefix") || fail_now "the Wine prefix could not be copied"
    {
        echo "export DISPLAY='$display' PULSE_SERVER='$PULSE_SERVER' VEXA_WINEPREFIX='$prefix'"
        echo ". '$VEXA_ROOT/scripts/wine-env.sh'"
    } >"$work/env-$i"
    # Each shard's server is started and warmed up beside the others.
    (. "$work/env-$i"; wineserver -p; wine wineboot >/dev/null 2>&1) &
    warming+=($!)
done
wait "${warming[@]}"

# The tests of every program, less the disabled child halves that other tests start themselves.
# Listed beside each other, each program in one of the shards' environments.
only="${2:-}"
n=0
listing=()
while read -r program; do
    [ -n "$program" ] || continue
    [ -z "$only" ] || [[ "$(basename "$program")" =~ $only ]] || continue
    [ -f "$program" ] || fail_now "$program is missing: build with scripts/build.sh first"
    n=$((n + 1))
    (. "$work/env-$((n % shards))"; wine "$program" --gtest_list_tests 2>/dev/null) | tr -d '\r' | awk -v p="$program" '
        /^[^ ]/ { suite = $1; next }
        /^  [^ ]/ { name = suite $1; if (name !~ /DISABLED_/) print p, name }' >"$work/list-$n" &
    listing+=($!)
done <"$programs_file"
[ "${#listing[@]}" -gt 0 ] && wait "${listing[@]}"
cat "$work"/list-* >"$work/all-tests" 2>/dev/null
total=$(wc -l <"$work/all-tests")
[ "$total" -gt 0 ] || fail_now "no tests listed (does Wine start the programs?)"

# Shares balanced by each test's time in the last run here (build/logs/wine-test-times.txt), or
# else in the one committed (tests/win/test_times.txt, "MS NAME" lines copied from such a run: a
# hint for a fresh clone, refreshed now and then); a test of neither counts one second.
times_file="$logs/wine-test-times.txt"
[ -f "$times_file" ] || times_file="$VEXA_ROOT/tests/win/test_times.txt"
[ -f "$times_file" ] || times_file=/dev/null
awk -v shards="$shards" -v work="$work" '
    FILENAME == ARGV[1] { ms[$2] = $1; next }
    { t = ($2 in ms) ? ms[$2] : 1000; n++; prog[n] = $1; name[n] = $2; cost[n] = t }
    END {
        # Longest first, each to the shard with the least so far.
        for (i = 1; i <= n; i++) order[i] = i
        for (i = 2; i <= n; i++) { k = order[i]; j = i - 1
            while (j > 0 && cost[order[j]] < cost[k]) { order[j + 1] = order[j]; j-- }
            order[j + 1] = k }
        for (s = 0; s < shards; s++) load[s] = 0
        for (i = 1; i <= n; i++) { k = order[i]; best = 0
            for (s = 1; s < shards; s++) if (load[s] < load[best]) best = s
            load[best] += cost[k]; print prog[k], name[k] > (work "/share-" best) }
    }' "$times_file" "$work/all-tests" || fail_now "the tests could not be shared out"
say "$total tests in $shards shards, one process per program and shard, shuffled with seed $seed; ready after $(($(date +%s) - began)) s"

# run_share SHARD: the shard's tests, one program at a time; a process that ended early leaves
# its unfinished tests to a new one.
run_share() {
    local i="$1" share="$work/share-$1" results="$work/results-$1"
    : >"$results"
    [ -f "$share" ] || return 0
    . "$work/env-$i"
    local program
    for program in $(awk '{print $1}' "$share" | sort -u); do
        local todo="$work/todo-$i" attempt=0
        awk -v p="$program" '$1 == p { print $2 }' "$share" >"$todo"
        while [ -s "$todo" ] && [ "$attempt" -lt 20 ]; do
            attempt=$((attempt + 1))
            local out="$work/out-$i-$attempt-$(basename "$program" .exe).log"
            # The list is read by the program itself: no command line holds hundreds of names.
            timeout -k 10 1200 "$VEXA_ROOT/scripts/wine-test-run.sh" wine "$program" \
                "--vexa_tests_from=Z:${todo//\//\\}" --gtest_shuffle --gtest_random_seed="$seed" \
                >"$out" 2>&1
            tr -d '\r' <"$out" >>"$logs/wine-shard-$i.log"
            # "[  FAILED  ] Suite.Name/1, where GetParam() = 4 (12 ms)": the result of one test;
            # the summary at the end names them again without a time. Only this process's own
            # tests count: the child processes that some tests start write here too.
            tr -d '\r' <"$out" | awk '
                /^\[ +(OK|FAILED|SKIPPED) +\] [^ ]+ .*\([0-9]+ ms\)$/ {
                    status = ($2 == "OK") ? "passed" : tolower($2)
                    name = $4; sub(/,$/, "", name)
                    match($0, /\([0-9]+ ms\)$/); ms = substr($0, RSTART + 1, RLENGTH - 5)
                    print status, name, ms }' | awk 'FILENAME == ARGV[1] { want[$1] = 1; next } ($2 in want)' "$todo" - >"$out.done"
            # A test that started and never ended took its program down with it.
            local started
            started=$(tr -d '\r' <"$out" | awk '/^\[ RUN      \] / { print $4 }' | tail -n 1)
            if [ -n "$started" ] && ! grep -q " $started " "$out.done"; then
                echo "failed $started 0" >>"$out.done"
                say "$started ended its program ($(basename "$program")): see build/logs/wine-shard-$i.log"
            fi
            cat "$out.done" >>"$results"
            # A process that finished no test at all will not do better next time.
            if [ ! -s "$out.done" ]; then
                say "$(basename "$program") ran no test (see build/logs/wine-shard-$i.log)"
                break
            fi
            awk 'FNR == NR { done[$2] = 1; next } !($1 in done)' "$out.done" "$todo" >"$todo.next"
            mv "$todo.next" "$todo"
        done
        while read -r name; do echo "failed $name 0"; done <"$todo" >>"$results"
    done
}

: >"$logs/wine-shard-0.log"
started_at=$(date +%s)
shard_pids=()
for i in $(seq 0 $((shards - 1))); do
    : >"$logs/wine-shard-$i.log"
    run_share "$i" &
    shard_pids+=($!)
done
for p in "${shard_pids[@]}"; do wait "$p"; done
cat "$work"/results-* >"$logs/wine-results.txt"

passed=$(grep -c '^passed ' "$logs/wine-results.txt")
failed=$(grep -c '^failed ' "$logs/wine-results.txt")
skipped=$(grep -c '^skipped ' "$logs/wine-results.txt")
# Every listed test has exactly one result.
missing=$((total - passed - failed - skipped))
if [ "$missing" -ne 0 ]; then
    say "$missing of $total tests have no result"
    failed=$((failed + (missing > 0 ? missing : 0)))
fi
awk '{ print $3, $2 }' "$logs/wine-results.txt" | sort -k2 >"$logs/wine-test-times.txt"
for s in failed skipped; do
    grep "^$s " "$logs/wine-results.txt" | while read -r _ name _; do say "$s: $name"; done
done
say "slowest tests:"
sort -rn "$logs/wine-test-times.txt" | head -n 10 | awk '{ printf "    %6.1f s  %s\n", $1 / 1000, $2 }'
say "shards took $(($(date +%s) - started_at)) s (seed $seed)"
echo "wine: $passed passed, $failed failed, $skipped skipped"
# A skip is not a pass, unless VEXA_ALLOW_SKIPS=1 allows it for a manual run.
[ "$failed" -eq 0 ] && { [ "$skipped" -eq 0 ] || [ "${VEXA_ALLOW_SKIPS:-0}" = 1 ]; }
