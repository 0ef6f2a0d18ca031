"""Keys act once, on the real program with the platform's key auto-repeat on.

A small yard of our own (written into the game folder copy) holds two spots in
front of the player: above, a spot whose dialogue counts the visits; below, one
that asks to pick one of three colours. The console tells the counts.
"""
import subprocess
import time

from play import GAME, SPEECH_BOX, PlayScenario, differing, region_pixels, start_numbers, wait_until
from rig import GameSession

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
14 a the colour spot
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
        self.game = GameSession(GAME, folder=self.folder, shots_dir=self.shots_dir, key_repeat=True)
        return wait_until(lambda: self._drawn(self.shot("menu")), timeout=30, interval=0.2, what="the main menu")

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
        self.assertEqual(differing(box_gone, held_on, SPEECH_BOX), 0, "no box opened again")
        self.assertTrue(self.number("visits", 1), "the held Z paid once")

        # A press made after the box closed talks again.
        self.game.press_for("z", 0.15)
        self.wait_change(held_on, "box-again", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.game.key_down("z")
        try:
            wait_until(lambda: self.number("visits", 2), timeout=60, what="the second visit")
        finally:
            self.game.key_up("z")

    def test_one_tap_moves_the_choice_one_step(self):
        self.launch_with_repeat()
        self.continue_to_play()
        facing, _ = self.walk_until_blocked("Down", "down")
        self.game.press_for("z", 0.15)
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        choices = self.wait_steady("choices", region=SPEECH_BOX)
        # The player reads the choices for a moment before the first tap: a
        # selection timer that ran meanwhile must not turn a tap into two steps.
        for _ in range(10):
            self.shot("reading")
        self.game.press_for("Left", 0.16)   # selects red
        red = self.wait_change(choices, "red", region=SPEECH_BOX)
        self.game.press_for("Right", 0.16)  # one step: green
        self.wait_change(red, "green", region=SPEECH_BOX)
        self.wait_steady("green-steady", region=SPEECH_BOX)
        self.game.press_for("z", 0.15)
        wait_until(lambda: not self.number("colour", 0), timeout=60, what="a colour to be chosen")
        self.assertTrue(self.number("colour", 2), "one tap of Right moved from red to green")

        # Held for a second, Right moves at once and repeats after a delay: from red to blue.
        self.wait_box_closed(facing)
        self.game.press_for("z", 0.15)
        self.wait_change(facing, "box-2", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.wait_steady("choices-2", region=SPEECH_BOX)
        self.game.press_for("Left", 0.16)
        red = self.wait_steady("red-2", region=SPEECH_BOX)
        # Held on, Right moves to green at once and on to blue once the repeat delay has passed.
        self.game.key_down("Right")
        try:
            green = self.wait_change(red, "green-2", region=SPEECH_BOX)
            self.wait_change(green, "blue-2", region=SPEECH_BOX)
        finally:
            self.game.key_up("Right")
        self.wait_steady("blue-2-steady", region=SPEECH_BOX)
        self.game.press_for("z", 0.15)
        wait_until(lambda: self.number("colour", 3), timeout=60, what="blue to be chosen")
