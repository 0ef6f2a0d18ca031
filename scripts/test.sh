#!/usr/bin/env bash
# Installs what is missing, builds the game twice, each build only what this command
# runs in it (scripts/build.sh: release, the game with its tools and unit tests; sanitize,
# with the address and undefined-behaviour sanitizers, the unit tests, the soak and fault
# programs and the fuzz targets' replay programs), and runs every test: the unit tests of
# both builds under a virtual display, then the end-to-end tests that drive the real
# program with keys (in two shards at once, each test checked to leave no process behind),
# the tests of the content tools, the robustness run (scripts/robustness.sh: the
# fuzz targets replayed on their seeds and corpus, the soak, the fault tests, the console
# under ThreadSanitizer and the sound memory), and last the Windows stage: the libraries
# cross-built (scripts/windows/build_deps.sh, cached), the Windows program, its unit
# tests under Wine (scripts/windows/unit_tests.sh) and a play under Wine
# (scripts/windows/check.sh). Fuzzing itself is scripts/fuzz.sh, not part
# of this command. Prints the wall and CPU seconds of each stage ("time: ...") and exits
# non-zero on any failure. QP_E2E_SHARDS (default 2) sets the number of end-to-end shards.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# The wall and CPU seconds (user and system, of every program the stage ran) of each stage.
stage_wall=$SECONDS
stage_cpu=0
mkdir -p "$root/build"
stage_done() {  # stage_done <stage>
    local cpu
    # The user and system seconds of every finished child process so far, from this very
    # shell (in a pipe or $(...), `times` would count the children of a subshell: none).
    times >"$root/build/.test-times"
    cpu=$(tail -n 1 "$root/build/.test-times" |
        awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } printf "%.0f", s }')
    echo "time: $1: $((SECONDS - stage_wall)) s wall, $((cpu - stage_cpu)) s CPU"
    stage_wall=$SECONDS
    stage_cpu=$cpu
}

bash scripts/setup.sh || exit 1
stage_done "set-up"
QP_WERROR=ON bash scripts/build.sh release || exit 1
stage_done "release build"
bash scripts/build.sh sanitize || exit 1
stage_done "sanitize build"

logs="$root/build/test-logs"
mkdir -p "$logs"
status=0
passed=0
failed=0

count_gtest() {  # adds the counts of a GoogleTest log to the totals
    local p f
    p=$(grep -oE '^\[  PASSED  \] [0-9]+' "$1" | grep -oE '[0-9]+$' || true)
    f=$(grep -cE '^\[  FAILED  \] [A-Za-z_].* \([0-9]+ ms\)$' "$1" || true)
    passed=$((passed + ${p:-0}))
    failed=$((failed + ${f:-0}))
}

run_unit() {  # run_unit <config>
    local config="$1" log="$logs/unit-$1.log"
    echo "== unit tests ($config)"
    (cd "build/$config/game" && \
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        xvfb-run -a -s "-screen 0 1280x1024x24" ../unit_tests --gtest_brief=1) >"$log" 2>&1
    local rc=$?
    tail -n 30 "$log"
    count_gtest "$log"
    if [ $rc -ne 0 ]; then
        echo "unit tests ($config) FAILED (exit $rc), full log: $log"
        status=1
        [ -z "$(grep -oE '^\[  FAILED  \]' "$log" | head -1)" ] && failed=$((failed + 1))
    fi
}

run_unit release
stage_done "unit tests (release)"
run_unit sanitize
stage_done "unit tests (sanitize)"

echo "== end-to-end tests"
e2e_log="$logs/e2e.log"
python3 tests/e2e/run_e2e.py "$root/build/release/game" --shards "${QP_E2E_SHARDS:-2}" 2>&1 | tee "$e2e_log"
rc=${PIPESTATUS[0]}
p=$(sed -nE 's/^e2e: ([0-9]+) passed, [0-9]+ failed$/\1/p' "$e2e_log" | tail -n 1)
f=$(sed -nE 's/^e2e: [0-9]+ passed, ([0-9]+) failed$/\1/p' "$e2e_log" | tail -n 1)
passed=$((passed + ${p:-0}))
failed=$((failed + ${f:-0}))
if [ "$rc" -ne 0 ]; then
    status=1
    [ "${f:-0}" -eq 0 ] && failed=$((failed + 1))
fi

stage_done "end-to-end tests"

echo "== content checker on the shipped game"
if ! build/release/content_checker build/release/game/Files; then
    status=1
    failed=$((failed + 1))
else
    passed=$((passed + 1))
fi

echo "== tools for content authors"
tools_log="$logs/tools.log"
QP_BUILD_DIR="$root/build/release" xvfb-run -a -s "-screen 0 1280x1024x24" \
    python3 -m unittest discover -s tests/tools -v >"$tools_log" 2>&1
rc=$?
tail -n 5 "$tools_log"
p=$(grep -oE '^Ran [0-9]+ tests?' "$tools_log" | grep -oE '[0-9]+' || true)
f=$(grep -oE '^FAILED \((failures|errors)=[0-9]+(, (failures|errors)=[0-9]+)?' "$tools_log" | grep -oE '[0-9]+' | awk '{s+=$1} END {print s+0}' || true)
passed=$((passed + ${p:-0} - ${f:-0}))
failed=$((failed + ${f:-0}))
if [ $rc -ne 0 ]; then
    status=1
    [ "${f:-0}" -eq 0 ] && failed=$((failed + 1))
    echo "tool tests FAILED, full log: $tools_log"
fi

stage_done "content checker and tool tests"

echo "== robustness (fuzz replay, soak, fault tests, console race, sound memory)"
robustness_log="$logs/robustness.log"
bash scripts/robustness.sh 2>&1 | tee "$robustness_log" | grep --line-buffered -E '^== '
rc=${PIPESTATUS[0]}
sed -n '/^== totals/,$p' "$robustness_log" | tail -n +2
p=$(grep -oE '^robustness: [0-9]+ passed' "$robustness_log" | grep -oE '[0-9]+' || true)
f=$(grep -oE '^robustness: [0-9]+ passed, [0-9]+ failed' "$robustness_log" | grep -oE '[0-9]+ failed' | grep -oE '[0-9]+' || true)
passed=$((passed + ${p:-0}))
failed=$((failed + ${f:-0}))
if [ $rc -ne 0 ]; then
    status=1
    [ "${f:-0}" -eq 0 ] && failed=$((failed + 1))
    grep -E 'FINDING|ERROR: |WARNING: ThreadSanitizer|runtime error|^sound_memory: ' "$robustness_log" | head -20
    echo "robustness FAILED (exit $rc), full log: $robustness_log"
fi

stage_done "robustness"

echo "== windows (libraries, program, unit tests and play under Wine)"
# Each step's output goes to a log of its own; its seconds are printed.
windows_step() {  # windows_step <name> <command...>
    local name="$1" start=$SECONDS rc
    shift
    "$@" >"$logs/windows-$name.log" 2>&1
    rc=$?
    echo "windows $name: $((SECONDS - start)) s"
    return $rc
}
# Every step with QP_WERROR=ON, so that no step configures the Windows build otherwise.
windows_env=(env QP_WERROR=ON QP_WINE_PREFIX="$root/build/windows/prefix")
windows_step libraries bash scripts/windows/build_deps.sh
rc=$?
grep -E '^windows deps: ' "$logs/windows-libraries.log"  # each library's seconds, when built
if [ $rc -eq 0 ] && windows_step program "${windows_env[@]}" bash scripts/windows/build.sh; then
    windows_step unit-tests "${windows_env[@]}" bash scripts/windows/unit_tests.sh
    rc=$?
    grep -E '^\[(==========|  PASSED  |  SKIPPED |  FAILED  )\]' "$logs/windows-unit-tests.log" | tail -n 8
    count_gtest "$logs/windows-unit-tests.log"
    if [ $rc -ne 0 ]; then
        status=1
        [ -z "$(grep -oE '^\[  FAILED  \]' "$logs/windows-unit-tests.log" | head -1)" ] && failed=$((failed + 1))
        echo "Windows unit tests FAILED (exit $rc), full log: $logs/windows-unit-tests.log"
    fi
    if windows_step play "${windows_env[@]}" bash scripts/windows/check.sh; then
        passed=$((passed + 1))
        tail -n 1 "$logs/windows-play.log"
    else
        status=1
        failed=$((failed + 1))
        tail -n 5 "$logs/windows-play.log"
        echo "Windows check FAILED, full log: $logs/windows-play.log"
    fi
else
    status=1
    failed=$((failed + 1))
    tail -n 20 "$logs"/windows-libraries.log "$logs"/windows-program.log 2>/dev/null
    echo "the Windows build FAILED, logs: $logs/windows-libraries.log, $logs/windows-program.log"
fi

stage_done "windows (libraries, program, unit tests and play under Wine)"

echo "total: $passed passed, $failed failed"
exit $status
