"""Moves shared by the play-through scenarios: prepared saves, walking, the pause menu, dialogue.

Every scenario starts the real game on a private copy of the built game folder,
with key auto-repeat off so that a held key is one press and a steady hold.
Waits poll the screen or the save files; nothing assumes how fast the game runs.
Screenshots go to $QP_E2E_SHOTS/<test id>/ when that variable is set (kept for
looking at), else into the temporary game folder; a failed scenario's last ones are
kept in e2e-failures/<test id>/ beside the game folder.
"""
import collections
import os
import shutil
import subprocess
import sys
import time
import unittest

from rig import GameFolder, GameSession, colour_distance, differing_rgb_pixels, load_picture, wait_until

GAME = os.environ.get("QP_GAME_DIR", "")

# Screen regions in the 800 x 600 window (x, y, width, height).
WHOLE = (0, 0, 800, 600)
PAUSE_BOARD = (260, 150, 280, 300)     # the small board around the pause buttons
PAUSE_BUTTONS = (300, 200, 200, 200)    # the three buttons on it
OUTSIDE_BOARD = ((0, 0, 800, 140), (0, 460, 800, 140), (0, 140, 250, 320), (550, 140, 250, 320))
POPUP = (500, 0, 300, 140)              # where the save pop-up slides in
SPEECH_BOX = (0, 420, 800, 180)         # inside the dialogue box at the bottom
THUMBNAIL = (400, 65, 320, 240)         # the save screen's preview
CUT_SCENE_TEXT = (0, 0, 800, 450)       # cut-scene portrait and texts
CUT_SCENE_ENTRY = (0, 450, 800, 150)    # cut-scene choices and the typed answer
MENU_PENDULUM = (20, 50, 205, 410)      # where the main menu's pendulum swings, from (126, 62) down to y 448
# Anna and Milo as the classroom is seen with the player at (500, 600): they breathe, blink and
# look round whenever the room runs.
CLASSROOM_PEOPLE = ((370, 0, 96, 72), (120, 224, 80, 80))


def save_button(index):
    """The caption area of save button index (0..4) of the save screen."""
    return (70, 60 + 100 * index + 15, 240, 55)


def start_numbers(x=500, y=600, rot=0, **more):
    numbers = {"current_player_x": x, "current_player_y": y, "current_player_rot": rot}
    numbers.update(more)
    return numbers


def solid_picture(path, colour):
    subprocess.run(["convert", "-size", "800x600", "xc:" + colour, path], check=True)


def differing(path_a, path_b, region=WHOLE):
    return GameSession.differing_pixels_in(path_a, path_b, *region)


def intersection(region_a, region_b):
    xa, ya, wa, ha = region_a
    xb, yb, wb, hb = region_b
    left, top = max(xa, xb), max(ya, yb)
    right, bottom = min(xa + wa, xb + wb), min(ya + ha, yb + hb)
    return (left, top, right - left, bottom - top) if right > left and bottom > top else None


def differing_apart_from(path_a, path_b, region, moving):
    """Differing pixels of a region, leaving out the rectangles (apart from each other) of what moves
    by itself there: the people's idle, the menu's pendulum."""
    count = differing(path_a, path_b, region)
    for box in moving:
        part = intersection(region, box)
        if part:
            count -= differing(path_a, path_b, part)
    return count


# The dialogue's waiting hints (the page marker, the arrows beside fresh choices) bob by one dot,
# two pixels in an 800 x 600 window, toward where they point and back. They are drawn in plain
# squares of the text's colour: black in the speech box, light grey in a cut-scene.
HINT_BOB = 2
HINT_COLOURS = (bytes((0, 0, 0)), bytes((200, 200, 200)))
_BOB_SHIFTS = ((0, HINT_BOB), (0, -HINT_BOB), (HINT_BOB, 0), (-HINT_BOB, 0))


def changed_beyond_hints(path_a, path_b, region=WHOLE, enough=1):
    """Differing pixels of a region that the bob of a waiting hint does not explain, counted up to
    `enough` (0: the two shots show the same, give or take where the hints stand in their bob).

    A differing pixel is explained when it shows a hint's colour in one shot and the other shot
    shows that colour one bob further on: a hint that moved, over whatever the box's parchment
    shows behind it (a hint's colour that is the region's background explains nothing). A letter typed, a blinking cursor or a new page have pixels that no such
    move explains."""
    a, b = load_picture(path_a), load_picture(path_b)
    if (a.width, a.height) != (b.width, b.height):
        raise AssertionError("pictures of different sizes: %s and %s" % (path_a, path_b))
    x0, y0, w, h = a.clip(*region)
    # A colour that fills the region's background (a cut-scene's black) is no hint there.
    background = background_colour(a, region)
    hints = [colour for colour in HINT_COLOURS if colour != background]

    def pixel(picture, x, y):
        if 0 <= x < picture.width and 0 <= y < picture.height:
            return picture.span(y, x, 1)
        return None

    def moved(pa, pb, x, y):
        for dx, dy in _BOB_SHIFTS:
            if pa in hints and pixel(b, x + dx, y + dy) == pa:
                return True
            if pb in hints and pixel(a, x - dx, y - dy) == pb:
                return True
        return False

    count = 0
    for y in range(y0, y0 + h):
        row_a, row_b = a.span(y, x0, w), b.span(y, x0, w)
        if row_a == row_b:
            continue
        for i in range(0, 3 * w, 3):
            pa, pb = row_a[i:i + 3], row_b[i:i + 3]
            if pa != pb and not moved(pa, pb, x0 + i // 3, y):
                count += 1
                if count >= enough:
                    return count
    return count


def background_colour(picture, region):
    """The colour most of a region shows (sampled every fifth pixel each way)."""
    x0, y0, w, h = picture.clip(*region)
    sample = collections.Counter(picture.span(y, x0 + i, 1) for y in range(y0, y0 + h, 5) for i in range(0, w, 5))
    return sample.most_common(1)[0][0] if sample else None


def shows_page_marker(path, region=WHOLE):
    """Whether the region shows the page marker, the small arrowhead pointing down that stands after a
    complete text (Z goes on): rows of 5, 3 and 1 dots of a hint's colour, each dot two pixels."""
    picture = load_picture(path)
    x0, y0, w, h = picture.clip(*region)
    background = background_colour(picture, region)
    for colour in HINT_COLOURS:
        if colour == background:
            continue
        needle = colour * 10
        for y in range(y0, y0 + h - 5):
            row = picture.span(y, x0, w)
            at = row.find(needle)
            while at >= 0:
                if at % 3 == 0:
                    x = x0 + at // 3
                    shape = [(y + 1, x, 10), (y + 2, x + 2, 6), (y + 3, x + 2, 6), (y + 4, x + 4, 2), (y + 5, x + 4, 2)]
                    alone = [(y, x - 1), (y, x + 10), (y + 2, x), (y + 2, x + 8), (y + 4, x + 2), (y + 6, x + 4)]
                    if all(picture.span(r, c, n) == colour * n for r, c, n in shape) and \
                            all(picture.span(r, c, 1) != colour for r, c in alone):
                        return True
                at = row.find(needle, at + 1)
    return False


def region_pixels(region):
    return region[2] * region[3]


def regions_alike(path, region_a, region_b):
    """Differing pixels between two equally sized rectangles of one picture (0: they look alike)."""
    picture = load_picture(path)
    (xa, ya, w, h), (xb, yb) = region_a[:4], region_b[:2]
    return differing_rgb_pixels(b"".join(picture.span(ya + row, xa, w) for row in range(h)),
                                b"".join(picture.span(yb + row, xb, w) for row in range(h)))


class PlayScenario(unittest.TestCase):
    """A game folder that a test prepares, then the running game on it."""

    def setUp(self):
        self.folder = GameFolder(GAME)
        self.game = None
        self.shot_count = 0
        root = os.environ.get("QP_E2E_SHOTS")
        self.shots_dir = os.path.join(root, self.id()) if root else self.folder.path("screenshots")
        shutil.rmtree(self.shots_dir, ignore_errors=True)  # no pictures left from an earlier run

    def tearDown(self):
        try:
            if self.game:
                self.game.close()
        finally:
            self.keep_last_shots_of_a_failure()
            self.folder.remove()

    def keep_last_shots_of_a_failure(self, count=16):
        """A failed scenario's last screenshots are kept beside the game folder (e2e-failures/),
        so that what the game showed can be looked at after the run."""
        result = getattr(getattr(self, "_outcome", None), "result", None)
        if result is None or not any(test is self for test, _ in result.failures + result.errors):
            return
        try:
            shots = sorted((name for name in os.listdir(self.shots_dir) if name.endswith(".png")),
                           key=lambda name: (len(name.split("-", 1)[0]), name))   # 999 before 1000
        except OSError:
            return
        kept = os.path.join(os.path.dirname(os.path.abspath(GAME)), "e2e-failures", self.id())
        shutil.rmtree(kept, ignore_errors=True)
        os.makedirs(kept, exist_ok=True)
        for name in shots[-count:]:
            shutil.copy(os.path.join(self.shots_dir, name), kept)
        print("\n%s: its last %d screenshots are kept in %s" % (self.id(), min(count, len(shots)), kept),
              file=sys.stderr)

    # --- starting -----------------------------------------------------------
    def add_save(self, name, room="quorvin_classroom", numbers=None, texts=None, thumbnail=None, **kwargs):
        text_vars = {"save_name": name, "current_room": room}
        text_vars.update(texts or {})
        self.folder.add_save(name, text_vars, numbers if numbers is not None else start_numbers(), **kwargs)
        if thumbnail:
            solid_picture(self.folder.path("Files/saves/%s/thumbnail.png" % name), thumbnail)

    def launch(self, sound_file=None, environment=None, mixer=None, key_repeat=False):
        """Starts the game and waits for the main menu to be drawn; returns its screenshot.

        A game this scenario started before is closed first (its program and its display).
        With sound_file, everything the game plays is recorded there (tests/e2e/sound.py reads it),
        mixed with the OpenAL Soft settings in mixer; environment: variables set for the program;
        key_repeat: a held key auto-repeats, as on a player's desktop (off by default: a held key
        is one press)."""
        if self.game:
            previous, self.game = self.game, None
            previous.close()
        self.game = GameSession(GAME, folder=self.folder, shots_dir=self.shots_dir, key_repeat=key_repeat,
                                sound_file=sound_file, environment=environment, mixer=mixer)
        return wait_until(lambda: self._drawn(self.shot("menu")), timeout=30, interval=0.2,
                          what="the main menu")

    def _drawn(self, path):
        return path if sum(GameSession.mean_colour(path, 0, 0, 800, 600)) > 60 else None

    def shot(self, label):
        self.shot_count += 1
        return self.game.screenshot("%03d-%s" % (self.shot_count, label))

    def wait_steady(self, label, unlike=None, region=WHOLE, timeout=30):
        """Screenshots until two in a row are alike (and unlike the reference, if given)."""
        previous = [self.shot(label)]

        def steady():
            current = self.shot(label)
            same = differing(previous[0], current) == 0
            previous[0] = current
            if not same:
                return None
            if unlike is not None and differing(unlike, current, region) == 0:
                return None
            return current
        return wait_until(steady, timeout=timeout, interval=0.1, what="a steady screen (%s)" % label)

    def wait_change(self, reference, label, region=WHOLE, minimum=1, timeout=30):
        """Screenshots until one differs from the reference in the region; returns it."""
        def changed():
            current = self.shot(label)
            return current if differing(reference, current, region) >= minimum else None
        return wait_until(changed, timeout=timeout, interval=0.1, what="a change of the screen (%s)" % label)

    def continue_to_play(self, index=0):
        """From the main menu (Continue selected): the save screen, save index, Play; waits for the world."""
        menu = self.shot("menu-before-continue")
        self.game.tap("Return")
        save_screen = self.wait_steady("save-screen", unlike=menu)
        self.game.tap(*(["Down"] * index))
        self.game.tap("Return", "Return")
        return self.wait_steady("world", unlike=save_screen, region=THUMBNAIL)

    # --- walking ------------------------------------------------------------
    def walk_until_blocked(self, key, label, burst=0.35, timeout=60):
        """Holds a walking key in short bursts until two bursts in a row leave the screen unchanged."""
        previous = self.shot(label)
        still = 0
        moved = False
        deadline = time.monotonic() + timeout
        while still < 2:
            if time.monotonic() > deadline:
                raise AssertionError("the player never stopped walking (%s)" % key)
            self.game.hold(key, burst)
            current = self.shot(label)
            if differing(previous, current) == 0:
                still += 1
            else:
                still, moved = 0, True
            previous = current
        return previous, moved

    def walk_until_room_changes(self, key, room, label, burst=0.5, timeout=60):
        """Holds a walking key in bursts until most of the screen differs from the room's picture."""
        def elsewhere():
            self.game.hold(key, burst)
            current = self.shot(label)
            return current if differing(room, current) > region_pixels(WHOLE) // 2 else None
        wait_until(elsewhere, timeout=timeout, interval=0, what="another room after walking %s" % key)
        return self.wait_steady(label + "-arrived")

    # --- saving ---------------------------------------------------------------
    def save_stamp(self, name):
        """What changes whenever a save folder is written anew (it is swapped in whole)."""
        try:
            folder = os.stat(self.folder.path("Files/saves", name))
            meta = os.stat(self.folder.path("Files/saves", name, "meta.data"))
            return (folder.st_ino, folder.st_mtime_ns, meta.st_mtime_ns)
        except FileNotFoundError:
            return None

    def wait_saved(self, name, before, timeout=30):
        def written():
            stamp = self.save_stamp(name)
            if stamp is None or stamp == before:
                return None
            try:
                return (self.folder.read_vars(name, "text.data"), self.folder.read_vars(name, "number.data"))
            except FileNotFoundError:
                return None  # caught between the two renames of a folder swap
        return wait_until(written, timeout=timeout, interval=0.1, what="the save %s to be written" % name)

    def pause(self, label="pause"):
        """Escape in play; waits for the board. Returns (world before, paused screen)."""
        world = self.shot(label + "-world")
        self.game.tap("Escape")
        self.wait_change(world, label, region=PAUSE_BUTTONS, minimum=region_pixels(PAUSE_BUTTONS) // 4)
        return world, self.wait_steady(label, unlike=world, region=PAUSE_BUTTONS)

    def save_from_pause(self, name):
        """With a fresh pause menu (Resume selected): Save; waits for the files. Returns (texts, numbers)."""
        before = self.save_stamp(name)
        self.game.tap("Down", "Return")
        return self.wait_saved(name, before)

    def resume(self, paused):
        self.game.tap("Escape")
        return self.wait_change(paused, "resumed", region=PAUSE_BUTTONS, minimum=region_pixels(PAUSE_BUTTONS) // 4)

    def save_game(self, name):
        """Pause, save, resume, and wait for the pop-up to go; returns (texts, numbers) as written."""
        before, paused = self.pause()
        written = self.save_from_pause(name)
        self.resume(paused)
        wait_until(lambda: differing(before, self.shot("popup-gone"), POPUP) == 0, timeout=30, interval=0.1,
                   what="the save pop-up to slide out")
        return written

    # --- dialogue ---------------------------------------------------------------
    def reach_name_entry(self, label="cut-scene"):
        """From the main menu of a game without saves: New Game, then the opening cut-scene played
        on to its name prompt, cleared of any x or z the bursts that found it typed there."""
        self.game.tap("Return")  # "New Game" is selected when there is no save
        self.advance_dialogue_until(self.at_name_entry, label=label)
        self.game.tap(*(["BackSpace"] * 6), pause=0.05)

    def new_game_saved(self, name, saves, timeout=30):
        """From the main menu of a game without saves: a New Game named `name`, until its save is
        listed in the folder `saves` (as this machine sees it) with the name in its texts."""
        self.reach_name_entry()
        self.game.type_text(name)
        self.game.tap("Return")

        def saved():
            try:
                with open(os.path.join(saves, "saves.txt")) as listing:
                    listed = listing.read().split()
            except FileNotFoundError:
                return False
            return name in listed and os.path.isfile(os.path.join(saves, name, "text.data"))
        wait_until(saved, timeout=timeout, what="the save in " + saves)
        with open(os.path.join(saves, name, "text.data")) as texts:
            self.assertIn("save_name=" + name, texts.read())

    def at_name_entry(self, previous, current):
        """The prompt stands still while the answer line below it changes, even with no key held:
        the cursor blinks (choices being revealed change that line too, but not by themselves)."""
        if differing(previous, current, CUT_SCENE_TEXT) != 0 or differing(previous, current, CUT_SCENE_ENTRY) == 0:
            return False
        try:
            self.wait_change(current, "cursor", region=CUT_SCENE_ENTRY, timeout=5)
            return True
        except AssertionError:
            return False

    def settled(self, current, label, region=WHOLE, window=0.4, longest=3.0):
        """The screen once the game has caught up with the keys just let go: shots `window` apart
        until two agree within the region (the waiting hints may bob), or `longest` has passed.
        On a busy machine a frame can come late: the Z
        just let go may still close the dialogue after a screenshot showed its last page, and a Z
        pressed again then would be a new press in the room, which opens the dialogue once more.
        X stays held meanwhile for faster letters: one press, begun before any prompt could
        appear, so it types nothing into one."""
        deadline = time.monotonic() + longest
        self.game.key_down("x")
        try:
            while time.monotonic() < deadline:
                time.sleep(window)
                later = self.shot(label + "-settled")
                if changed_beyond_hints(current, later, region) == 0:
                    return later
                current = later
            return current
        finally:
            self.game.key_up("x")

    def advance_dialogue_until(self, done, choose_key="d", label="dialogue", burst=0.3, timeout=120):
        """Plays a dialogue on until done(previous screenshot, current screenshot) is true.

        Holds X (faster letters) with Z (next text) in short bursts. A burst that changes
        nothing on the screen but where the waiting hints stand in their bob means a choice is waiting: choose_key is held (D picks the
        last choice, A the first), then Z confirms it.
        """
        previous = self.shot(label)
        deadline = time.monotonic() + timeout
        while True:
            if time.monotonic() > deadline:
                raise AssertionError("the dialogue did not reach its goal (%s)" % label)
            self.game.hold_keys(["x", "z"], burst)
            current = self.settled(self.shot(label), label)
            if done(previous, current):
                return current
            if changed_beyond_hints(previous, current) == 0:
                self.game.hold(choose_key, 0.3)
                self.game.hold("z", 0.2)
                current = self.shot(label + "-chosen")
                if done(previous, current):
                    return current
            previous = current


def looks_alike(colour_a, colour_b, tolerance=30):
    return colour_distance(colour_a, colour_b) <= tolerance
