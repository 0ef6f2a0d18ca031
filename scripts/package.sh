#!/usr/bin/env bash
# Makes the releases a player unpacks and runs, into the output folder:
#   quorvin-pendulator-<version>-linux-x86_64.tar.gz
# holding the launcher, the program, Files/ (pictures, content, font, an empty
# saves/), a desktop entry, an icon and a short README, and in lib/ every shared
# library the program loads beyond those every Linux desktop has: the release
# needs nothing installed. It is checked before it is packed: a program or
# library in it that loads something from outside it and the allow-list of
# scripts/release_libraries.py stops the packing, naming the library.
# The release is as old a C library as the machine that builds it:
# scripts/release_build.sh builds it in a Debian bullseye root (glibc 2.31).
#   quorvin-pendulator-<version>-windows-x86_64.zip
# holding quorvin-pendulator.exe (with the game's icon), OpenAL32.dll, Files/
# with an empty saves/, a README for Windows players, OpenAL Soft's licence and
# in Licences/ the notices of the libraries linked into the program,
# cross-built by scripts/windows/build.sh (MinGW-w64; its libraries are built
# once and cached). It is checked before it is packed: a program or DLL in it
# that imports a DLL other than Windows' own and OpenAL32.dll stops the packing,
# naming the DLL.
#   scripts/package.sh [--only=linux|--only=windows] [Linux build folder, default build/release] [output folder, default build/dist]
# Both are made unless --only names one: --only=linux where no MinGW-w64 can be
# installed (release_build.sh's bullseye root), --only=windows to remake the zip
# alone. Prints the path of each file made, the tarball first. The folder in the
# tarball is what `cmake --install` lays out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=""
case ${1:-} in
--only=linux | --only=windows) only=${1#--only=}; shift ;;
--only=*) echo "package.sh: --only takes linux or windows, not ${1#--only=}" >&2; exit 2 ;;
esac
build=$(realpath -m "${1:-$root/build/release}")
out=$(realpath -m "${2:-$root/build/dist}")
version=$(sed -n 's/^set(QP_VERSION \(.*\))$/\1/p' "$root/CMakeLists.txt")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"

linux_release() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$build" -j2 --target quorvin-pendulator game_files >/dev/null
    local name="quorvin-pendulator-$version-linux-x86_64"
    cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
    python3 "$root/scripts/release_libraries.py" bundle "$stage/$name"
    if ! python3 "$root/scripts/release_libraries.py" check "$stage/$name"; then
        echo "package.sh: the release loads libraries it does not bring (above); nothing packed" >&2
        exit 1
    fi
    tar -C "$stage" -czf "$out/$name.tar.gz" --owner=0 --group=0 "$name"
    echo "$out/$name.tar.gz"
}

# The DLLs every 64-bit Windows has, that the program and OpenAL32.dll may import
# (lower case): the system's own, and the C runtime that ships with Windows.
windows_system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
  winmm.dll opengl32.dll msvcrt.dll ws2_32.dll shlwapi.dll version.dll imm32.dll comdlg32.dll
  setupapi.dll hid.dll dinput8.dll dxguid.dll cfgmgr32.dll avrt.dll "

# False, naming each, when a program or DLL in the folder imports a DLL that is
# neither Windows' own nor OpenAL32.dll lying in the folder.
check_windows_imports() {
    local folder=$1 bad=0 file dll
    while IFS= read -r -d '' file; do
        while read -r dll; do
            case $windows_system_dlls in
            *" ${dll,,} "*) ;;
            *)
                if [ "${dll,,}" != openal32.dll ] || [ ! -f "$folder/OpenAL32.dll" ]; then
                    echo "package.sh: ${file#"$folder/"} imports $dll, which is neither Windows' own nor in the zip" >&2
                    bad=1
                fi
                ;;
            esac
        done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    return $bad
}

windows_release() {
    command -v zip >/dev/null || {
        echo "package.sh: the Windows zip needs the program zip (scripts/setup.sh installs it)" >&2
        exit 1
    }
    bash "$root/scripts/windows/build.sh" >&2
    local game="$root/build/windows/game" name="quorvin-pendulator-$version-windows-x86_64"
    local folder="$stage/$name"
    mkdir -p "$folder/Files"
    cp "$game/quorvin-pendulator.exe" "$game/OpenAL32.dll" "$folder/"
    x86_64-w64-mingw32-strip "$folder/quorvin-pendulator.exe"
    x86_64-w64-mingw32-strip --strip-unneeded "$folder/OpenAL32.dll"
    bash "$root/scripts/windows/copy_game_files.sh" "$game/Files" "$folder/Files"
    sed "s/@VERSION@/$version/" "$root/scripts/release/README-windows.txt" | sed 's/$/\r/' >"$folder/README.txt"
    # OpenAL Soft is under the GNU LGPL: its licence goes with its DLL. Its source
    # tree is not kept, so the licence comes from the cache when it was copied
    # there, else from Debian's copy of the same text (LGPL version 2).
    local prefix licence
    prefix=$(bash "$root/scripts/windows/build_deps.sh" | tail -n1)
    licence=$(find "$prefix" -ipath '*openal*' \( -iname 'COPYING*' -o -iname 'LICENSE*' \) -type f | head -n1)
    if [ -z "$licence" ] && grep -q 'GNU LIBRARY GENERAL PUBLIC LICENSE' /usr/share/common-licenses/LGPL-2 2>/dev/null; then
        licence=/usr/share/common-licenses/LGPL-2
    fi
    if [ -z "$licence" ]; then
        echo "package.sh: OpenAL Soft's licence text was found neither in $prefix nor in /usr/share/common-licenses; nothing packed" >&2
        exit 1
    fi
    sed 's/$/\r/' "$licence" >"$folder/OpenAL32-LICENSE.txt"
    # The libraries linked into the program ask for their notices to go with it:
    # Debian's copyright file of each (of the same sources build_deps.sh builds).
    mkdir -p "$folder/Licences"
    local entry package
    for entry in SFML:libsfml-graphics2.5 FreeType:libfreetype6 libogg:libogg0 libvorbis:libvorbis0a \
        FLAC:libflac12 libpng:libpng16-16 zlib:libz-mingw-w64 MinGW-w64-runtime:mingw-w64-x86-64-dev; do
        package=${entry#*:}
        if [ ! -f "/usr/share/doc/$package/copyright" ]; then
            echo "package.sh: /usr/share/doc/$package/copyright (${entry%%:*}'s notices) is missing; nothing packed" >&2
            exit 1
        fi
        sed 's/$/\r/' "/usr/share/doc/$package/copyright" >"$folder/Licences/${entry%%:*}.txt"
    done

    check_windows_imports "$folder" || {
        echo "package.sh: the Windows release imports DLLs it does not bring (above); nothing packed" >&2
        exit 1
    }
    rm -f "$out/$name.zip"
    (cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
    echo "$out/$name.zip"
}

[ "$only" = windows ] || linux_release
[ "$only" = linux ] || windows_release
