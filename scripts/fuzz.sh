#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, lays out their inputs from the shipped
# content, runs every bad variant once, then fuzzes each target for a while.
#   scripts/fuzz.sh [seconds per target, default 20]
# A longer campaign is the same with a bigger number; the corpus in
# build/fuzz/corpus/ grows from run to run. Findings land in build/fuzz/findings/.
# Prints the inputs tried per target and in total; exits 1 on any finding.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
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
status=0
total=0
for binary in "$build"/*_fuzz; do
    target="$(basename "$binary")"
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    log="$build/logs/$target.log"
    # Every bad variant once, in full (a fuzz run would cut the oversized ones).
    bad=("$build/inputs/bad/$target"/*)
    "$binary" -timeout=20 -rss_limit_mb=4096 "${bad[@]}" >"$log.bad" 2>&1
    rc_bad=$?
    # Then the fuzzing itself, from the corpus so far and the seeds.
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$corpus" "$build/inputs/seeds/$target" >"$log" 2>&1
    rc=$?
    runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
    runs=$((runs + ${#bad[@]}))
    total=$((total + runs))
    if [ $rc -ne 0 ] || [ $rc_bad -ne 0 ]; then
        status=1
        echo "fuzz: $target: FINDING (logs: $log, $log.bad)"
        grep -E 'ERROR: |runtime error|SUMMARY' "$log.bad" "$log" | head -5
    else
        echo "fuzz: $target: $runs inputs tried (${#bad[@]} bad variants, ${seconds} s of fuzzing), no findings"
    fi
done
echo "fuzz: $total inputs tried in total"
exit $status
