"""End-to-end rig: runs the real game under a virtual display and plays it with keys.

A GameSession copies the built game folder to a temporary place (so saves start
empty unless a test prepares some), starts the program under its own Xvfb
display with a pipe on its standard input, focuses its window and offers taps,
holds, typed text, screenshots, pixel checks and waits with timeouts.

Screenshots are read straight from the X server and compared in this process
(pictures are cached by path while their file is unchanged); ImageMagick only
reads picture files that the rig did not write itself, such as a save's thumbnail.
"""
import collections
import ctypes
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import zlib

TITLE = "Quorvin Pendulator v0.2"
PROGRAM = "quorvin-pendulator"


def wait_until(predicate, timeout=20.0, interval=0.05, what="condition"):
    """Polls predicate until it returns a true value; raises AssertionError after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


class Picture:
    """An RGB picture in memory: 3 bytes per pixel, row by row from the top."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def span(self, row, x, w):
        start = (row * self.width + x) * 3
        return self.rgb[start:start + 3 * w]

    def clip(self, x, y, w, h):
        x0, y0 = max(0, x), max(0, y)
        return x0, y0, max(0, min(self.width, x + w) - x0), max(0, min(self.height, y + h) - y0)

    def png_bytes(self):
        rows = b"".join(b"\x00" + self.span(y, 0, self.width) for y in range(self.height))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 1))
                + chunk(b"IEND", b""))


_pictures = collections.OrderedDict()  # real path -> (mtime, size, Picture), the latest pictures used
_PICTURES_KEPT = 40


def _file_key(path):
    info = os.stat(path)
    return info.st_mtime_ns, info.st_size


def _remember(real_path, picture):
    _pictures[real_path] = _file_key(real_path) + (picture,)
    _pictures.move_to_end(real_path)
    while len(_pictures) > _PICTURES_KEPT:
        _pictures.popitem(last=False)


def save_picture(picture, path):
    with open(path, "wb") as f:
        f.write(picture.png_bytes())
    _remember(os.path.realpath(path), picture)
    return path


def load_picture(path):
    """The pixels of a picture file (any format ImageMagick reads), cached while the file is unchanged."""
    real = os.path.realpath(path)
    key = _file_key(real)
    cached = _pictures.get(real)
    if cached and cached[:2] == key:
        _pictures.move_to_end(real)
        return cached[2]
    data = subprocess.run(["convert", real, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=True).stdout
    fields, position = [], 0
    while len(fields) < 4:  # "P6", width, height, maximum, each followed by one blank
        end = position
        while data[end:end + 1] not in (b" ", b"\n", b"\t", b"\r"):
            end += 1
        fields.append(data[position:end])
        position = end + 1
    width, height = int(fields[1]), int(fields[2])
    picture = Picture(width, height, data[position:position + width * height * 3])
    _remember(real, picture)
    return picture


_NONZERO = bytes([0]) + bytes([1]) * 255   # bytes.translate table: 0 stays 0, any other byte becomes 1


def differing_rgb_pixels(a, b):
    """Pixels (three bytes each) that differ at all between two RGB byte strings of one length.

    Counted with whole-string operations, so no Python code runs per pixel: the XOR of the two
    strings (as integers) is zero exactly where they agree; each byte then becomes 0 or 1, and a
    pixel differs when any of its three bytes does (the OR of the three strided byte strings)."""
    if a == b:
        return 0
    size = len(a)
    flags = (int.from_bytes(a, "little") ^ int.from_bytes(b, "little")).to_bytes(size, "little").translate(_NONZERO)
    pixels = (int.from_bytes(flags[0::3], "little") | int.from_bytes(flags[1::3], "little")
              | int.from_bytes(flags[2::3], "little"))
    return pixels.to_bytes(size // 3, "little").count(1)


def rectangle_rgb(picture, x, y, w, h):
    """The bytes of a rectangle that lies inside the picture, row after row."""
    if x == 0 and w == picture.width:
        return picture.rgb[y * w * 3:(y + h) * w * 3]
    return b"".join(picture.span(row, x, w) for row in range(y, y + h))


def count_differing_pixels(picture_a, picture_b, x, y, w, h):
    """Pixels of the rectangle whose colours differ at all between two pictures of one size."""
    x, y, w, h = picture_a.clip(x, y, w, h)
    return differing_rgb_pixels(rectangle_rgb(picture_a, x, y, w, h), rectangle_rgb(picture_b, x, y, w, h))


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)


_x11 = []


def _xlib():
    """libX11 with the few calls the rig makes, and an error handler that never ends the process."""
    if _x11:
        return _x11[0]
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
        [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XAutoRepeatOn.argtypes = x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler(_X_ERROR_HANDLER)
    _x11.append(x11)
    return x11


class WindowCapture:
    """Reads a window's pixels straight from the X server (no helper program per picture)."""

    def __init__(self, display_name):
        self.x11 = _xlib()
        self.display = self.x11.XOpenDisplay(display_name.encode())

    def grab(self, window):
        """The window's picture, or None when the server would not give it in the usual 32-bit layout."""
        if not self.display:
            return None
        x11 = self.x11
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not x11.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
            return None
        image = x11.XGetImage(self.display, window, 0, 0, w.value, h.value, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.byte_order != 0 or info.red_mask != 0xFF0000:
                return None
            width, height, stride = info.width, info.height, info.bytes_per_line
            raw = ctypes.string_at(info.data, stride * height)
            if stride != width * 4:
                raw = b"".join(raw[r * stride:r * stride + width * 4] for r in range(height))
            rgb = bytearray(width * height * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
            return Picture(width, height, rgb)
        finally:
            x11.XDestroyImage(image)

    def focus_nothing(self):
        """Takes the keyboard focus from every window, as switching to another program does."""
        self.x11.XSetInputFocus(self.display, 0, 0, 0)  # None, RevertToNone, CurrentTime
        self.x11.XSync(self.display, 0)

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


class VirtualDisplay:
    """An Xvfb server on a free display number."""

    def __init__(self, width=1920, height=1200):
        # Xvfb picks a free display number itself and tells it through a pipe, so two
        # rigs started at the same moment never race for one number. Without -noreset
        # the server resets whenever its last client leaves (the readiness probe, for
        # one): connections fail for a moment and keyboard settings are forgotten.
        read_end, write_end = os.pipe()
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=self.log, pass_fds=(write_end,))
        os.close(write_end)
        try:
            self.number = self._read_number(read_end)
            self.name = ":%d" % self.number
            wait_until(self._ready, timeout=20, what="the virtual display " + self.name)
        except BaseException:
            self.close()   # no server outlives a failed start
            raise

    def _read_number(self, read_end):
        text = b""
        deadline = time.monotonic() + 20
        try:
            while not text.endswith(b"\n") and time.monotonic() < deadline:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                text += chunk
        finally:
            os.close(read_end)
        if not text.strip().isdigit():
            raise RuntimeError("Xvfb did not report a display number")
        return int(text.strip())

    def _ready(self):
        if self.process.poll() is not None:
            raise RuntimeError("Xvfb ended early")
        return subprocess.call(["xdpyinfo", "-display", self.name],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0

    def set_key_repeat(self, on):
        """Turns the server's key auto-repeat on or off (off: a held key sends one press)."""
        x11 = _xlib()
        display = wait_until(lambda: x11.XOpenDisplay(self.name.encode()), timeout=10, interval=0.2,
                             what="a connection to the display " + self.name)
        (x11.XAutoRepeatOn if on else x11.XAutoRepeatOff)(display)
        x11.XSync(display, 0)
        x11.XCloseDisplay(display)

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("XAUTHORITY", None)
        return env

    def log_text(self):
        """What the X server wrote on its error output so far."""
        self.log.seek(0)
        return self.log.read().decode("latin-1")

    def close(self):
        """Stops the server (asked first, then killed) and waits for it; safe to call again."""
        try:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait(timeout=10)
        finally:
            self.log.close()


class GameFolder:
    """A private copy of the built game folder, with an empty Files/saves/."""

    def __init__(self, built_game_dir):
        self.root = tempfile.mkdtemp(prefix="qp-e2e-")
        shutil.copy2(os.path.join(built_game_dir, PROGRAM), self.root)
        shutil.copytree(os.path.join(built_game_dir, "Files"), os.path.join(self.root, "Files"),
                        ignore=shutil.ignore_patterns("saves"))
        os.makedirs(os.path.join(self.root, "Files", "saves"), exist_ok=True)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def write(self, relative, content):
        full = self.path(relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", newline="") as f:
            f.write(content)

    def read(self, relative):
        with open(self.path(relative), newline="") as f:
            return f.read()

    def exists(self, relative):
        return os.path.exists(self.path(relative))

    def add_save(self, name, text_vars, number_vars, date=(7, 3, 2024), play_seconds=0):
        """Writes a save folder and appends it to saves.txt, as the game writes them."""
        names = self.save_names()
        names.append(name)
        self.write("Files/saves/saves.txt", "%d\n%s" % (len(names), "".join(n + "\n" for n in names)))
        folder = "Files/saves/%s/" % name
        self.write(folder + "text.data", "".join("%s=%s\n" % kv for kv in sorted(text_vars.items())))
        self.write(folder + "number.data", "".join("%s=%d\n" % kv for kv in sorted(number_vars.items())))
        self.write(folder + "meta.data", "%d %d %d\n%d" % (date[0], date[1], date[2], play_seconds))

    def save_names(self):
        if not self.exists("Files/saves/saves.txt"):
            return []
        words = self.read("Files/saves/saves.txt").split()
        count = int(words[0]) if words else 0
        return words[1:1 + count]

    def read_vars(self, save, file_name):
        values = {}
        for line in self.read("Files/saves/%s/%s" % (save, file_name)).splitlines():
            if "=" in line:
                key, value = line.split("=", 1)
                values.setdefault(key, value)
        return values

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_close_request(display_name, window_id):
    """Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError("cannot open display " + display_name)
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window_id
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


class GameSession:
    """The real program running in a GameFolder under a VirtualDisplay."""

    def __init__(self, built_game_dir, folder=None, shots_dir=None, key_repeat=True, sound_file=None,
                 environment=None, mixer=None):
        """sound_file: OpenAL Soft writes everything the game plays to this WAV file.
        environment: variables set for the program on top of the rig's own.
        mixer: OpenAL Soft settings for that recording ({"frequency": 22050, "period_size": 8192})."""
        self.folder = folder or GameFolder(built_game_dir)
        self.sound_file = sound_file
        self.mixer = dict(mixer or {})
        self.environment = dict(environment or {})
        self.process = None
        self._pumps = []
        self._capture = None
        self.display = VirtualDisplay()
        try:
            self._start(key_repeat, shots_dir)
        except BaseException:
            self.close()  # no display or program outlives a failed start
            raise

    def _start(self, key_repeat, shots_dir):
        if not key_repeat:
            self.display.set_key_repeat(False)
        self.shots_dir = shots_dir or self.folder.path("screenshots")
        os.makedirs(self.shots_dir, exist_ok=True)
        self.stdout_lines = []
        self.stderr_text = []
        env = self.display.env()
        if self.sound_file:
            settings = "".join("%s=%s\n" % item for item in sorted(self.mixer.items()))
            self.folder.write("alsoft.conf",
                              "[general]\ndrivers=wave\n%s[wave]\nfile=%s\n" % (settings, self.sound_file))
            env["ALSOFT_CONF"] = self.folder.path("alsoft.conf")
        env.update(self.environment)
        # A process group of its own: close() ends the program and anything it started, together.
        self.process = subprocess.Popen(
            [self.folder.path(PROGRAM)], cwd=self.folder.root, env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        self._stdout = []
        self._pumps = [threading.Thread(target=self._pump, args=(self.process.stdout, self._stdout), daemon=True),
                       threading.Thread(target=self._pump, args=(self.process.stderr, self.stderr_text), daemon=True)]
        for pump in self._pumps:
            pump.start()
        self.window = None
        self.window = wait_until(self._find_window, timeout=30, what="the game window")
        # The window opens centred; at the top-left corner every resize stays on the screen.
        self._xdotool("windowmove", "--sync", self.window, 0, 0, check=False)
        self.focus()

    # --- process and window -------------------------------------------------
    @staticmethod
    def _pump(stream, sink):
        while True:
            chunk = stream.read1(4096) if hasattr(stream, "read1") else stream.read(1)
            if not chunk:
                return
            sink.append(chunk.decode("latin-1"))

    def stdout(self):
        return "".join(self._stdout)

    def stderr(self):
        return "".join(self.stderr_text)

    def _xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.display.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr))
        return result.stdout.strip()

    def _find_window(self):
        if self.process.poll() is not None:
            for pump in self._pumps:   # all it wrote, before it is told
                pump.join(timeout=5)
            raise AssertionError("the game ended (exit %s) before its window appeared on %s:\n%s\nX server:\n%s" % (
                self.process.returncode, self.display.name, self.stderr(), self.display.log_text()))
        ids = self._xdotool("search", "--name", TITLE, check=False).split()
        for window in ids:
            if self._xdotool("getwindowname", window, check=False) == TITLE:
                return int(window)
        return None

    def running(self):
        return self.process.poll() is None

    def focus(self):
        self._xdotool("windowfocus", "--sync", self.window, check=False)
        time.sleep(0.2)

    def resize(self, width, height):
        self._xdotool("windowsize", self.window, width, height)

    def request_close(self):
        send_close_request(self.display.name, self.window)

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end within %ss" % timeout)

    # --- keys --------------------------------------------------------------
    def tap(self, *keys, pause=0.15):
        """Short key presses, one after the other (menus react to key events)."""
        for key in keys:
            self._xdotool("key", "--delay", 60, key)
            time.sleep(pause)

    def hold(self, key, seconds):
        """Holds a key the game polls every frame (walking, dialogue)."""
        self._xdotool("keydown", key)
        time.sleep(seconds)
        self._xdotool("keyup", key)
        time.sleep(0.1)

    def hold_keys(self, keys, seconds):
        """Holds several polled keys together, pressed in the given order."""
        self._xdotool("keydown", *keys)
        time.sleep(seconds)
        self._xdotool("keyup", *reversed(keys))
        time.sleep(0.1)

    def press_for(self, key, seconds):
        """Holds a key for a set time in one xdotool call, so starting a program between the press
        and the release cannot stretch the hold (a player's tap lasts about 0.16 s)."""
        self._xdotool("keydown", key, "sleep", "%.3f" % seconds, "keyup", key)
        time.sleep(0.1)

    def key_down(self, *keys):
        """Presses keys and leaves them down (auto-repeat, if on, goes on until key_up)."""
        self._xdotool("keydown", *keys)

    def key_up(self, *keys):
        self._xdotool("keyup", *keys)

    def type_text(self, text):
        self._keep_in_keymap(text)
        self._xdotool("type", "--delay", 80, text)
        time.sleep(0.2)

    def _keep_in_keymap(self, text):
        """Gives every letter of `text` that the display's keymap lacks a key of its own, for the
        whole session. Otherwise xdotool lends it a spare key for the moment of the press and takes
        it back after its delay: a game that reads the press later, on a busy machine, finds the
        key bound to nothing, and the letter is lost on the way, not by the game."""
        mapped = getattr(self.display, "mapped_letters", set())
        missing = sorted({c for c in text if ord(c) > 127} - mapped)
        if not missing:
            return
        keymap = subprocess.run(["xmodmap", "-pke"], env=self.display.env(), check=True,
                                stdout=subprocess.PIPE, text=True).stdout.splitlines()
        free = [int(line.split()[1]) for line in keymap
                if line.startswith("keycode") and line.split("=", 1)[1].strip() == ""]
        if len(free) < len(missing):
            raise RuntimeError("the display's keymap has no free key for %r" % "".join(missing))
        expressions = []
        for letter, keycode in zip(missing, free):
            expressions += ["-e", "keycode %d = U%04X" % (keycode, ord(letter))]
        subprocess.run(["xmodmap"] + expressions, env=self.display.env(), check=True)
        self.display.mapped_letters = mapped | set(missing)

    def console(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def ask(self, line, timeout=30):
        """Sends a console line and returns its answer (the text after the next prompt)."""
        before = self.stdout().count("\n")
        self.console(line)
        wait_until(lambda: self.stdout().count("\n") > before, timeout=timeout,
                   what="the console's answer to %r" % line)
        return self.stdout().split("\n")[before].split("> ")[-1].strip()

    def wait_stdout(self, text, timeout=20):
        return wait_until(lambda: text in self.stdout(), timeout=timeout, what="%r on standard output" % text)

    # --- screen ------------------------------------------------------------
    def screenshot(self, name):
        path = os.path.join(self.shots_dir, name + ".png")
        if self._capture is None:
            self._capture = WindowCapture(self.display.name)
        picture = self._capture.grab(self.window)
        if picture is not None:
            return save_picture(picture, path)
        subprocess.run(["import", "-window", str(self.window), path], env=self.display.env(), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def focus_elsewhere(self):
        """The window loses the keyboard focus (focus() gives it back)."""
        if self._capture is None:
            self._capture = WindowCapture(self.display.name)
        self._capture.focus_nothing()

    @staticmethod
    def mean_colour(path, x, y, w, h):
        """Average colour of a rectangle of a screenshot, as an (r, g, b) tuple of 0..255."""
        picture = load_picture(path)
        x, y, w, h = picture.clip(x, y, w, h)
        sums = [0, 0, 0]
        for row in range(y, y + h):
            span = picture.span(row, x, w)
            for channel in range(3):
                sums[channel] += sum(span[channel::3])
        count = max(1, w * h)
        return tuple(int(total / count + 0.5) for total in sums)

    @staticmethod
    def image_size(path):
        picture = load_picture(path)
        return picture.width, picture.height

    @staticmethod
    def differing_pixels(path_a, path_b):
        a, b = load_picture(path_a), load_picture(path_b)
        if (a.width, a.height) != (b.width, b.height):
            raise AssertionError("pictures of different sizes: %s and %s" % (path_a, path_b))
        return count_differing_pixels(a, b, 0, 0, a.width, a.height)

    @staticmethod
    def differing_pixels_in(path_a, path_b, x, y, w, h):
        """Differing pixels inside one rectangle of two pictures of the same size."""
        a, b = load_picture(path_a), load_picture(path_b)
        if (a.width, a.height) != (b.width, b.height):
            raise AssertionError("pictures of different sizes: %s and %s" % (path_a, path_b))
        return count_differing_pixels(a, b, x, y, w, h)

    def wait_screen_change(self, reference, name, timeout=15):
        """Takes screenshots until one differs from the reference picture; returns its path."""
        def changed():
            shot = self.screenshot(name)
            return shot if self.differing_pixels(reference, shot) > 0 else None
        return wait_until(changed, timeout=timeout, interval=0.2, what="the screen to change")

    def close(self):
        """Kills the program's whole process group and stops its Xvfb, whatever fails on the way;
        safe to call again."""
        try:
            if self._capture is not None:
                self._capture.close()
                self._capture = None
        finally:
            try:
                self._end_program()
            finally:
                self.display.close()

    def _end_program(self):
        if self.process is None:
            return
        process = self.process
        # The whole group, while its leader is not reaped: until then no other process can have
        # its number. Once reaped (the test waited for the game to end), the number may already
        # belong to a game another shard just started as leader of its own group; whatever the
        # ended game left of its group is then found by the runner (run_e2e.py), by its tag.
        if process.returncode is None:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        try:
            process.wait(timeout=10)
        finally:
            # The pumps have read everything once the program is gone; then its pipes are closed.
            for pump in self._pumps:
                pump.join(timeout=10)
            for stream in (process.stdin, process.stdout, process.stderr):
                try:
                    stream.close()
                except OSError:
                    pass   # stdin may already be broken if the program ended first


def colour_distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))
