#!/usr/bin/env bash
# Makes the release a player unpacks and runs:
#   quorvin-pendulator-<version>-linux-x86_64.tar.gz
# holding the launcher, the program, Files/ (pictures, content, font, an empty
# saves/), a desktop entry, an icon and a short README, and in lib/ every shared
# library the program loads beyond those every Linux desktop has: the release
# needs nothing installed. It is checked before it is packed: a program or
# library in it that loads something from outside it and the allow-list of
# scripts/release_libraries.py stops the packing, naming the library.
# The release is as old a C library as the machine that builds it:
# scripts/release_build.sh builds it in a Debian bullseye root (glibc 2.31).
#   scripts/package.sh [build folder, default build/release] [output folder, default build/dist]
# Prints the path of the tarball. The folder in it is what `cmake --install` lays out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
out=$(realpath -m "${2:-$root/build/dist}")

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j2 --target quorvin-pendulator game_files >/dev/null

version=$(sed -n 's/^set(QP_VERSION \(.*\))$/\1/p' "$root/CMakeLists.txt")
name="quorvin-pendulator-$version-linux-x86_64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
python3 "$root/scripts/release_libraries.py" bundle "$stage/$name"
if ! python3 "$root/scripts/release_libraries.py" check "$stage/$name"; then
    echo "package.sh: the release loads libraries it does not bring (above); nothing packed" >&2
    exit 1
fi
mkdir -p "$out"
tar -C "$stage" -czf "$out/$name.tar.gz" --owner=0 --group=0 "$name"
echo "$out/$name.tar.gz"
