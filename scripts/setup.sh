#!/usr/bin/env bash
# Installs, from Debian's packages, everything the game, its tools and its tests need.
# Safe to run again: packages already present are left alone.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libsfml-dev libpng-dev fonts-dotgothic16
  python3-fonttools   # the build redraws the font's capital I with it (tools/font_patcher)
  libpugixml-dev zlib1g-dev libb64-dev tiled   # the map converter; tiled writes its test maps
  libopenal-dev   # asked once whether a sound device exists; SFML plays through it
  sox             # the sound tests measure recorded and generated sound with it
  libgtest-dev libbenchmark-dev clang
  libclang-rt-dev   # clang's libFuzzer and sanitizer libraries: only recommended by clang
  xvfb xauth xdotool x11-utils imagemagick libgl1-mesa-dri
  x11-xserver-utils   # xmodmap: the rig keeps the non-ASCII letters it types in the keymap
  desktop-file-utils   # the release test checks the desktop entry the launcher writes
  patchelf debootstrap   # the release bundles its libraries; its build root is Debian bullseye
  zip   # packs the Windows release (the MinGW-w64 cross-build installs its own tools)
  # The Windows build (scripts/windows/): MinGW-w64 and zlib for it, Debian's source
  # packages of the libraries (dpkg-dev unpacks them), Wine to run the program and tests.
  g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev wine wine64
  libgl1 libxcursor1 libxi6 libxrandr2 libxrender1 libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1   # what Wine's X11 driver loads: only recommended
  python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
