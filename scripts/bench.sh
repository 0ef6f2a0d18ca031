#!/usr/bin/env bash
# Builds the benchmark (release) and runs it under a virtual display, then
# rewrites the measured part of BENCHMARKS.md and its plot.
#   scripts/bench.sh [--quick] [Google Benchmark flags, e.g. --benchmark_filter=frame]
# --quick runs every figure once and 100 instead of 500 room changes and boxes.
# QP_BENCH_BUILD names the build folder under build/ (default: release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
build="$root/build/${QP_BENCH_BUILD:-release}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target game_bench
summary="$build/bench-summary.tsv"
log="$build/bench.log"
source "$root/scripts/virtual_display.sh"
start_virtual_display
(cd "$build" && ./game_bench --work="$build/bench-work" --summary="$summary" "$@") 2>&1 | tee "$log"
python3 "$root/bench/write_report.py" "$summary" "$root"
echo "bench: BENCHMARKS.md rewritten (log: $log)"
