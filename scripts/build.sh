#!/usr/bin/env bash
# Builds one configuration: scripts/build.sh [release|sanitize]
# The game folder (program + Files/) ends up in build/<config>/game.
#   release   everything a player and a content author use: the game, its Files/
#             (pictures, sounds, rooms), the tools (content_checker, dialogue_runner,
#             room_preview, tiled_converter), and the unit tests and sound_memory that
#             the test command runs in this build;
#   sanitize  (AddressSanitizer and UndefinedBehaviorSanitizer) only what the test
#             command runs in it: the unit tests with the game folder they read, the
#             soak and fault programs, and the fuzz targets' replay programs. Anything
#             else of it by name: cmake --build build/sanitize --target quorvin-pendulator
# The soak, fault and race programs and the benchmark are not part of a release build:
# scripts/robustness.sh and scripts/bench.sh build them by name.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-release}"
case "$config" in
  # QP_WERROR=ON (the test command sets it) fails the build on any warning in the game or its tools.
  release)  flags=(-DCMAKE_BUILD_TYPE=Release -DQP_WERROR="${QP_WERROR:-OFF}"); targets=() ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_SANITIZE=ON)
            targets=(--target unit_tests soak faults save_loop fuzz_replays) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$config" "${flags[@]}" >/dev/null
cmake --build "$root/build/$config" -j"$(nproc)" "${targets[@]}"
