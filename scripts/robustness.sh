#!/usr/bin/env bash
# Proves the game sturdy, in about two minutes on two cores once its builds exist (a
# first run adds the ThreadSanitizer build of the game); part of scripts/test.sh:
#   1. the fuzz targets replayed: every reader's fuzz target (fuzz/), built with a small
#      driver in the sanitize build (ASan and UBSan, gcc: <target>_replay), is fed its
#      seeds and their bad variants (fuzz/make_seeds.py, from the shipped content) and
#      a committed corpus (fuzz/corpus/<target>/, where there is one), each input once;
#      any crash, sanitizer report, leak or input running over 20 s fails it. Fuzzing itself, with clang's
#      libFuzzer, is scripts/fuzz.sh: a campaign anyone can run (BENCHMARKS.md), not
#      part of this run;
#   2. the soak: 20,000 frames of seeded random play through every scene, with the
#      console fed lines on its own thread, built with ASan and UBSan (leaks checked);
#   3. the fault tests: saves refused by a read-only, full or size-limited folder,
#      a saving program killed at random moments, and a disk that fails at each
#      step of a write, a creation, a deletion and the recovery (error and kill -9);
#   4. the console race: the console fed thousands of lines on its own thread while
#      the game plays, built with ThreadSanitizer in build/tsan (any report fails it);
#      beside it the save race, in the same build: saves from the pause menu written
#      on the save's worker thread while the game goes on;
#   5. the sound memory: rooms changed again and again with the music fading over,
#      through OpenAL Soft's null device, in the release build (build/release, or
#      QP_RELEASE_BUILD): resident memory may not grow by more than 2 MB.
# Prints the totals of each, counts each of the six pieces as passed or failed,
# and exits non-zero on any finding.
#   scripts/robustness.sh [--record]     --record also writes the totals into BENCHMARKS.md
# QP_SOAK_FRAMES (default 20000), QP_KILLS (default 25), QP_RACE_LINES (default 20000),
# QP_SAVE_RACE_SAVES (default 40) and QP_SOUND_CHANGES (default 500) change the amounts;
# QP_SANITIZE_BUILD names the sanitize build folder (default build/sanitize, the one
# the test command builds).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
record=0
[ "${1:-}" = "--record" ] && record=1
soak_frames="${QP_SOAK_FRAMES:-20000}"
kills="${QP_KILLS:-25}"
race_lines="${QP_RACE_LINES:-20000}"
save_race_saves="${QP_SAVE_RACE_SAVES:-40}"
sound_changes="${QP_SOUND_CHANGES:-500}"
logs="$root/build/robustness-logs"
mkdir -p "$logs"
status=0
passed=0
failed=0
started=$(date +%s)
# Counts one piece by its exit code (0 passes); any failure fails the run.
count() {
    if [ "$1" -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        status=1
    fi
}

# The replays, the soak and the fault tests are built with the sanitizers in the test
# command's sanitize build (scripts/build.sh sanitize has built them already).
echo "== building the fuzz replays, the soak and the fault programs (sanitize build)"
sanitize="$root/${QP_SANITIZE_BUILD:-build/sanitize}"
cmake -S "$root" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_SANITIZE=ON >/dev/null || exit 1
cmake --build "$sanitize" -j2 --target fuzz_replays soak faults save_loop >"$logs/build.log" 2>&1 || {
    tail -n 30 "$logs/build.log"
    exit 1
}

source "$root/scripts/virtual_display.sh"
start_virtual_display || exit 1
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/leaks.supp:print_suppressions=0"

# Every target's inputs once, as scripts/fuzz.sh would start a campaign from them.
echo "== fuzz targets replayed (seeds, bad variants, corpus)"
inputs="$sanitize/fuzz-inputs"
{
    replay_status=0
    python3 "$root/fuzz/make_seeds.py" "$root" "$inputs" >/dev/null || replay_status=1
    replayed=0
    targets=0
    for source in "$root"/fuzz/*_fuzz.cpp; do
        target="$(basename "$source" .cpp)"
        targets=$((targets + 1))
        folders=()
        for folder in "$inputs/seeds/$target" "$inputs/bad/$target" "$root/fuzz/corpus/$target"; do
            [ -d "$folder" ] && folders+=("$folder")
        done
        log="$logs/replay-$target.log"
        ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:hard_rss_limit_mb=4096" \
            "$sanitize/${target}_replay" -timeout=20 "${folders[@]}" >"$log" 2>&1
        rc=$?
        count_run=$(grep -oE '^replay: [0-9]+ inputs run' "$log" | grep -oE '[0-9]+' || echo 0)
        replayed=$((replayed + count_run))
        if [ $rc -ne 0 ]; then
            replay_status=1
            echo "fuzz replay: $target: FINDING (exit $rc, log: $log)"
            grep -E 'ERROR: |runtime error|SUMMARY|^replay: ' "$log" | head -8
        else
            echo "fuzz replay: $target: $count_run inputs, no findings"
        fi
    done
    echo "fuzz replay: $replayed inputs replayed in total ($targets targets)"
    exit $replay_status
} 2>&1 | tee "$logs/replay.log"
count "${PIPESTATUS[0]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"

echo "== soak ($soak_frames frames)"
(cd "$sanitize/game" && ../soak --frames="$soak_frames" --seed=20240307) 2>&1 | tee "$logs/soak.log"
count "${PIPESTATUS[0]}"

echo "== fault tests ($kills kills)"
(cd "$sanitize/game" && ../faults --kills="$kills" --seed=20240307) 2>&1 | tee "$logs/faults.log"
count "${PIPESTATUS[0]}"

# The console race needs ThreadSanitizer, which cannot share a build with
# AddressSanitizer: it has a build folder of its own.
echo "== console race under ThreadSanitizer ($race_lines lines)"
tsan="$root/build/tsan"
if cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_TSAN=ON >/dev/null &&
    cmake --build "$tsan" -j2 --target console_race save_race >"$logs/tsan-build.log" 2>&1; then
    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
    # run_race LOG PROGRAM ARGS...: a kernel with more address randomness than this
    # ThreadSanitizer knows makes it stop before the program starts; without
    # randomness it runs.
    run_race() {
        local log="$1"
        shift
        (cd "$tsan/game" && "$@") >"$log" 2>&1
        local rc=$?
        if grep -q 'unexpected memory mapping' "$log"; then
            (cd "$tsan/game" && setarch "$(uname -m)" -R "$@") >"$log" 2>&1
            rc=$?
        fi
        cat "$log"
        return $rc
    }
    run_race "$logs/race.log" ../console_race --lines="$race_lines" --seed=20240307
    count $?
    echo "== save race under ThreadSanitizer ($save_race_saves saves)"
    run_race "$logs/save_race.log" ../save_race --saves="$save_race_saves"
    count $?
else
    tail -n 30 "$logs/tsan-build.log"
    count 1
    count 1
fi

# Memory is measured in the release build: AddressSanitizer's quarantine would
# hide any growth. The program opens OpenAL Soft's null device itself
# (ALSOFT_DRIVERS=null), so no sound card is needed; its rooms need the display.
echo "== sound memory ($sound_changes room changes with music)"
release="$root/${QP_RELEASE_BUILD:-build/release}"
rm -f "$logs/sound_memory.log"   # no figures of an earlier run in the totals
if cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "$release" -j2 --target sound_memory >"$logs/sound-build.log" 2>&1; then
    (cd "$release/game" && ALSOFT_DRIVERS=null ../sound_memory --changes="$sound_changes") 2>&1 | tee "$logs/sound_memory.log"
    count "${PIPESTATUS[0]}"
else
    tail -n 30 "$logs/sound-build.log"
    count 1
fi

# The totals, one line each, and in BENCHMARKS.md on request.
value() { grep -oE "$1" "$2" | tail -1 | grep -oE '[0-9]+' | head -1; }
replay_inputs=$(value 'fuzz replay: [0-9]+ inputs replayed in total' "$logs/replay.log")
frames=$(value 'soak: frames run [0-9]+' "$logs/soak.log")
console=$(value 'console lines answered in order [0-9]+' "$logs/soak.log")
soak_saves=$(value 'verified [0-9]+' "$logs/soak.log")
faults=$(value 'faults injected [0-9]+' "$logs/faults.log")
fault_saves=$(grep -oE 'faults: faults injected .*saves verified [0-9]+' "$logs/faults.log" | tail -1 | grep -oE '[0-9]+$')
step_faults=$(value 'failing disk: steps x faults tried [0-9]+' "$logs/faults.log")
step_saves=$(grep -oE 'failing disk: steps x faults tried [0-9]+, saves verified [0-9]+' "$logs/faults.log" | tail -1 | grep -oE '[0-9]+$')
step_counts=$(grep -oE 'failing disk: [0-9]+ interrupted states recovered, steps.*' "$logs/faults.log" | tail -1 | sed 's/failing disk: //')
race_answered=$(value 'console race: console lines answered in order [0-9]+' "$logs/race.log")
race_frames_run=$(value 'console race: frames run [0-9]+' "$logs/race.log")
save_race_verified=$(grep -oE 'save race: frames run [0-9]+, saves [0-9]+, verified [0-9]+' "$logs/save_race.log" 2>/dev/null |
    tail -1 | grep -oE '[0-9]+$')
sound_growth=$(grep -oE 'resident memory: .*' "$logs/sound_memory.log" 2>/dev/null | tail -1 | sed 's/resident memory: //')
seconds=$(( $(date +%s) - started ))
totals="$logs/totals.tsv"
{
    printf 'fuzz targets replayed: inputs (%s targets; seeds, bad variants and corpus, each once)\t%s\n' "$(value 'replayed in total \([0-9]+ targets' "$logs/replay.log")" "${replay_inputs:-0}"
    printf 'soak: frames run\t%s\n' "${frames:-0}"
    printf 'soak: frames by scene\t%s\n' "$(grep -oE 'soak: frames run [0-9]+ \(.*\)' "$logs/soak.log" | sed -E 's/.*\((.*)\)/\1/')"
    printf 'soak: saves\t%s\n' "$(grep -oE 'soak: saves created.*' "$logs/soak.log" | sed 's/soak: saves //')"
    printf 'soak: games started\t%s\n' "$(grep -oE 'soak: games started.*' "$logs/soak.log" | sed 's/soak: games started //')"
    printf 'soak: console lines answered in order\t%s\n' "${console:-0}"
    printf 'soak: saves verified\t%s\n' "${soak_saves:-0}"
    printf 'faults: faults injected (read-only folder, full disk, file size limit, kills while saving, failing disk)\t%s\n' "${faults:-0}"
    printf 'faults: saves verified\t%s\n' "${fault_saves:-0}"
    printf 'faults: failing disk: steps x faults tried (every step of write, create, delete and recovery x {error, kill -9})\t%s\n' "${step_faults:-0}"
    printf 'faults: failing disk: saves verified\t%s\n' "${step_saves:-0}"
    printf 'faults: failing disk: steps\t%s\n' "${step_counts:-none}"
    printf 'console race (ThreadSanitizer): frames run\t%s\n' "${race_frames_run:-0}"
    printf 'console race (ThreadSanitizer): console lines answered in order\t%s\n' "${race_answered:-0}"
    printf 'save race (ThreadSanitizer): saves from the pause menu verified\t%s\n' "${save_race_verified:-0}"
    printf 'sound memory: resident memory\t%s\n' "${sound_growth:-not measured}"
    printf 'findings\t%s\n' "$([ $status -eq 0 ] && echo none || echo 'see build/robustness-logs')"
    printf 'whole run\t%s s\n' "$seconds"
} >"$totals"
echo "== totals"
sed 's/\t/: /' "$totals"
if [ $record -eq 1 ]; then
    python3 "$root/bench/write_report.py" --robustness "$totals" "$root"
fi
echo "robustness: $passed passed, $failed failed"
exit $status
