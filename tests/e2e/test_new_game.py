"""A new game from the main menu: the opening cut-scene, the name entry, the first room."""
import os

from play import (CUT_SCENE_ENTRY, CUT_SCENE_TEXT, PlayScenario, differing, region_pixels, start_numbers,
                  wait_until)
from rig import GameSession

# Never a folder name (a dot first, a slash), and a name Windows keeps for a device: refused everywhere,
# so that a save made here also loads there.
REFUSED_NAMES = ("../up", "con.txt")
NAME = "Mara"


class NewGame(PlayScenario):
    def saves_on_disk(self):
        return sorted(os.listdir(self.folder.path("Files/saves")))

    def clear_answer(self, letters):
        self.game.tap(*(["BackSpace"] * letters), pause=0.05)

    def test_the_cut_scene_asks_a_name_creates_the_save_at_once_and_opens_the_classroom(self):
        self.launch()
        self.reach_name_entry()

        for refused_name in REFUSED_NAMES:
            self.game.type_text(refused_name)
            typed = self.shot("refused-typed")
            self.game.tap("Return")
            # A line of explanation joins the answer (more than the blinking cursor changes).
            refused = self.wait_change(typed, "refused", region=CUT_SCENE_ENTRY, minimum=200)
            self.assertEqual(differing(typed, refused, CUT_SCENE_TEXT), 0, "the prompt must stay on the screen")
            self.assertEqual(self.saves_on_disk(), [], "a refused name must not reach the disk")
            self.clear_answer(len(refused_name) + 2)

        # The answer is still asked for: a corrected name is taken.
        self.game.type_text(NAME)
        self.assertEqual(self.saves_on_disk(), [])
        self.game.tap("Return")
        # The folder is written aside and swapped in; wait for the finished layout.
        wait_until(lambda: self.saves_on_disk() == [NAME, "saves.txt"] and self.folder.save_names() == [NAME],
                   timeout=20, what="the new save folder and its entry in saves.txt")
        texts = self.folder.read_vars(NAME, "text.data")
        self.assertEqual(texts.get("save_name"), NAME)
        self.assertNotIn("current_room", texts, "the cut-scene has not ended yet")
        self.assertTrue(self.folder.exists("Files/saves/%s/thumbnail.png" % NAME))
        during = self.shot("cut-scene-after-name")

        def new_game_written(previous, current):
            try:
                return self.folder.read_vars(NAME, "text.data").get("current_room") == "quorvin_classroom"
            except FileNotFoundError:
                return False
        self.advance_dialogue_until(new_game_written, label="cut-scene-end")

        room = self.wait_steady("classroom", unlike=during)
        self.assertGreater(differing(during, room), region_pixels((0, 0, 800, 600)) // 2)
        self.assertGreater(sum(GameSession.mean_colour(room, 0, 0, 800, 600)), 150, "the room is drawn")
        numbers = self.folder.read_vars(NAME, "number.data")
        for key, value in start_numbers().items():
            self.assertEqual(numbers.get(key), str(value), key)
        self.assertEqual(self.folder.save_names(), [NAME])
