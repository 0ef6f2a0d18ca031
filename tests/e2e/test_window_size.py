"""A window narrowed to 600 pixels: the screens keep their 4:3 shape in black bands and every
button caption stays sharp and inside its button; back at 800 x 600 nothing has changed."""
from play import MENU_PENDULUM, PlayScenario, differing_apart_from, wait_until
from rig import GameSession, load_picture

NARROW = (600, 600)
# The design area of 800 x 600 shrinks by 0.75 into the middle of the narrow window.
SCALE = 0.75
TOP_BAND = 75
# Pixels around a shrunk caption that its letters may reach (less than the gap to the button's stripes).
MARGIN = 2
# The column of buttons on the menus and the save screen, in window pixels (either size).
BUTTONS = (60, 60, 520, 480)

# Caption areas (x, y, width, height) in the 800 x 600 design, with the caption's colour.
MENU_CAPTIONS = {"New Game": ((280, 300, 240, 50), (0, 0, 0)), "Quit": ((280, 412, 240, 50), (0, 0, 0))}


def save_caption(index):
    """The caption area of save button index, inside its caps."""
    return (90, 77 + 100 * index, 210, 48)


def narrowed(region):
    x, y, w, h = region
    return (int(300 + SCALE * (x - 400)), int(300 + SCALE * (y - 300)), int(SCALE * w + 1), int(SCALE * h + 1))


def ink(path, region, colour, tolerance=90):
    """The pixels of the caption's colour (fully inked, not a blend with the button) and their bounds.
    Rows inked across more than half the region are the button's own stripes and are left out."""
    picture = load_picture(path)
    x0, y0, w, h = picture.clip(*region)
    count, xs, ys = 0, [], []
    for y in range(y0, y0 + h):
        row = picture.span(y, x0, w)
        inked = [x0 + i for i in range(w)
                 if sum(abs(a - b) for a, b in zip(row[3 * i:3 * i + 3], colour)) <= tolerance]
        if len(inked) > w // 2:
            continue
        count += len(inked)
        xs += inked
        ys += [y] * len(inked)
    bounds = (min(xs), min(ys), max(xs), max(ys)) if xs else None
    return count, bounds


class NarrowWindow(PlayScenario):
    def resized(self, size, label):
        self.game.resize(*size)
        return wait_until(lambda: (lambda p: p if GameSession.image_size(p) == size else None)(self.shot(label)),
                          timeout=20, what="a window of %dx%d" % size)

    def settled(self, label, size, ready=lambda shot: True, moving=()):
        """A screenshot of the given size whose buttons stand still, apart from the rectangles of what
        moves by itself (the menu's pendulum swings beside them), once ready(screenshot) holds: the
        window may show its old picture for a while after a resize."""
        previous = [None]

        def steady():
            current = self.shot(label)
            if GameSession.image_size(current) != size or not ready(current):
                previous[0] = None
                return None
            still = previous[0] is not None and differing_apart_from(previous[0], current, BUTTONS, moving) == 0
            previous[0] = current
            return current if still else None
        return wait_until(steady, timeout=30, interval=0.1, what="a steady %dx%d screen (%s)" % (size + (label,)))

    def assert_sharp_captions(self, wide, narrow, captions):
        for name, (region, colour) in captions.items():
            wide_ink, wide_bounds = ink(wide, region, colour)
            self.assertGreater(wide_ink, 30, "%s: the caption is drawn at 800 x 600" % name)
            # Where the caption stood at 800 x 600, shrunk into the narrow window, with a margin.
            left, top = 300 + SCALE * (wide_bounds[0] - 400), 300 + SCALE * (wide_bounds[1] - 300)
            right, bottom = 300 + SCALE * (wide_bounds[2] - 400), 300 + SCALE * (wide_bounds[3] - 300)
            around = (int(left) - MARGIN, int(top) - MARGIN, int(right - left) + 2 * MARGIN + 1,
                      int(bottom - top) + 2 * MARGIN + 1)
            narrow_ink, narrow_bounds = ink(narrow, around, colour)
            # Letters written at the narrow size keep strokes of the full colour; letters made at
            # the design size and shrunk blend each stroke into the button's colour.
            self.assertGreaterEqual(narrow_ink, 0.6 * SCALE * wide_ink,
                                    "%s: sharp letters (%d fully inked pixels at 600, %d at 800)" % (
                                        name, narrow_ink, wide_ink))
            # The same place, nothing cut off: the caption reaches as far as the shrunk one would.
            for got, want, edge in zip(narrow_bounds, (left, top, right, bottom), ("left", "top", "right", "bottom")):
                self.assertLessEqual(abs(got - want), 2.5, "%s: %s edge at %d, scaled %.1f" % (name, edge, got, want))

    @staticmethod
    def letterboxed(shot):
        return (GameSession.mean_colour(shot, 0, 0, 600, TOP_BAND - 1) == (0, 0, 0)
                and GameSession.mean_colour(shot, 0, 600 - TOP_BAND + 1, 600, TOP_BAND - 1) == (0, 0, 0))

    def assert_letterboxed(self, narrow):
        self.assertEqual(GameSession.mean_colour(narrow, 0, 0, 600, TOP_BAND - 1), (0, 0, 0), "band above")
        self.assertEqual(GameSession.mean_colour(narrow, 0, 600 - TOP_BAND + 1, 600, TOP_BAND - 1), (0, 0, 0),
                         "band below")
        self.assertGreater(sum(GameSession.mean_colour(narrow, 0, TOP_BAND, 600, 450)), 60, "the screen between")

    def test_main_menu_captions_stay_sharp_at_600_pixels_and_return_unchanged(self):
        self.launch()
        wide = self.settled("menu-800", (800, 600), moving=[MENU_PENDULUM])
        self.resized(NARROW, "menu-600")
        narrow = self.settled("menu-600", NARROW, ready=self.letterboxed, moving=[narrowed(MENU_PENDULUM)])
        self.assert_letterboxed(narrow)
        self.assert_sharp_captions(wide, narrow, MENU_CAPTIONS)

        self.resized((800, 600), "menu-back")

        def as_before(shot):
            return all(GameSession.differing_pixels_in(wide, shot, *region) == 0
                       for region, _ in MENU_CAPTIONS.values())
        # Back at 800 x 600, the captions come back exactly as they were drawn before.
        self.assertTrue(self.settled("menu-back", (800, 600), ready=as_before, moving=[MENU_PENDULUM]))

    def test_save_screen_captions_stay_sharp_at_600_pixels(self):
        self.add_save("Ilinca")
        self.add_save("Bob")
        menu = self.launch()
        self.game.tap("Return")  # Continue is selected when saves exist
        self.wait_steady("save-screen-800", unlike=menu)
        wide = self.settled("save-screen-800", (800, 600))
        self.resized(NARROW, "save-screen-600")
        narrow = self.settled("save-screen-600", NARROW, ready=self.letterboxed)
        self.assert_letterboxed(narrow)
        # The first button carries the highlight; the second names the other save.
        self.assert_sharp_captions(wide, narrow, {"Ilinca": (save_caption(0), (0, 0, 0)),
                                                  "Bob": (save_caption(1), (0, 0, 0))})
