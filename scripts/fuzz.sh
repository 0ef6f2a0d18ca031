#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, lays out their inputs from the shipped
# content, runs every bad variant once, then fuzzes each target for a while.
#   scripts/fuzz.sh [seconds per target, default 20] [inputs per target]
# With a number of inputs a target stops at whichever comes first. A longer
# campaign is the same with bigger numbers; the corpus in build/fuzz/corpus/
# grows from run to run. QP_FUZZ_TARGETS="a_fuzz b_fuzz" runs only those targets.
# A finding is kept in build/fuzz/findings/ and reported, and the target goes on
# fuzzing for the rest of its time (at most 5 findings per target), then the next
# target runs. Prints the inputs tried per target and in total; exits 1 on any finding.
# This is the fuzzing campaign, run by hand (BENCHMARKS.md, "Longer fuzzing campaign");
# it is not part of the test command, which replays every target's seeds, bad variants
# and committed corpus (fuzz/corpus/<target>/, none yet) through the sanitize build instead
# (scripts/robustness.sh). To keep what a campaign found interesting for those replays,
# merge its corpus into the committed one, as small as it stays:
#   build/fuzz/<target> -merge=1 fuzz/corpus/<target> build/fuzz/corpus/<target>
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
inputs="${2:-0}"
build="$root/build/fuzz"
cd "$root"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j2 || exit 1
python3 "$root/fuzz/make_seeds.py" "$root" "$build/inputs" >/dev/null || exit 1

source "$root/scripts/virtual_display.sh"
start_virtual_display || exit 1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/leaks.supp:print_suppressions=0"
mkdir -p "$build/findings" "$build/logs"

# The inputs one libFuzzer run tried. Its final statistics can appear more than
# once in a log (a crash prints them again), so the largest count is the one.
executed() {
    grep -ohE 'stat::number_of_executed_units: [0-9]+' "$@" 2>/dev/null | grep -oE '[0-9]+$' | sort -n | tail -1 | grep . || echo 0
}

status=0
total=0
targets=0
for binary in "$build"/*_fuzz; do
    target="$(basename "$binary")"
    if [ -n "${QP_FUZZ_TARGETS:-}" ] && [[ " $QP_FUZZ_TARGETS " != *" $target "* ]]; then
        continue
    fi
    targets=$((targets + 1))
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    log="$build/logs/$target.log"
    rm -f "$log".*
    # Every bad variant once, in full (a fuzz run would cut the oversized ones).
    bad=()
    [ -d "$build/inputs/bad/$target" ] && bad=($(find "$build/inputs/bad/$target" -type f | sort))
    rc=0
    if [ ${#bad[@]} -gt 0 ]; then
        "$binary" -timeout=20 -rss_limit_mb=4096 "${bad[@]}" >"$log.bad" 2>&1
        rc=$?
    fi
    findings=0
    if [ $rc -ne 0 ]; then
        findings=1
        echo "fuzz: $target: FINDING among the bad variants (log: $log.bad)"
        grep -E 'ERROR: |runtime error|SUMMARY|Running: ' "$log.bad" | tail -5
    fi
    # Then the fuzzing itself, from the corpus so far and the seeds, for the
    # whole time (and inputs) even when a run stops on a finding.
    runs=0
    part=0
    started=$(date +%s)
    while :; do
        left=$((seconds - ($(date +%s) - started)))
        [ $left -le 0 ] && break
        limit=()
        if [ "$inputs" -gt 0 ]; then
            [ $runs -ge "$inputs" ] && break
            limit=(-runs=$((inputs - runs)))
        fi
        part=$((part + 1))
        "$binary" -max_total_time="$left" "${limit[@]}" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
            "$corpus" "$build/inputs/seeds/$target" >"$log.$part" 2>&1
        rc=$?
        runs=$((runs + $(executed "$log.$part")))
        [ $rc -eq 0 ] && break
        findings=$((findings + 1))
        echo "fuzz: $target: FINDING (log: $log.$part)"
        grep -E 'ERROR: |runtime error|SUMMARY|Test unit written' "$log.$part" | head -5
        [ $findings -ge 5 ] && break
    done
    runs=$((runs + ${#bad[@]}))
    total=$((total + runs))
    if [ $findings -gt 0 ]; then
        status=1
        echo "fuzz: $target: $runs inputs tried (${#bad[@]} bad variants, $((($(date +%s) - started))) s of fuzzing), $findings findings"
    else
        echo "fuzz: $target: $runs inputs tried (${#bad[@]} bad variants, $((($(date +%s) - started))) s of fuzzing), no findings"
    fi
done
echo "fuzz: $total inputs tried in total ($targets targets)"
exit $status
