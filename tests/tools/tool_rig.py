"""Shared helpers for the tests of the content tools (tools/<name>/).

The tools are programs of the build folder named by the environment variable
QP_BUILD_DIR (for example build/release). Fixtures live in tests/tools/fixtures:
`clean/` is a small, fault-free Files tree; every other folder there is one case,
holding only the files that differ from `clean/` (laid over it), and optionally
`delete.txt` (paths to remove) and `pictures.txt` (pictures to draw). The
fixtures hold pictures only where their pixels matter: `materialize` draws every
other picture a fixture needs (the room pictures from their grid size, and the
ones listed in pictures.txt).
"""
import atexit
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
REPOSITORY = os.path.dirname(os.path.dirname(HERE))


def build_dir():
    folder = os.environ.get("QP_BUILD_DIR")
    if not folder:
        raise RuntimeError("set QP_BUILD_DIR to the build folder that holds the tools (e.g. build/release)")
    return os.path.abspath(folder)


def tool(name):
    return os.path.join(build_dir(), name)


def game_files():
    """The built game's Files folder: the shipped content with its pictures."""
    return os.path.join(build_dir(), "game", "Files")


_virtual_display = {}


def _display_environment():
    """The environment for a tool that needs a display: this one when it has a
    display, else one with a virtual display (Xvfb), started once and stopped
    when the tests end."""
    if os.environ.get("DISPLAY"):
        return None
    if "env" not in _virtual_display:
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        number = server.stdout.readline().decode().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        atexit.register(server.terminate)
        _virtual_display["env"] = dict(os.environ, DISPLAY=":" + number)
    return _virtual_display["env"]


def without_display():
    """This environment with no display named: a tool run in it that asks for a
    graphics context aborts, even where the tests run under xvfb-run."""
    return {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run_tool(args, cwd=None, display=False, env=None):
    """Runs a tool and gives (exit code, standard output, standard error).

    Tools that load or draw pictures need a display: without one they get a
    virtual one. `env`, when given, is the whole environment of the tool."""
    environment = env if env is not None else (_display_environment() if display else None)
    done = subprocess.run(list(args), cwd=cwd, env=environment, capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


# The fixtures' pictures are of one colour each, both from the game's palette
# (tools/palette/palette.hpp: Wood and WoodDark), so the content checker finds
# nothing to say about their colours.
PICTURE_COLOUR = (128, 80, 52, 255)
ROOM_COLOUR = (84, 52, 40, 255)


def png_bytes(width, height, rgba=PICTURE_COLOUR):
    """A PNG of one colour, written by hand so the tests need no image library."""
    row = b"\x00" + bytes(rgba) * width
    raw = row * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    return struct.unpack(">II", head[16:24])


def room_grid_size(format_path):
    """(width, height) in cells from the first two numbers of a room file, or None."""
    with open(format_path) as room:
        numbers = room.read().split()[:2]
    try:
        height, width = int(numbers[0]), int(numbers[1])
    except (ValueError, IndexError):
        return None
    return (width, height) if width > 0 and height > 0 else None


def _listed(path):
    if not os.path.exists(path):
        return []
    with open(path) as listing:
        return [line.strip() for line in listing if line.strip()]


def materialize(case, into):
    """Lays fixture `case` over the clean fixture in folder `into` and draws its
    pictures; gives the path of the resulting Files folder."""
    shutil.copytree(os.path.join(FIXTURES, "clean", "Files"), os.path.join(into, "Files"))
    pictures = _listed(os.path.join(FIXTURES, "clean", "pictures.txt"))
    if case != "clean":
        case_dir = os.path.join(FIXTURES, case)
        if os.path.isdir(os.path.join(case_dir, "Files")):
            shutil.copytree(os.path.join(case_dir, "Files"), os.path.join(into, "Files"), dirs_exist_ok=True)
        pictures += _listed(os.path.join(case_dir, "pictures.txt"))
        deleted = _listed(os.path.join(case_dir, "delete.txt"))
    else:
        deleted = []
    for picture in pictures:
        if picture in deleted:
            continue
        path = os.path.join(into, picture)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(png_bytes(16, 16))
    rooms = os.path.join(into, "Files", "rooms")
    for room in sorted(os.listdir(rooms)):
        format_path = os.path.join(rooms, room, "format.txt")
        picture = "Files/rooms/%s/image.png" % room
        if os.path.exists(format_path) and picture not in deleted:
            size = room_grid_size(format_path) or (1, 1)
            with open(os.path.join(into, picture), "wb") as out:
                out.write(png_bytes(size[0] * 16, size[1] * 16, ROOM_COLOUR))
    for path in deleted:
        full = os.path.join(into, path)
        if os.path.isdir(full):
            shutil.rmtree(full)
        elif os.path.exists(full):
            os.remove(full)
    return os.path.join(into, "Files")


class FixtureFolder:
    """A temporary folder holding one materialized fixture: `with FixtureFolder("clean") as files:`."""

    def __init__(self, case):
        self.case = case
        self.folder = None

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="qp-tools-")
        return materialize(self.case, self.folder)

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)
        return False


def png_pixels(path):
    """(width, height, rows) of an 8-bit RGBA PNG, rows as lists of (r, g, b, a)."""
    with open(path, "rb") as picture:
        data = picture.read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "only 8-bit RGBA pictures are read here"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            up_left = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                choices = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
                predictor = (left, up, up_left)[choices.index(min(choices))]
                line[x] = (line[x] + predictor) & 0xFF
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        previous = line
    return width, height, rows
