"""Input that fits: a new game named with X and Z still held, a name of the widest
letters typed past its limit, and that name shown whole wherever it appears: in the
save pop-up and on the save list's button at the font's pixel size, where every W
keeps its strokes, not squeezed into a smear of bars."""
import os
import time

from play import CUT_SCENE_ENTRY, CUT_SCENE_TEXT, PlayScenario, save_button, wait_until
from rig import load_picture

LONG = "W" * 24                     # the widest letters of the font, as many as a name takes
NAME_RED = (128, 0, 0)              # the colour of the name on the save pop-up
PIXEL_W = 8                         # a W's advance at the font's pixel size (16): 24 of them span 192 pixels
CAP_ROWS = range(12, 15)            # and the rows its capitals stand on there


def lit_rows(path, region, colour, tolerance=30):
    """The y of every row of the region holding a pixel of that colour."""
    picture = load_picture(path)
    x, y, w, h = picture.clip(*region)
    return {y + j for j in range(h) if any(near(tuple(picture.span(y + j, x, w)[3 * i:3 * i + 3]), colour, tolerance)
                                           for i in range(w))}


def assert_written_at_pixel_size(case, columns, rows, where):
    """24 W's side by side at the pixel size: 192 pixels wide, as tall as a capital, every W
    a W of its own (a gap of unlit columns between neighbours)."""
    left, right = min(columns), max(columns)
    case.assertAlmostEqual(right - left + 1, 24 * PIXEL_W, delta=PIXEL_W, msg="%s: the name's width" % where)
    case.assertIn(max(rows) - min(rows) + 1, CAP_ROWS, "%s: the name's height" % where)
    gaps = [x for x in range(left, right) if x not in columns]
    case.assertGreaterEqual(len(gaps), 23, "%s: the W's stand apart, not as one smear" % where)


def near(pixel, colour, tolerance=30):
    """A pixel of the colour, give or take the few levels a letter's edge blends in."""
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def lit_columns(path, region, colour=None, tolerance=30):
    """The x of every column of the region holding a pixel that is not black (or is of that colour)."""
    picture = load_picture(path)
    x, y, w, h = picture.clip(*region)
    columns = set()
    for row in range(y, y + h):
        span = picture.span(row, x, w)
        for i in range(w):
            pixel = tuple(span[3 * i:3 * i + 3])
            if (colour is None and sum(pixel) > 60) or (colour is not None and near(pixel, colour, tolerance)):
                columns.add(x + i)
    return columns


def rested_name(scenario, label):
    """The columns and rows of the pop-up's name once the pop-up rests (its box's left edge at x = 500):
    near its place and the same in two shots in a row, since the last steps of its slide land between
    whole pixels, where a letter's edges blend."""
    last = []
    def resting():
        shot = scenario.shot(label)
        name = lit_columns(shot, (500, 25, 300, 45), NAME_RED)
        seen = (name, lit_rows(shot, (500, 25, 300, 45), NAME_RED))
        settled = bool(name) and min(name) <= 524 and last == [seen]
        last[:] = [seen]
        return seen if settled else None
    return wait_until(resting, timeout=60, interval=0.05, what="the pop-up to rest with the name")


class LongNames(PlayScenario):
    def launch_with_repeat(self):
        return self.launch(key_repeat=True)

    def test_held_keys_type_nothing_and_a_long_name_fits_everywhere(self):
        self.launch_with_repeat()
        self.game.tap("Return")  # New Game
        opening = self.wait_steady("opening")
        # X and Z held through the opening until the name is asked, and on after it:
        # their auto-repeated presses arrive while the input line is shown.
        self.game.key_down("x", "z")
        try:
            wait_until(lambda: lit_columns(self.shot("to-entry"), CUT_SCENE_ENTRY), timeout=90, interval=0.1,
                       what="the name entry")
            time.sleep(1.5)
        finally:
            self.game.key_up("z", "x")
        empty = self.shot("entry-after-held-keys")
        self.assertLess(max(lit_columns(empty, CUT_SCENE_ENTRY)), 230, "only the prompt sign and the cursor")

        # 30 of the widest letters: the line takes 24, says so, and stays in the window.
        self.game.type_text("W" * 30)
        # The limit is told on the line below once the 25th letter is refused.
        wait_until(lambda: lit_columns(self.shot("long-typed"), (0, 495, 800, 50)), timeout=60, interval=0.1,
                   what="the hint below the input line")
        typed = self.wait_steady("long-typed-steady", region=(0, 440, 800, 100))
        self.assertLess(max(lit_columns(typed, (0, 440, 800, 100))), 785, "the line and the hint end inside")
        self.game.tap("Return")
        wait_until(lambda: self.folder.save_names() == [LONG], timeout=30, what="the save named with 24 letters")

        # The greeting names the save whole, inside the window.
        def long_line():
            shot = self.shot("greeting")
            return shot if lit_columns(shot, (600, 330, 190, 50)) else None
        wait_until(long_line, timeout=60, interval=0.1, what="the greeting's first line to reach far right")
        greeting = self.wait_steady("greeting-whole", region=CUT_SCENE_TEXT)
        self.assertLess(max(lit_columns(greeting, (0, 330, 800, 110))), 785)

        def new_game_written(previous, current):
            try:
                return self.folder.read_vars(LONG, "text.data").get("current_room") == "quorvin_classroom"
            except FileNotFoundError:
                return False
        self.advance_dialogue_until(new_game_written, label="to-classroom")
        self.wait_steady("classroom")

        # "was saved.": the name ends inside the pop-up's box.
        self.pause()
        self.save_from_pause(LONG)
        name, rows = rested_name(self, "saved-popup")
        self.assertLess(max(name), 790, "the name ends inside the box")
        self.assertGreaterEqual(min(name), 510)
        assert_written_at_pixel_size(self, name, rows, "the pop-up")


class LongNameOnTheSaveScreen(PlayScenario):
    def setUp(self):
        super().setUp()
        self.add_save(LONG)
        self.add_save("Ada")

    def test_the_button_and_the_deleted_popup_show_the_name_whole(self):
        menu = self.launch()
        self.game.tap("Return")
        screen = self.wait_steady("save-screen", unlike=menu)
        # The caption (black letters) stays between the caps of its button, whose
        # middle runs from x = 62 to 314 while it is highlighted.
        x, y, w, h = save_button(0)
        # (Nearly) black: the button's dark frame is a few levels lighter.
        caption = lit_columns(screen, (0, y - 15, 390, h + 30), (0, 0, 0), tolerance=8)
        self.assertGreater(len(caption) // 2, 24 * PIXEL_W // 3, "the whole name is written")
        self.assertGreaterEqual(min(caption), 62)
        self.assertLessEqual(max(caption), 314)
        assert_written_at_pixel_size(self, caption, lit_rows(screen, (62, y - 15, 252, h + 30), (0, 0, 0), tolerance=8),
                                     "the button")
        self.game.tap("Return")  # the long-named save: Play and Delete
        self.wait_change(screen, "actions")
        self.game.tap("Down", "Return")  # Delete
        name, rows = rested_name(self, "deleted-popup")
        self.assertLess(max(name), 790, "the name ends inside the box")
        assert_written_at_pixel_size(self, name, rows, "the deleted pop-up")
        wait_until(lambda: self.folder.save_names() == ["Ada"], timeout=30, what="the long-named save to go")
