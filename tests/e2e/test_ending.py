"""The end of the story as a player reaches it: the pendulum pushed gently, the
bell, then the end screen on its own board with the credits; "Main menu" asks
about the unsaved ending as the pause menu does, and "Save and leave" keeps it
on the disk before the main menu comes back. "Yes, play on" goes back to the
tower."""
import unittest

from play import (PlayScenario, SPEECH_BOX, WHOLE, differing, looks_alike, region_pixels, start_numbers)
from rig import GameSession, wait_until

# Parchment of the end screen's sheet, left of the credits, where no letter stands.
SHEET_MARGIN = (70, 200, 50, 180)
PARCHMENT = (236, 212, 164)
# Where the answers ("Yes, play on", "Main menu") and the question above them stand.
ANSWERS = (250, 400, 300, 160)
BEFORE_THE_PENDULUM = start_numbers(700, 680, cog_fitted=1, gears_oiled=1, nervous=0)


class Ending(PlayScenario):
    def on_end_screen(self, path):
        return looks_alike(GameSession.mean_colour(path, *SHEET_MARGIN), PARCHMENT, tolerance=20)

    def push_the_pendulum(self):
        """From the main menu: Continue into the tower before the pendulum, Z, "Gently" (A picks
        the first choice), and the texts played on until the end screen stands."""
        self.continue_to_play()
        self.walk_until_blocked("Up", "to-pendulum", burst=0.4)
        facing = self.shot("facing")
        self.game.tap("z")
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.advance_dialogue_until(lambda previous, current: self.on_end_screen(current), choose_key="a",
                                    label="finale")
        return self.wait_steady("end-screen")

    def test_main_menu_from_the_end_screen_saves_the_ending_when_asked_and_returns_to_the_menu(self):
        self.add_save("Ana", room="quorvin_clock_tower", numbers=BEFORE_THE_PENDULUM, texts={"jackdaw_name": "Pip"})
        menu = self.launch()
        end = self.push_the_pendulum()
        self.assertNotIn("game_finished", self.folder.read_vars("Ana", "number.data"), "nothing saved yet")

        # "Main menu": the ending is not saved yet, so the game asks, on the same board.
        self.game.tap("Down")
        self.wait_change(end, "main-menu-highlighted", region=ANSWERS, minimum=100)
        main_menu = self.wait_steady("main-menu-highlighted")
        self.game.tap("Return")
        asked = self.wait_change(main_menu, "asked", region=ANSWERS, minimum=200)
        self.assertTrue(self.on_end_screen(asked), "the question stands on the end screen's board")

        # Escape takes the question back; asked again, "Save and leave" is the one highlighted.
        self.game.tap("Escape")
        wait_until(lambda: differing(main_menu, self.shot("question-taken-back"), ANSWERS) == 0, timeout=30,
                   what="the end screen's own answers again, Main menu highlighted")
        self.game.tap("Return")
        self.wait_change(main_menu, "asked-again", region=ANSWERS, minimum=200)

        before = self.save_stamp("Ana")
        self.game.tap("Return")
        texts, numbers = self.wait_saved("Ana", before)
        self.assertEqual(numbers.get("game_finished"), "1")
        self.assertEqual(texts.get("current_room"), "quorvin_clock_tower")
        # The main menu again, as the game began: its board and buttons.
        wait_until(lambda: differing(menu, self.shot("main-menu")) < region_pixels(WHOLE) // 50, timeout=30,
                   what="the main menu")

    def test_yes_play_on_goes_back_to_the_tower_and_saves_nothing_by_itself(self):
        self.add_save("Ana", room="quorvin_clock_tower", numbers=BEFORE_THE_PENDULUM, texts={"jackdaw_name": "Pip"})
        self.launch()
        end = self.push_the_pendulum()

        self.game.tap("Return")   # "Yes, play on" is highlighted
        played_on = self.wait_change(end, "played-on", region=SHEET_MARGIN, minimum=region_pixels(SHEET_MARGIN) // 2)
        self.assertFalse(self.on_end_screen(played_on))
        self.assertTrue(self.game.running())
        self.assertEqual(self.folder.read_vars("Ana", "number.data").get("game_finished"), None,
                         "playing on saves nothing by itself")


if __name__ == "__main__":
    unittest.main()
