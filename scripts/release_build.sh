#!/usr/bin/env bash
# Builds the releases players download, and prints the paths of the Linux tarball
# and the Windows zip:
#   scripts/release_build.sh [output folder, default build/dist]
# The program is built inside a Debian bullseye root (glibc 2.31, SFML 2.5.1), so
# the release runs on any Linux with that C library or a newer one; there
# scripts/package.sh bundles the libraries it needs beyond the allow-list and
# packs it. The root is made once by scripts/build_root.sh and kept with its
# packages; its build folder is build/bullseye/ and its compiler cache
# /var/cache/quorvin-pendulator/ccache-bullseye, so a second run rebuilds only
# what changed. Needs root (chroot and mounts in a mount namespace of its own).
# The Windows zip is cross-built on this machine afterwards (package.sh --only=windows):
# its C library is Windows' own, whatever the machine that builds it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/dist}")
case $out in
"$root"/*) ;;
*)
    echo "release_build.sh: the output folder must lie inside $root (the only folder the build root sees)" >&2
    exit 2
    ;;
esac

# What building the program and its Files/ takes, from bullseye's archive.
packages=(
    g++ cmake make pkg-config ccache patchelf
    libsfml-dev libopenal-dev libpng-dev
    fonts-dotgothic16 python3-fonttools
    libpugixml-dev zlib1g-dev libb64-dev
)
builder=$(bash "$root/scripts/build_root.sh" bullseye "${packages[@]}")
cache=/var/cache/quorvin-pendulator/ccache-bullseye
mkdir -p "$cache" "$builder/src" "$builder/ccache"

# The mounts live in this command's own mount namespace and go with it.
unshare --mount --propagation private -- bash -euo pipefail -c '
    builder=$1 root=$2 cache=$3 out=$4
    mount --bind "$root" "$builder/src"
    mount --bind "$cache" "$builder/ccache"
    mount --bind /dev "$builder/dev"
    mount -t proc proc "$builder/proc"
    chroot "$builder" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 CCACHE_DIR=/ccache \
        bash -euo pipefail -c "
            cd /src
            cmake -S . -B build/bullseye -DCMAKE_BUILD_TYPE=Release -DQP_TESTS=OFF \
                  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
            bash scripts/package.sh --only=linux build/bullseye \"/src/\$1\"
        " sh "${out#"$root"/}"
' sh "$builder" "$root" "$cache" "$out" | sed "s|^/src/|$root/|"
bash "$root/scripts/package.sh" --only=windows "$root/build/release" "$out"
