#!/usr/bin/env bash
# Cross-builds the libraries the Windows program needs, from Debian's source
# packages, into a cache folder named after the packages' versions and this
# script's contents. Does nothing when that folder is already complete.
# Prints the folder's path as its last line.
#   SFML 2.5.1 (static), FreeType, libogg, libvorbis, FLAC, libpng (static),
#   OpenAL Soft (OpenAL32.dll, beside the .exe); zlib from libz-mingw-w64-dev;
#   GoogleTest (static, from libgtest-dev's sources) for the unit tests under Wine.
# Only what the game links is built: libraries without their programs, tests or
# documents, at -O2. Each step's seconds are printed ("windows deps: <step>: N s").
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE_ROOT="${QP_WIN_CACHE:-/var/cache/quorvin-pendulator}"
JOBS="${QP_JOBS:-2}"
PACKAGES=(libsfml freetype libogg libvorbis flac libpng1.6)
# Bookworm's openal-soft source tarball is no longer in Debian's archive; the
# upstream tarball of trixie's package is, and builds with this compiler.
OPENAL_VERSION=1.24.2
OPENAL_ORIG="openal-soft_${OPENAL_VERSION}.orig.tar.gz"
OPENAL_SHA256=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c

install_tools() {
  local missing=()
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64)
  [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
  command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
  command -v cmake >/dev/null || missing+=(cmake)
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(libgtest-dev)
  if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
  # apt-get source needs a deb-src entry: the same bookworm archive as the binaries.
  if ! apt-cache showsrc libsfml 2>/dev/null | grep -q '^Package: libsfml'; then
    cat > /etc/apt/sources.list.d/debian-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt-get update -q
  fi
}

source_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

install_tools
versions=""
for p in "${PACKAGES[@]}"; do versions+="$p=$(source_version "$p") "; done
versions+="openal-soft=$OPENAL_VERSION zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
versions+=" gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64)"
versions+=" googletest=$(dpkg-query -W -f='${Version}' libgtest-dev)"
key="$(printf '%s\n' "$versions" | cat - "$0" "$HERE/mingw-w64.cmake" | sha256sum | cut -c1-16)"
PREFIX="$CACHE_ROOT/mingw-$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK="$(mktemp -d /tmp/qp-windeps.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
rm -rf "$PREFIX"
mkdir -p "$PREFIX"
echo "Building the Windows libraries into $PREFIX ($versions)"

step_start=$SECONDS
step_done() { echo "windows deps: $1: $((SECONDS - step_start)) s"; step_start=$SECONDS; }

cd "$WORK"
apt-get source -q "${PACKAGES[@]}" >/dev/null

# Trixie's openal-soft: only its upstream tarball is fetched, with a list of its own
# so the machine's apt sources stay as they are.
mkdir -p openal/lists/partial
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian trixie main" > openal/sources.list
APT_TRIXIE=(-o Dir::Etc::sourcelist="$WORK/openal/sources.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$WORK/openal/lists")
apt-get "${APT_TRIXIE[@]}" update -q >/dev/null
(cd openal && apt-get "${APT_TRIXIE[@]}" source --download-only openal-soft >/dev/null 2>&1 || true)
[ -f "openal/$OPENAL_ORIG" ] || { echo "openal-soft's tarball could not be fetched" >&2; exit 1; }
echo "$OPENAL_SHA256  openal/$OPENAL_ORIG" | sha256sum -c --quiet
tar xzf "openal/$OPENAL_ORIG"
step_done "sources fetched"

# cmake_build <source folder> <target or "all"> <options...>: configures and builds
# (-O2, no debug information), then installs; a single target is built when named
# and its install is done by the caller.
cmake_build() {
  local src="$1" target="$2"; shift 2
  local build="build-$(basename "$src")"
  cmake -S "$src" -B "$build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$HERE/mingw-w64.cmake" -DQP_WIN_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >/dev/null
  if [ "$target" = all ]; then
    cmake --build "$build" -j"$JOBS" >/dev/null
    cmake --install "$build" >/dev/null
  else
    cmake --build "$build" -j"$JOBS" --target "$target" >/dev/null
  fi
  step_done "$(basename "$src")"
}
dir_of() { find . -maxdepth 1 -type d -name "$1-*" | head -n1; }

cmake_build "$(dir_of libogg)" all -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
cmake_build "$(dir_of libvorbis)" all -DBUILD_SHARED_LIBS=OFF
# FLAC: libFLAC alone (SFML reads native FLAC streams, not Ogg FLAC), without the
# shared helpers and benchmark its programs use; installed by hand.
flac="$(dir_of flac)"
cmake_build "$flac" FLAC -DBUILD_SHARED_LIBS=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF \
  -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
mkdir -p "$PREFIX/include/FLAC" "$PREFIX/lib"
cp "$flac"/include/FLAC/*.h "$PREFIX/include/FLAC/"
cp "build-$(basename "$flac")/src/libFLAC/libFLAC.a" "$PREFIX/lib/"
cmake_build "$(dir_of freetype)" all -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build "$(dir_of libpng1.6)" all -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# OpenAL Soft: the Windows back-ends (WASAPI, DirectSound, WinMM) and the wave
# writer the sound tests record through; no EAX, no embedded HRTF data, no programs.
cmake_build "openal-soft-$OPENAL_VERSION" all -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON \
  -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_EAX=OFF -DALSOFT_EMBED_HRTF_DATA=OFF \
  -DALSOFT_UPDATE_BUILD_VERSION=OFF -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
  -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF -DALSOFT_INSTALL_UTILS=OFF \
  -DALSOFT_BACKEND_WASAPI=ON -DALSOFT_BACKEND_DSOUND=ON -DALSOFT_BACKEND_WINMM=ON \
  -DALSOFT_BACKEND_WAVE=ON -DALSOFT_REQUIRE_WASAPI=ON -DALSOFT_REQUIRE_WINMM=ON \
  -DALSOFT_BACKEND_OTHERIO=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_JACK=OFF \
  -DALSOFT_BACKEND_PIPEWIRE=OFF -DALSOFT_BACKEND_PULSEAUDIO=OFF
cmake_build "$(dir_of libsfml)" all -DBUILD_SHARED_LIBS=OFF -DSFML_USE_SYSTEM_DEPS=TRUE \
  -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF \
  -DSFML_USE_STATIC_STD_LIBS=OFF
# GoogleTest without GoogleMock (the unit tests use only gtest).
cp -r /usr/src/googletest googletest-src
cmake_build googletest-src all -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON

touch "$PREFIX/.complete"
echo "$PREFIX"
