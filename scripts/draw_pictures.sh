#!/usr/bin/env bash
# Redraws the pictures the code owns into the repository's Files/:
#   scripts/draw_pictures.sh                 every one whose pixels differ from what the code draws
#   scripts/draw_pictures.sh --only NAME     only that one (its path inside Files/, ".png" optional),
#                                            e.g. --only rooms/quorvin_hallway/image
#   scripts/draw_pictures.sh --check         changes nothing: names every committed picture whose
#                                            pixels differ from what the code draws, and fails then
# The pictures are the game's files, committed in Files/; the build only copies them.
# The code (tools/asset_generator) is the tool that drew them: a picture an artist has
# taken over is listed in tools/asset_generator/painted_by_hand.txt, and the code neither
# draws over it nor checks it any more. The room pictures are painted over the grids of
# Files/rooms/*/format.txt. The generator is built in build/release (QP_BUILD_DIR
# names another build folder), and draws into <build>/drawn_pictures/ first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QP_BUILD_DIR:-$root/build/release}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 || { cat "$log" >&2; exit 2; }
fi
cmake --build "$build" --target asset_generator -j"$(nproc)" >"$log" 2>&1 || { cat "$log" >&2; exit 2; }
"$build/asset_generator" "$root/Files" "$build/drawn_pictures" \
    --by-hand "$root/tools/asset_generator/painted_by_hand.txt" "$@"
