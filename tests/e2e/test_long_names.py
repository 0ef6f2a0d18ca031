"""Input that fits: a new game named with X and Z still held, a name of the widest
letters typed past its limit, and that name shown whole wherever it appears."""
import os
import time

from play import CUT_SCENE_ENTRY, CUT_SCENE_TEXT, PlayScenario, save_button, wait_until
from rig import load_picture

LONG = "W" * 24                     # the widest letters of the font, as many as a name takes
NAME_RED = (128, 0, 0)              # the colour of the name on the save pop-up


def lit_columns(path, region, colour=None):
    """The x of every column of the region holding a pixel that is not black (or is of that colour)."""
    picture = load_picture(path)
    x, y, w, h = picture.clip(*region)
    columns = set()
    for row in range(y, y + h):
        span = picture.span(row, x, w)
        for i in range(w):
            pixel = tuple(span[3 * i:3 * i + 3])
            if (colour is None and sum(pixel) > 60) or (colour is not None and pixel == colour):
                columns.add(x + i)
    return columns


def rested_name(scenario, label):
    """The columns of the pop-up's name once the pop-up rests (its box's left edge at x = 500)."""
    def resting():
        name = lit_columns(scenario.shot(label), (500, 25, 300, 45), NAME_RED)
        return name if name and min(name) <= 524 else None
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
        name = rested_name(self, "saved-popup")
        self.assertLess(max(name), 790, "the name ends inside the box")
        self.assertGreaterEqual(min(name), 510)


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
        caption = lit_columns(screen, (0, y - 15, 390, h + 30), (0, 0, 0))
        self.assertGreater(len(caption), 150, "the whole name is written")
        self.assertGreaterEqual(min(caption), 62)
        self.assertLessEqual(max(caption), 314)
        self.game.tap("Return")  # the long-named save: Play and Delete
        self.wait_change(screen, "actions")
        self.game.tap("Down", "Return")  # Delete
        name = rested_name(self, "deleted-popup")
        self.assertLess(max(name), 790, "the name ends inside the box")
        wait_until(lambda: self.folder.save_names() == ["Ada"], timeout=30, what="the long-named save to go")
