#!/usr/bin/env bash
# Makes, once, a Debian root with the given packages, and prints its path:
#   scripts/build_root.sh SUITE PACKAGE...
# The root is Debian's minimal base (debootstrap --variant=minbase SUITE) with the
# packages installed by apt-get inside it. Roots are kept in $QP_ROOTS (default
# /var/cache/quorvin-pendulator/roots), named after the suite and a hash of the
# sorted package list, so a second run with the same list finds its root ready;
# the bare base of each suite is kept too and copied for every new list.
# Needs root (debootstrap, chroot) and Debian's archive, which is taken from the
# host's own apt sources.
set -euo pipefail
if (($# < 1)); then
    echo "usage: $0 SUITE [PACKAGE...]" >&2
    exit 2
fi
suite=$1
shift
roots=${QP_ROOTS:-/var/cache/quorvin-pendulator/roots}
mkdir -p "$roots"

# The archive the host installs from: the first Debian one in its apt sources.
archive() {
    local uri
    uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
          grep -oE '(^deb +|^URIs: *)[a-z]+://[^ ]+/debian/?( |$)' | head -1 | awk '{print $NF}')
    if [ -z "$uri" ]; then
        echo "build_root: no Debian archive found in the host's apt sources" >&2
        return 1
    fi
    echo "${uri%/}"
}

# One maker at a time per roots folder: two runs must not build the same root at once.
exec 9>"$roots/.lock"
flock 9

base="$roots/$suite-minbase"
if [ ! -f "$base/.complete" ]; then
    rm -rf "$base.partial"
    echo "build_root: making the minimal $suite base in $base (a few minutes)" >&2
    debootstrap --variant=minbase "$suite" "$base.partial" "$(archive)" >&2
    touch "$base.partial/.complete"
    rm -rf "$base"
    mv "$base.partial" "$base"
fi

if (($# == 0)); then
    echo "$base"
    exit 0
fi
key=$(printf '%s\n' "$@" | sort -u | sha256sum | cut -c1-12)
root="$roots/$suite-$key"
if [ ! -f "$root/.complete" ]; then
    rm -rf "$root.partial"
    echo "build_root: installing into $root: $*" >&2
    cp -a "$base" "$root.partial"
    rm -f "$root.partial/.complete"
    chroot "$root.partial" env DEBIAN_FRONTEND=noninteractive LC_ALL=C sh -c \
        'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@" && apt-get clean' sh "$@" >&2
    printf '%s\n' "$@" | sort -u > "$root.partial/.packages"
    touch "$root.partial/.complete"
    mv "$root.partial" "$root"
fi
echo "$root"
