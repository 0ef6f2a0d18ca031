"""End-to-end rig: runs the real game under a virtual display and plays it with keys.

A GameSession copies the built game folder to a temporary place (so saves start
empty unless a test prepares some), starts the program under its own Xvfb
display with a pipe on its standard input, focuses its window and offers taps,
holds, typed text, screenshots, pixel checks and waits with timeouts.
"""
import ctypes
import os
import shutil
import subprocess
import tempfile
import threading
import time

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


class VirtualDisplay:
    """An Xvfb server on a free display number."""

    def __init__(self, width=1920, height=1200):
        self.number = self._free_number()
        self.name = ":%d" % self.number
        self.process = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self._ready, timeout=20, what="the virtual display " + self.name)

    @staticmethod
    def _free_number():
        for n in range(90, 400):
            if not os.path.exists("/tmp/.X%d-lock" % n) and not os.path.exists("/tmp/.X11-unix/X%d" % n):
                return n
        raise RuntimeError("no free X display number")

    def _ready(self):
        if self.process.poll() is not None:
            raise RuntimeError("Xvfb ended early")
        return subprocess.call(["xdpyinfo", "-display", self.name],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("XAUTHORITY", None)
        return env

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()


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

    def __init__(self, built_game_dir, folder=None, shots_dir=None):
        self.folder = folder or GameFolder(built_game_dir)
        self.display = VirtualDisplay()
        self.shots_dir = shots_dir or self.folder.path("screenshots")
        os.makedirs(self.shots_dir, exist_ok=True)
        self.stdout_lines = []
        self.stderr_text = []
        self.process = subprocess.Popen(
            [self.folder.path(PROGRAM)], cwd=self.folder.root, env=self.display.env(),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._stdout = []
        threading.Thread(target=self._pump, args=(self.process.stdout, self._stdout), daemon=True).start()
        threading.Thread(target=self._pump, args=(self.process.stderr, self.stderr_text), daemon=True).start()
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
            raise AssertionError("the game ended before its window appeared:\n" + self.stderr())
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

    def type_text(self, text):
        self._xdotool("type", "--delay", 80, text)
        time.sleep(0.2)

    def console(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def wait_stdout(self, text, timeout=20):
        return wait_until(lambda: text in self.stdout(), timeout=timeout, what="%r on standard output" % text)

    # --- screen ------------------------------------------------------------
    def screenshot(self, name):
        path = os.path.join(self.shots_dir, name + ".png")
        subprocess.run(["import", "-window", str(self.window), path], env=self.display.env(), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    @staticmethod
    def mean_colour(path, x, y, w, h):
        """Average colour of a rectangle of a screenshot, as an (r, g, b) tuple of 0..255."""
        out = subprocess.run(
            ["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-scale", "1x1!",
             "-format", "%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]", "info:"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=True).stdout
        return tuple(int(v) for v in out.strip().split(","))

    @staticmethod
    def image_size(path):
        out = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE, text=True,
                             check=True).stdout
        w, h = out.split()
        return int(w), int(h)

    @staticmethod
    def differing_pixels(path_a, path_b):
        result = subprocess.run(["compare", "-metric", "AE", path_a, path_b, "null:"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return int(float(result.stderr.split()[0]))

    def wait_screen_change(self, reference, name, timeout=15):
        """Takes screenshots until one differs from the reference picture; returns its path."""
        def changed():
            shot = self.screenshot(name)
            return shot if self.differing_pixels(reference, shot) > 0 else None
        return wait_until(changed, timeout=timeout, interval=0.2, what="the screen to change")

    def close(self):
        if self.running():
            self.process.kill()
            self.process.wait(timeout=10)
        self.display.close()


def colour_distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))
