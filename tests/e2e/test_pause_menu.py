"""The pause menu above the classroom: saving with a thumbnail, leaving with and without the question."""
import os

from play import (CLASSROOM_PEOPLE, MENU_PENDULUM, OUTSIDE_BOARD, PAUSE_BOARD, PAUSE_BUTTONS, POPUP, WHOLE,
                  PlayScenario, differing, differing_apart_from, region_pixels, start_numbers, wait_until)
from rig import GameSession

START = start_numbers(500, 600)


class PauseMenu(PlayScenario):
    def setUp(self):
        super().setUp()
        self.add_save("Ana", numbers=START)

    def back_at_main_menu(self, menu, label):
        """Waits for the main menu as it was first drawn (Continue selected), its pendulum wherever its swing is."""
        def as_first_drawn(shot):
            return differing_apart_from(menu, shot, WHOLE, [MENU_PENDULUM]) == 0
        return wait_until(lambda: (lambda shot: shot if as_first_drawn(shot) else None)(self.shot(label)),
                          timeout=30, what="the main menu")

    def test_save_writes_a_thumbnail_of_the_world_and_then_main_menu_leaves_at_once(self):
        menu = self.launch()
        self.continue_to_play()
        world, paused = self.pause()
        # The board covers the middle; the classroom stays visible around it (Anna and Milo may
        # have blinked between the two screenshots).
        self.assertGreater(differing(world, paused, PAUSE_BOARD), region_pixels(PAUSE_BOARD) // 2)
        for region in OUTSIDE_BOARD:
            self.assertEqual(differing_apart_from(world, paused, region, CLASSROOM_PEOPLE), 0, region)

        before = self.save_stamp("Ana")
        self.game.tap("Down", "Return")  # Save
        self.wait_change(paused, "saved-popup", region=POPUP, minimum=region_pixels(POPUP) // 4)
        _, numbers = self.wait_saved("Ana", before)
        self.assertEqual(numbers["current_player_x"], "500")
        thumbnail = self.folder.path("Files/saves/Ana/thumbnail.png")
        self.assertEqual(GameSession.image_size(thumbnail), (800, 600))
        # The thumbnail is the world as it was before pausing: no board, no pop-up.
        self.assertLess(differing(world, thumbnail), region_pixels((0, 0, 800, 600)) // 100)
        self.assertLess(differing(world, thumbnail, PAUSE_BOARD), region_pixels(PAUSE_BOARD) // 100)

        # Nothing changed since the save: "Main Menu" leaves without asking.
        self.game.tap("Down", "Return")
        self.back_at_main_menu(menu, "menu-again")

    def test_leaving_with_unsaved_changes_asks_first_and_dont_save_keeps_the_folder(self):
        self.launch()
        self.continue_to_play()
        # Losing the focus pauses the game too.
        world = self.shot("focused")
        self.game.focus_elsewhere()
        focus_lost = self.wait_change(world, "focus-lost", region=PAUSE_BUTTONS,
                                      minimum=region_pixels(PAUSE_BUTTONS) // 4)
        self.game.focus()
        self.resume(focus_lost)

        self.walk_until_blocked("Left", "left")  # a few steps: the position is now unsaved
        stamp = self.save_stamp("Ana")
        world, three_buttons = self.pause()
        self.game.tap("Down", "Down", "Return")  # Main Menu
        question = self.wait_change(three_buttons, "question", region=PAUSE_BUTTONS)
        self.assertGreater(differing(three_buttons, question, PAUSE_BUTTONS), region_pixels(PAUSE_BUTTONS) // 10)

        # Escape leaves the question and the pause menu; pausing again shows the three buttons.
        self.resume(question)
        _, again = self.pause("pause-again")
        self.assertEqual(differing(three_buttons, again, PAUSE_BUTTONS), 0)

        self.game.tap("Down", "Down", "Return")
        question = self.wait_change(again, "question-again", region=PAUSE_BUTTONS)
        self.game.tap("Down", "Return")  # "Don't save"
        self.wait_change(question, "main-menu", minimum=region_pixels((0, 0, 800, 600)) // 2)
        self.assertEqual(self.save_stamp("Ana"), stamp, "the save folder keeps its content")
        self.assertEqual(self.folder.read_vars("Ana", "number.data")["current_player_x"], "500")

    def test_closing_the_window_in_the_middle_of_a_save_finishes_the_save_first(self):
        self.launch()
        self.continue_to_play()
        self.walk_until_blocked("Left", "left")  # a new position for the save to hold
        before = self.save_stamp("Ana")
        self.pause()
        # Save, and the window closed at once: the write runs on its own thread, and the
        # game ends only once it is whole.
        self.game.tap("Down", "Return", pause=0)
        self.game.request_close()
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertNotEqual(self.save_stamp("Ana"), before)
        self.assertTrue(os.path.exists(self.folder.path("Files/saves/Ana/complete.data")))
        self.assertNotEqual(self.folder.read_vars("Ana", "number.data")["current_player_x"], "500")
        self.assertEqual([entry for entry in os.listdir(self.folder.path("Files/saves")) if entry.startswith(".")],
                         [], "nothing of the write is left half done")
