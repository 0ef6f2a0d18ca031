#!/usr/bin/env bash
# Builds the unit tests for Windows (scripts/windows/windows_unit_tests.cmake: files,
# saves, data readers, game state) with the Windows program (scripts/windows/build.sh)
# and runs them under Wine on a private virtual display. Their output, carriage
# returns removed, goes to standard output; exits non-zero when any test fails.
#   QP_WINE_PREFIX  the Wine prefix to use (default build/windows/prefix; a fresh one
#                   takes Wine about 45 s to make)
# Arguments are handed to the test program (e.g. --gtest_filter=SaveList*).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
command -v wine >/dev/null && command -v xvfb-run >/dev/null || {
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q wine wine64 xvfb xauth
}
bash scripts/windows/build.sh
cmake --build build/windows -j"${QP_JOBS:-2}" --target unit_tests

export WINEPREFIX="${QP_WINE_PREFIX:-$ROOT/build/windows/prefix}" WINEDEBUG=-all
mkdir -p "$(dirname "$WINEPREFIX")"
# Wine's server outlives the program by a few seconds: ended with the run.
trap 'wineserver -k 2>/dev/null || true' EXIT
# As on Linux, the tests run in the game folder (some read the shipped Files/).
cd build/windows/game
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" wine ../unit-tests/unit_tests.exe --gtest_brief=1 "$@" 2>&1 | tr -d '\r'
rc=${PIPESTATUS[0]}
set -e
[ "$rc" -eq 0 ] || echo "Windows unit tests FAILED (exit $rc)"
exit "$rc"
