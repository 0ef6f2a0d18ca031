"""Keys act once, on the real program with the platform's key auto-repeat on.

A small yard of our own (written into the game folder copy) holds two spots in
front of the player: above, a spot whose dialogue counts the visits; below, one
that asks to pick one of three colours. The console tells the counts.
"""
import subprocess
import time

from play import SPEECH_BOX, PlayScenario, differing, region_pixels, start_numbers, wait_until
from rig import load_picture

CHOICE_ROW = (30, 470, 740, 45)     # the row of the three choices in the box


def is_highlight(pixel):
    """The dark red of the selected choice (128, 0, 0), as drawn over the box."""
    return 115 <= pixel[0] <= 165 and pixel[1] < 45 and pixel[2] < 45


def dark_pixels(picture, region):
    x0, y0, w, h = region
    return sum(1 for row in range(y0, y0 + h) for i, value in enumerate(picture.span(row, x0, w)[::3])
               if sum(picture.span(row, x0 + i, 1)) < 200)


def choices_shown(path):
    """The short prompt has replaced the long text on the first row, and choices stand beyond it on the second."""
    picture = load_picture(path)
    return dark_pixels(picture, (300, 440, 450, 22)) == 0 and dark_pixels(picture, (230, 480, 540, 30)) > 20


def selected_choice(path):
    """0, 1 or 2 by where the highlighted choice stands in the row (they stand about 225 apart); None."""
    picture = load_picture(path)
    x0, y0, w, h = CHOICE_ROW
    xs = []
    for row in range(y0, y0 + h):
        span = picture.span(row, x0, w)
        xs.extend(x0 + i for i in range(w) if is_highlight(span[3 * i:3 * i + 3]))
    if len(xs) < 10:
        return None
    return 0 if min(xs) < 200 else 1 if min(xs) < 420 else 2

# 8 x 6 cells of floor; the counting spot at (2, 1), the colour spot at (2, 3).
YARD = """6 8
0 0 0 0 0 0 0 0
0 0 1 0 0 0 0 0
0 0 0 0 0 0 0 0
0 0 2 0 0 0 0 0
0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0
0 0 0
1 1 1
4 a the counting spot
* Here is an apple for you.
/ 2 v
visits
+= 1
2 1 1
15 a the colour spot
* Which of these colours do you like best of all?
> Pick a colour
  3 3 3 3
  red
  green
  blue
/ 2 v
colour
= 1
/ 2 v
colour
= 2
/ 2 v
colour
= 3
"""


class KeysActOnce(PlayScenario):
    def setUp(self):
        super().setUp()
        self.folder.write("Files/rooms/keys_yard/format.txt", YARD)
        subprocess.run(["convert", "-size", "128x96", "xc:#5a8a4a", "-fill", "#8a5a3a",
                        "-draw", "rectangle 32,16 47,31", "-draw", "rectangle 32,48 47,63",
                        self.folder.path("Files/rooms/keys_yard/image.png")], check=True)
        self.add_save("Keys", room="keys_yard", numbers=start_numbers(250, 250))

    def launch_with_repeat(self):
        """As launch(), but a held key auto-repeats as on a player's desktop."""
        return self.launch(key_repeat=True)

    def wait_box_closed(self, facing):
        """Screenshots until the bottom of the screen looks as it did before any box opened."""
        def closed():
            shot = self.shot("box-closed")
            return shot if differing(facing, shot, SPEECH_BOX) == 0 else None
        return wait_until(closed, timeout=60, interval=0.1, what="the dialogue box to close")

    def number(self, name, value):
        """Whether the number variable holds exactly value (the console's first interval)."""
        return self.game.ask(": var %s %d" % (name, value)) == "= false"

    def test_a_held_z_talks_once_and_a_new_press_talks_again(self):
        self.launch_with_repeat()
        self.continue_to_play()
        facing, _ = self.walk_until_blocked("Up", "up")

        # Z held from the press that opens the box, through its line, and on for
        # a good while after it closed: dozens of auto-repeated presses reach the yard.
        self.game.key_down("z")
        try:
            wait_until(lambda: not self.number("visits", 0), timeout=60, what="the first visit")
            box_gone = self.wait_box_closed(facing)
            # The hold goes on: auto-repeat sends about 25 presses a second.
            time.sleep(1.5)
        finally:
            self.game.key_up("z")
        held_on = self.wait_steady("after-held-z")
        self.assertEqual(differing(box_gone, held_on, SPEECH_BOX), 0,
                         "no box opened again (visits still 1: %s)" % self.number("visits", 1))
        self.assertTrue(self.number("visits", 1), "the held Z paid once")

        # A press made after the box closed talks again.
        self.game.press_for("z", 0.15)
        self.wait_change(held_on, "box-again", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.game.key_down("z")
        try:
            wait_until(lambda: self.number("visits", 2), timeout=60, what="the second visit")
        finally:
            self.game.key_up("z")

    def open_choices(self, facing, label):
        """Z held from the press that opens the box through its text until the choices show."""
        self.game.key_down("z")
        try:
            self.wait_change(facing, label + "-box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
            wait_until(lambda: choices_shown(self.shot(label)), timeout=60, interval=0.1, what="the choices")
        finally:
            self.game.key_up("z")

    def wait_selected(self, index, label):
        return wait_until(lambda: selected_choice(self.shot(label)) == index, timeout=60, interval=0.1,
                          what="choice %d to be selected" % index)

    def test_one_tap_moves_the_choice_one_step(self):
        self.launch_with_repeat()
        self.continue_to_play()
        facing, _ = self.walk_until_blocked("Down", "down")
        self.open_choices(facing, "choices")
        # The player reads the choices for a moment: the Z held through the text
        # picked nothing, and a selection timer that ran meanwhile must not turn
        # the first tap into two steps.
        for _ in range(10):
            self.assertIsNone(selected_choice(self.shot("reading")))
        self.game.press_for("Left", 0.16)
        self.wait_selected(0, "red")
        self.game.press_for("Right", 0.16)
        self.wait_selected(1, "green")
        for _ in range(10):
            self.assertEqual(selected_choice(self.shot("still-green")), 1, "one tap, one step")
        self.game.press_for("z", 0.15)
        wait_until(lambda: not self.number("colour", 0), timeout=60, what="a colour to be chosen")
        self.assertTrue(self.number("colour", 2), "green was chosen")

        # Held on, Right moves at once and repeats once the delay has passed: red to blue.
        self.wait_box_closed(facing)
        self.open_choices(facing, "choices-2")
        self.game.press_for("Left", 0.16)
        self.wait_selected(0, "red-2")
        self.game.key_down("Right")
        try:
            self.wait_selected(2, "blue-2")
        finally:
            self.game.key_up("Right")
        self.game.press_for("z", 0.15)
        wait_until(lambda: self.number("colour", 3), timeout=60, what="blue to be chosen")
