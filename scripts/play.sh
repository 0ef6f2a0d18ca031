#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it with
# its game folder (build/release/game, which holds Files/) as working directory.
# Without a display it plays a short scripted tour under a virtual display
# instead, writes screenshots and prints their paths.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh release
game_dir="$root/build/release/game"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    cd "$game_dir"
    exec ./quorvin-pendulator
fi
echo "No display here: touring the game under a virtual display."
python3 "$root/tests/e2e/tour.py" "$game_dir" "$root/build/tour"
