#!/usr/bin/env bash
# Cross-builds the Windows program into build/windows/game/: quorvin-pendulator.exe,
# OpenAL32.dll and Files/. Builds the libraries first (build_deps.sh, cached) and
# takes the pictures, sounds and rooms from the Linux release build's game folder,
# building that first when it is missing. The unit tests for Windows are configured
# here too, and built by scripts/windows/unit_tests.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
PREFIX="$(bash scripts/windows/build_deps.sh | tail -n1)"
LINUX_FILES="$ROOT/build/release/game/Files"
if [ ! -f "$ROOT/build/release/game/.assets-stamp" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
  cmake --build build/release -j"${QP_JOBS:-2}" --target game_files
fi
# SFML's package looks for "openal32"; OpenAL Soft names its import library OpenAL32.
# QP_WERROR=ON (the test command sets it) fails the build on any warning in the game;
# unset, the build folder keeps what it was configured with. The compiler cache is
# used when there is one.
# A build folder made against another library folder keeps the paths it found there
# (SFML's and its libraries'): start it afresh.
if [ "$(cat build/windows/.libraries 2>/dev/null)" != "$PREFIX" ]; then
  rm -f build/windows/CMakeCache.txt
  mkdir -p build/windows
  echo "$PREFIX" >build/windows/.libraries
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release ${QP_WERROR:+-DQP_WERROR="$QP_WERROR"} "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/windows/mingw-w64.cmake" -DQP_WIN_PREFIX="$PREFIX" \
  -DQP_LINUX_GAME_FILES="$LINUX_FILES" \
  -DOpenAL_LIB="$PREFIX/lib/libOpenAL32.dll.a"
cmake --build build/windows -j"${QP_JOBS:-2}" --target quorvin-pendulator
echo "The Windows game folder: $ROOT/build/windows/game"
