#!/usr/bin/env python3
"""The shared libraries of the release folder, so that it runs on a Linux desktop
with nothing installed.

  release_libraries.py bundle FOLDER
      Copies into FOLDER/lib/ every library bin/quorvin-pendulator loads, directly or
      through another bundled one, except those every desktop has (ALLOWED). The C++
      runtime goes to FOLDER/lib/runtime/ instead: the launcher takes it only where
      the system's is missing or older (see scripts/release/quorvin-pendulator).
      Puts into FOLDER/Licences/ the notices of every library bundled: the Debian
      copyright file of the package each came from, named after the package.
      Fills the C library version the folder needs into its README.txt.
  release_libraries.py check FOLDER
      Every ELF file of FOLDER must find each library it needs inside FOLDER or on
      the allow-list; otherwise prints which file loads which library from where,
      and exits 1. The libraries are looked up as the launcher runs the game where
      the system has no C++ runtime of its own: with lib/runtime/ on the search path.
  release_libraries.py glibc FOLDER
      Prints the newest C library version any ELF file of FOLDER asks for.
"""
import fnmatch
import os
import re
import shutil
import subprocess
import sys

PROGRAM = os.path.join("bin", "quorvin-pendulator")

# What every Linux desktop has; the release brings none of these.
ALLOWED = [
    # The C library and its parts, and the dynamic loader.
    "libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1",
    "ld-linux-x86-64.so.2", "linux-vdso.so.1",
    # OpenGL and its dispatch libraries: the system's, which know its graphics driver.
    "libGL.so.1", "libGLX.so.0", "libGLdispatch.so.0", "libOpenGL.so.0",
    # The X11 and xcb client libraries.
    "libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libxcb-*.so.*", "libXau.so.6", "libXdmcp.so.6",
    "libXext.so.6", "libXrandr.so.2", "libXrender.so.1", "libXcursor.so.1", "libXi.so.6", "libXfixes.so.3",
    "libXinerama.so.1",
    # Device discovery (joysticks) for SFML's window module.
    "libudev.so.1",
    # The sound systems OpenAL Soft plays through: those the desktop runs. Without
    # them the game is silent, as on a machine with no sound card.
    "libasound.so.2", "libpulse.so.0", "libpipewire-0.3.so.0",
]
# The C++ runtime: bundled, but used only where the system has none as new.
RUNTIME = ["libstdc++.so.6", "libgcc_s.so.1"]


def allowed(soname):
    return any(fnmatch.fnmatchcase(soname, pattern) for pattern in ALLOWED)


def is_elf(path):
    if not os.path.isfile(path) or os.path.islink(path):
        return False
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def elf_files(folder):
    for parent, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(parent, name)
            if is_elf(path):
                yield path


def needed(path):
    """The sonames an ELF file names as NEEDED."""
    out = subprocess.run(["readelf", "-d", "-W", path], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def resolved(path, env=None):
    """Soname -> the file the loader takes it from (None when found nowhere), as ldd sees it."""
    done = subprocess.run(["ldd", path], capture_output=True, text=True, env=env)
    found = {}
    for line in done.stdout.splitlines():
        match = re.match(r"\s*(\S+) => (not found|(.+) \(0x[0-9a-f]+\))$", line)
        if match:
            found[match.group(1)] = match.group(3)
    return found


def search_env(folder):
    env = dict(os.environ)
    runtime = os.path.join(folder, "lib", "runtime")
    env["LD_LIBRARY_PATH"] = runtime
    return env


def newest_glibc(folder):
    newest = (2, 0)
    for path in elf_files(folder):
        out = subprocess.run(["readelf", "-V", "-W", path], capture_output=True, text=True, check=True).stdout
        for major, minor in re.findall(r"\bGLIBC_(\d+)\.(\d+)", out):
            newest = max(newest, (int(major), int(minor)))
    return "%d.%d" % newest


def package_of(path):
    """The Debian package that installed the library at path (the path as found, or the
    file it links to, with or without the /usr of a merged /usr); None when none did."""
    real = os.path.realpath(path)
    candidates = []
    for p in (path, real):
        candidates += [p, p[len("/usr"):] if p.startswith("/usr/") else "/usr" + p]
    for candidate in candidates:
        done = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if done.returncode == 0 and done.stdout:
            return done.stdout.split(":", 1)[0].split(",")[0].strip()
    return None


def copy_notices(folder, sources):
    """Debian's copyright file of the package of each source into FOLDER/Licences/."""
    licences = os.path.join(folder, "Licences")
    os.makedirs(licences, exist_ok=True)
    for source in sources:
        package = package_of(source)
        if not package:
            sys.exit("release_libraries: no Debian package owns %s: its licence notice cannot be bundled" % source)
        notice = os.path.join("/usr/share/doc", package, "copyright")
        if not os.path.isfile(notice):
            sys.exit("release_libraries: %s (the notices of %s) is missing" % (notice, source))
        shutil.copyfile(notice, os.path.join(licences, package + ".txt"))


def bundle(folder):
    program = os.path.join(folder, PROGRAM)
    where = resolved(program)
    lib = os.path.join(folder, "lib")
    runtime = os.path.join(lib, "runtime")
    os.makedirs(runtime, exist_ok=True)
    queue, seen, sources = list(needed(program)), set(), []
    while queue:
        soname = queue.pop(0)
        if soname in seen or allowed(soname):
            continue
        seen.add(soname)
        source = where.get(soname)
        if not source:
            sys.exit("release_libraries: %s is needed but not found on this machine" % soname)
        target = os.path.join(runtime if soname in RUNTIME else lib, soname)
        shutil.copyfile(os.path.realpath(source), target)
        os.chmod(target, 0o644)
        sources.append(source)
        wants = needed(target)
        # A bundled library finds the other bundled ones beside it.
        if soname not in RUNTIME and any(not allowed(n) and n not in RUNTIME for n in wants):
            subprocess.run(["patchelf", "--set-rpath", "$ORIGIN", target], check=True)
        queue.extend(wants)
    copy_notices(folder, sources)
    readme = os.path.join(folder, "README.txt")
    if os.path.isfile(readme):
        with open(readme) as f:
            text = f.read()
        with open(readme, "w") as f:
            f.write(text.replace("@GLIBC_VERSION@", newest_glibc(folder)))


def check(folder):
    """The faults found, one line each: which file loads which library from where."""
    faults = []
    env = search_env(folder)
    top = os.path.realpath(folder)
    if not is_elf(os.path.join(folder, PROGRAM)):
        faults.append("%s: missing" % PROGRAM)
    for path in elf_files(folder):
        where = resolved(path, env)
        shown = os.path.relpath(path, folder)
        for soname in needed(path):
            if allowed(soname):
                continue
            source = where.get(soname)
            if not source:
                faults.append("%s needs %s, which is neither in the release nor on the allow-list" % (shown, soname))
            elif os.path.commonpath([top, os.path.realpath(source)]) != top:
                faults.append("%s loads %s from %s, outside the release and not on the allow-list"
                              % (shown, soname, source))
    return faults


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("bundle", "check", "glibc"):
        sys.exit(__doc__)
    command, folder = sys.argv[1], sys.argv[2]
    if command == "bundle":
        bundle(folder)
    elif command == "glibc":
        print(newest_glibc(folder))
    else:
        faults = check(folder)
        for fault in faults:
            print("release_libraries: " + fault, file=sys.stderr)
        sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
