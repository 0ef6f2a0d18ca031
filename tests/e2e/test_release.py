"""The release a player downloads: scripts/package.sh makes the tarball, which is
unpacked into a fresh folder whose path has a blank in it; its launcher, started
from another working folder, opens the game from the unpacked folder, a New Game
is played up to the first room, and the save lands in the unpacked Files/saves/.
The release brings every library the program loads beyond an allow-list of what
every Linux desktop has, and the check of that fails naming a library that is
neither. The launcher's desktop entry is also written from folders whose names hold the
characters a desktop entry must escape, and from ones it must refuse."""
import os
import re
import shutil
import stat
import subprocess
import tarfile
import tempfile
import unittest

from play import GAME, PlayScenario
from rig import PROGRAM

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIBRARIES = os.path.join(REPOSITORY, "scripts", "release_libraries.py")
NAME = "Ilse"
# What the program loads that no desktop is sure to have, and what every desktop has.
BUNDLED = ["libsfml-graphics.so.2.5", "libsfml-window.so.2.5", "libsfml-system.so.2.5", "libsfml-audio.so.2.5",
           "libopenal.so.1", "libfreetype.so.6", "libpng16.so.16"]
SYSTEMS = ["libc.so.6", "libm.so.6", "libGL.so.1", "libX11.so.6", "libudev.so.1"]


def check_libraries(folder):
    return subprocess.run(["python3", LIBRARIES, "check", folder], capture_output=True, text=True, timeout=120)


def newest_glibc_symbol(folder):
    """The newest GLIBC_x.y any ELF file of the folder binds a symbol to."""
    newest = (2, 0)
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                if os.path.islink(path) or f.read(4) != b"\x7fELF":
                    continue
            symbols = subprocess.run(["readelf", "--dyn-syms", "-W", path], capture_output=True, text=True).stdout
            for major, minor in re.findall(r"@GLIBC_(\d+)\.(\d+)", symbols):
                newest = max(newest, (int(major), int(minor)))
    return "%d.%d" % newest


# The sizes a desktop asks an application's icon in.
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def png_size(path):
    """Width and height from a PNG's header."""
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(path + " is no PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class ReleaseFolder:
    """The unpacked release, seen by the rig as its game folder: the rig starts
    path(PROGRAM), here the launcher, with `root` as working folder, which is
    another folder than the release's (screenshots go there too)."""

    def __init__(self, unpacked, working):
        self.unpacked = unpacked
        self.root = working

    def path(self, *parts):
        if parts == (PROGRAM,):
            return os.path.join(self.unpacked, PROGRAM)
        return os.path.join(self.root, *parts)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Release(PlayScenario):
    def setUp(self):
        super().setUp()
        self.places = tempfile.mkdtemp(prefix="qp release ")   # a blank in every path below it
        built = subprocess.run(["bash", os.path.join(REPOSITORY, "scripts", "package.sh"), "--only=linux",
                                os.path.dirname(GAME),
                                os.path.join(self.places, "dist")], capture_output=True, text=True, timeout=900)
        self.assertEqual(built.returncode, 0, built.stderr)
        self.tarball = built.stdout.strip().split("\n")[-1]

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.places, ignore_errors=True)

    def unpack(self):
        target = os.path.join(self.places, "my games")
        with tarfile.open(self.tarball) as archive:
            tops = {member.name.split("/")[0] for member in archive.getmembers()}
            archive.extractall(target)
        self.assertEqual(len(tops), 1, tops)
        return os.path.join(target, tops.pop())

    def test_tarball_holds_the_game_a_launcher_a_desktop_entry_an_icon_and_a_readme(self):
        name = os.path.basename(self.tarball)
        self.assertRegex(name, r"^quorvin-pendulator-[0-9.]+-linux-x86_64\.tar\.gz$")
        unpacked = self.unpack()
        self.assertEqual(os.path.basename(unpacked), name[:-len(".tar.gz")])
        for path in ("quorvin-pendulator", "bin/quorvin-pendulator"):
            self.assertTrue(os.stat(os.path.join(unpacked, path)).st_mode & stat.S_IXUSR, path + " runs")
        for path in ("Files/rooms/quorvin_storeroom/format.txt", "Files/rooms/quorvin_storeroom/image.png",
                     "Files/rooms/quorvin_classroom/image.png", "Files/other/FFFForward.TTF",
                     "Files/sequences/welcome.txt", "Files/items/items.txt", "Files/tiles/school_tiles.tsx",
                     "quorvin-pendulator.png"):
            self.assertTrue(os.path.isfile(os.path.join(unpacked, path)), path)
        self.assertEqual(os.listdir(os.path.join(unpacked, "Files", "saves")), [], "no one's saves ship")
        # Every bundled library comes with its notices: the copyright file of the package it came from.
        licences = os.listdir(os.path.join(unpacked, "Licences"))
        self.assertTrue(any(name.startswith("libsfml-") for name in licences), licences)
        for library in os.listdir(os.path.join(unpacked, "lib")) + os.listdir(os.path.join(unpacked, "lib", "runtime")):
            if library.endswith(".so") or ".so." in library:
                owner = subprocess.run(["dpkg-query", "-S", "*/" + library], capture_output=True, text=True)
                packages = {line.split(":", 1)[0] for line in owner.stdout.splitlines()}
                self.assertTrue(packages & {name[:-len(".txt")] for name in licences},
                                "%s (from %s) has no notice in Licences/" % (library, sorted(packages)))
        with open(os.path.join(unpacked, "README.txt")) as readme:
            text = " ".join(readme.read().split())    # as read, whatever the line breaks
        self.assertIn("GNU C library (glibc) %s or newer" % newest_glibc_symbol(unpacked), text)
        self.assertIn("Files/saves/", text)
        self.assertNotIn("apt-get", text, "nothing to install")
        with open(os.path.join(unpacked, "quorvin-pendulator.desktop")) as entry:
            self.assertIn("[Desktop Entry]", entry.read())

        # The desktop entry the launcher writes points at the unpacked folder, blanks and all.
        home = os.path.join(self.places, "home")
        done = subprocess.run([os.path.join(unpacked, "quorvin-pendulator"), "--desktop-entry"],
                              env=dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data")),
                              cwd=self.places, capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(home, "data", "applications", "quorvin-pendulator.desktop")) as entry:
            text = entry.read()
        self.assertIn('Exec="%s/quorvin-pendulator"' % unpacked, text)
        # The icon by its name: the desktop finds it, in the size it draws, among the player's icons.
        self.assertIn("Icon=quorvin-pendulator\n", text)
        for size in ICON_SIZES:
            copied = os.path.join(home, "data", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                  "quorvin-pendulator.png")
            self.assertEqual(png_size(copied), (size, size), copied)

    def test_the_icon_is_square_in_every_size_a_desktop_asks_for(self):
        unpacked = self.unpack()
        self.assertEqual(png_size(os.path.join(unpacked, "quorvin-pendulator.png")), (256, 256))
        for size in ICON_SIZES:
            path = os.path.join(unpacked, "icons", "hicolor", "%dx%d" % (size, size), "apps", "quorvin-pendulator.png")
            self.assertEqual(png_size(path), (size, size), path)
        self.assertEqual(sorted(os.listdir(os.path.join(unpacked, "icons", "hicolor"))),
                         sorted("%dx%d" % (size, size) for size in ICON_SIZES))

    def test_release_brings_its_libraries_and_loads_none_beyond_the_allow_list(self):
        unpacked = self.unpack()
        lib = os.path.join(unpacked, "lib")
        for name in BUNDLED:
            self.assertTrue(os.path.isfile(os.path.join(lib, name)), name + " is bundled")
        for name in ("libstdc++.so.6", "libgcc_s.so.1"):
            self.assertTrue(os.path.isfile(os.path.join(lib, "runtime", name)), name + " is bundled")
        for name in SYSTEMS:
            self.assertFalse(os.path.exists(os.path.join(lib, name)), name + " stays the system's")
        dynamic = subprocess.run(["readelf", "-d", os.path.join(unpacked, "bin", "quorvin-pendulator")],
                                 capture_output=True, text=True).stdout
        self.assertIn("[$ORIGIN/../lib]", dynamic)

        checked = check_libraries(unpacked)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        # Every bundled library resolves, with the runtime the launcher would add, inside the release.
        env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(lib, "runtime"))
        listing = subprocess.run(["ldd", os.path.join(unpacked, "bin", "quorvin-pendulator")], env=env,
                                 capture_output=True, text=True).stdout
        places = dict(re.findall(r"^\s*(\S+) => (.+) \(0x[0-9a-f]+\)$", listing, re.M))
        for name in BUNDLED:
            self.assertEqual(os.path.normpath(places.get(name, "")), os.path.join(lib, name), listing)

        # A library left out, and a file loading one no desktop is sure to have, are named.
        os.remove(os.path.join(lib, "libfreetype.so.6"))
        shutil.copy2("/usr/bin/xdotool", os.path.join(unpacked, "bin"))
        checked = check_libraries(unpacked)
        self.assertEqual(checked.returncode, 1, checked.stderr)
        self.assertRegex(checked.stderr, r"lib/libsfml-graphics.so.2.5 loads libfreetype.so.6 from /\S+, outside")
        self.assertRegex(checked.stderr, r"bin/xdotool loads libxdo.so.3 from /\S+, outside")
        self.assertEqual(len(checked.stderr.strip().split("\n")), 2, checked.stderr)

    def test_launcher_takes_the_bundled_cpp_runtime_only_where_the_system_has_none_as_new(self):
        unpacked = self.unpack()
        shown = os.path.join(unpacked, "bin", "quorvin-pendulator")
        with open(shown, "w") as program:      # stands in for the game: tells the search path it got
            program.write('#!/bin/sh\nprintf "%s" "$LD_LIBRARY_PATH"\n')
        runtime = os.path.join(unpacked, "lib", "runtime")

        def search_path():
            done = subprocess.run([os.path.join(unpacked, "quorvin-pendulator")], capture_output=True, text=True,
                                  env=dict(os.environ, LD_LIBRARY_PATH="/elsewhere"), timeout=30)
            self.assertEqual(done.returncode, 0, done.stderr)
            return done.stdout

        self.assertEqual(search_path(), "/elsewhere", "this system's runtime is the one bundled: the system's is used")
        with open(os.path.join(runtime, "libstdc++.so.6"), "ab") as newer:
            newer.write(b"\0GLIBCXX_3.4.999\0")
        self.assertEqual(search_path(), runtime + ":/elsewhere")

    def test_launcher_started_elsewhere_plays_from_the_unpacked_folder_and_saves_there(self):
        unpacked = self.unpack()
        self.assertIn(" ", unpacked)
        working = tempfile.mkdtemp(prefix="qp-elsewhere-")
        self.folder.remove()
        self.folder = ReleaseFolder(unpacked, working)
        self.shots_dir = os.environ.get("QP_E2E_SHOTS") and os.path.join(os.environ["QP_E2E_SHOTS"], self.id()) \
            or self.folder.path("screenshots")

        self.launch()                     # the main menu is drawn
        self.new_game_saved(NAME, os.path.join(unpacked, "Files", "saves"))
        # Nothing of the game landed in the folder it was started from.
        self.assertEqual(sorted(os.listdir(working)), ["screenshots"] if os.path.isdir(
            os.path.join(working, "screenshots")) else [])


# The characters a desktop entry's string values escape with a backslash.
STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
# Characters that may stand in an Exec argument only inside double quotes.
EXEC_RESERVED = set(" \t\n\"'\\><~|&;$*?#()`")
# Inside double quotes, the characters that are written behind a backslash.
EXEC_QUOTED_ESCAPES = set('"`$\\')


def unescape_string(value):
    """A desktop entry's string value as the desktop reads it."""
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\":
            if i + 1 == len(value) or value[i + 1] not in STRING_ESCAPES:
                raise ValueError("unknown escape at %d of %r" % (i, value))
            out.append(STRING_ESCAPES[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def unescape_field_codes(argument):
    """%% is a literal %; the launcher's entry uses no other field code."""
    out, i = [], 0
    while i < len(argument):
        if argument[i] == "%":
            if argument[i + 1:i + 2] != "%":
                raise ValueError("field code %r in %r" % (argument[i:i + 2], argument))
            out.append("%")
            i += 2
        else:
            out.append(argument[i])
            i += 1
    return "".join(out)


def exec_arguments(value):
    """The arguments of an Exec value: string escapes first, then quoting, then field codes."""
    text = unescape_string(value)
    arguments, i = [], 0
    while i < len(text):
        if text[i] == " ":
            i += 1
            continue
        argument = []
        if text[i] == '"':
            i += 1
            while True:
                if i == len(text):
                    raise ValueError("unclosed quote in %r" % text)
                c = text[i]
                if c == '"':
                    i += 1
                    break
                if c == "\\":
                    if i + 1 == len(text) or text[i + 1] not in EXEC_QUOTED_ESCAPES:
                        raise ValueError("bad backslash at %d of %r" % (i, text))
                    argument.append(text[i + 1])
                    i += 2
                    continue
                if c in "`$":
                    raise ValueError("unescaped %r in quotes in %r" % (c, text))
                argument.append(c)
                i += 1
            if i < len(text) and text[i] != " ":
                raise ValueError("a quoted argument runs on past its quote in %r" % text)
        else:
            while i < len(text) and text[i] != " ":
                if text[i] in EXEC_RESERVED:
                    raise ValueError("reserved %r outside quotes in %r" % (text[i], text))
                argument.append(text[i])
                i += 1
        arguments.append(unescape_field_codes("".join(argument)))
    return arguments


class DesktopEntryFolders(unittest.TestCase):
    """The launcher's --desktop-entry, run from folders with awkward names. The
    launcher and the entry it fills in are those scripts/release ships beside the game."""

    # Folder names whose Exec and Path must come back exactly.
    WRITTEN = ["Games & Fun", 'say "hi"', "it's mine", "cost $HOME", "100% done", "run `id`",
               "back\\slash", "semi;colon", " leading blank", "caf\u00e9 fa\u00e7ade", "\\\\two", "%u%%"]
    # Folder names no desktop entry can hold, and what the refusal says.
    REFUSED = [("line\nbreak", "control character"), ("ends in a line break\n", "control character"),
               ("\nstarts", "control character"), ("tab\there", "control character"),
               ("carriage\rreturn", "control character"), (os.fsdecode(b"lat\xe9in-1"), "not UTF-8")]

    def setUp(self):
        self.places = tempfile.mkdtemp(prefix="qp entry ")
        self.menu = os.path.join(self.places, "data", "applications")
        self.entry = os.path.join(self.menu, "quorvin-pendulator.desktop")

    def tearDown(self):
        shutil.rmtree(self.places, ignore_errors=True)

    def add_to_menu(self, name):
        folder = os.path.join(self.places, name)
        os.makedirs(folder)
        for shipped in ("quorvin-pendulator", "quorvin-pendulator.desktop"):
            shutil.copy2(os.path.join(REPOSITORY, "scripts", "release", shipped), folder)
        if os.path.exists(self.entry):
            os.remove(self.entry)
        done = subprocess.run([os.path.join(folder, "quorvin-pendulator"), "--desktop-entry"],
                              env=dict(os.environ, HOME=self.places, XDG_DATA_HOME=os.path.join(self.places, "data")),
                              cwd=self.places, capture_output=True, text=True, errors="replace", timeout=30)
        return folder, done

    def test_entry_from_a_folder_with_reserved_characters_leads_back_to_the_folder(self):
        for name in self.WRITTEN:
            with self.subTest(folder=name):
                folder, done = self.add_to_menu(name)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(self.entry, encoding="utf-8", newline="") as entry:
                    lines = entry.read().split("\n")
                keys = dict(line.split("=", 1) for line in lines if "=" in line)
                self.assertEqual(exec_arguments(keys["Exec"]), [os.path.join(folder, "quorvin-pendulator")],
                                 keys["Exec"])
                self.assertEqual(unescape_string(keys["Path"]), folder)
                self.assertEqual(keys["Icon"], "quorvin-pendulator")
                self.assertEqual(keys["Name"], "Quorvin Pendulator", "the other keys stay as shipped")
                valid = subprocess.run(["desktop-file-validate", self.entry], capture_output=True, text=True,
                                       timeout=30)
                self.assertEqual(valid.returncode, 0, valid.stdout + valid.stderr)
                self.assertNotIn("error", (valid.stdout + valid.stderr).lower())

    def test_folder_with_a_control_character_or_not_utf8_is_refused_and_no_entry_written(self):
        for name, words in self.REFUSED:
            with self.subTest(folder=name):
                folder, done = self.add_to_menu(name)
                self.assertNotEqual(done.returncode, 0, done.stdout)
                self.assertIn(words, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, "one line, the path's line break shown as ?")
                self.assertFalse(os.path.exists(self.entry))
