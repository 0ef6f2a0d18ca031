#!/usr/bin/env bash
# Plays the release on a bare Linux:
#   scripts/release_check.sh [tarball, default the newest build/dist/*-linux-x86_64.tar.gz]
# Unpacks the tarball and starts its launcher inside a Debian bullseye root that
# holds the minimal base and only the allow-listed libraries (OpenGL with Mesa's
# software driver, the X11 client libraries, libudev, ALSA's library; no SFML,
# no C++ runtime beyond the base's), against an Xvfb of this machine whose socket
# is bound into the root. tests/e2e/release_in_root.py plays a New Game with
# xdotool from here and finds the save in the unpacked folder. The root has no
# sound device: the game must say so and play on silently. A second play empties
# the root's libstdc++ first (QP_EMPTY_SYSTEM_CXX), so the launcher takes the bundled one.
# Slow (the root is made once, a few minutes; a run then takes about a minute),
# so not part of the test command. Needs root (chroot and mounts in a mount
# namespace of its own) and Xvfb and xdotool on this machine (scripts/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tarball=${1:-$(ls -t "$root"/build/dist/quorvin-pendulator-*-linux-x86_64.tar.gz 2>/dev/null | head -n 1)}
if [ ! -f "$tarball" ]; then
    echo "release_check.sh: no release tarball (make one with scripts/release_build.sh)" >&2
    exit 2
fi
tarball=$(realpath "$tarball")

# What every Linux desktop has, as Debian packages: the allow-list of
# scripts/release_libraries.py. libgl1-mesa-dri draws on Xvfb, in software.
packages=(libgl1 libglx-mesa0 libgl1-mesa-dri libx11-6 libxrandr2 libxcursor1 libxi6 libudev1 libasound2)
player=$(bash "$root/scripts/build_root.sh" bullseye "${packages[@]}")
for missing in libsfml-graphics2.5 libopenal1 libpng16-16 libfreetype6; do
    if chroot "$player" dpkg-query -W -f='${Status}' "$missing" 2>/dev/null | grep -q "install ok installed"; then
        echo "release_check.sh: $missing is installed in $player: not a bare system" >&2
        exit 1
    fi
done

place=$(mktemp -d /tmp/qp-release-check.XXXXXX)
trap 'rm -rf "$place"' EXIT
mkdir "$place/home"
tar -C "$place/home" -xzf "$tarball"
name=$(ls "$place/home")
mkdir -p "$player/home/player" "$player/tmp/.X11-unix"

# The command the rig starts as "the game": the launcher inside the root, with
# the home folder, the X socket folder and /dev bound in, in a mount namespace
# that ends with it. Each step execs the next, so the rig's process is the game's.
cat > "$place/run-in-root" <<EOF
#!/bin/sh
exec unshare --mount --propagation private -- sh -euc '
    mount --bind "$place/home" "$player/home/player"
    mount --bind /tmp/.X11-unix "$player/tmp/.X11-unix"
    mount --rbind /dev "$player/dev"
    mount -t proc proc "$player/proc"
    if [ -n "\${QP_EMPTY_SYSTEM_CXX:-}" ]; then
        mount --bind /dev/null "\$(realpath "$player/usr/lib/x86_64-linux-gnu/libstdc++.so.6")"
    fi
    exec chroot "$player" env -i PATH=/usr/bin:/bin HOME=/home/player LANG=C.UTF-8 DISPLAY="\$DISPLAY" \
        "/home/player/$name/quorvin-pendulator"
'
EOF
chmod +x "$place/run-in-root"

started=$(date +%s)
QP_RELEASE_RUNNER="$place/run-in-root" python3 "$root/tests/e2e/run_e2e.py" "$place/home/$name" release_in_root.py
echo "release_check.sh: $(basename "$tarball") played in $player in $(( $(date +%s) - started )) s"
