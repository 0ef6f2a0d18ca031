#!/usr/bin/env bash
# Copies a Linux build's game Files/ into the Windows game folder, saves left out.
set -euo pipefail
from="$1"; to="$2"
mkdir -p "$to/saves"
for entry in "$from"/*; do
  [ "$(basename "$entry")" = saves ] && continue
  cp -a "$entry" "$to/"
done
