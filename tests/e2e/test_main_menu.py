"""The main menu as a player meets it."""
import os
import unittest

from rig import GameSession, colour_distance, wait_until

GAME = os.environ.get("QP_GAME_DIR", "")
BUTTON_TOPS = (175, 287, 400)


def button_colour(path, index):
    # The right cap of a button: the highlighted picture carries a red pointer there.
    return GameSession.mean_colour(path, 545, BUTTON_TOPS[index] + 20, 25, 35)


def highlighted_button(path):
    """The button whose picture stands out from the other two."""
    colours = [button_colour(path, i) for i in range(3)]
    for i in range(3):
        others = [colours[j] for j in range(3) if j != i]
        if colour_distance(others[0], others[1]) < 20 and all(colour_distance(colours[i], o) > 30 for o in others):
            return i
    return None


class MainMenu(unittest.TestCase):
    def setUp(self):
        self.game = GameSession(GAME)

    def tearDown(self):
        try:
            self.game.close()
        finally:
            self.game.folder.remove()

    def test_without_saves_new_game_is_selected_and_up_does_nothing(self):
        shot = wait_until(lambda: (lambda p: p if highlighted_button(p) is not None else None)(
            self.game.screenshot("menu-no-saves")), timeout=20, what="the menu to be drawn")
        self.assertEqual(highlighted_button(shot), 1)
        # Keys are taken in order: had Up moved to the greyed Continue, the Down
        # after it would land on New Game again, and Quit would never light up.
        self.game.tap("Up")
        self.game.tap("Down")
        moved = wait_until(lambda: (lambda p: p if highlighted_button(p) == 2 else None)(
            self.game.screenshot("menu-after-up-down")), timeout=10, what="Quit to be highlighted")
        self.assertTrue(moved)
        # Up from Quit goes back to New Game.
        self.game.tap("Up")
        wait_until(lambda: highlighted_button(self.game.screenshot("menu-after-second-up")) == 1,
                   timeout=10, what="New Game to be highlighted again")

    def test_quit_ends_the_game_with_exit_code_zero(self):
        wait_until(lambda: highlighted_button(self.game.screenshot("menu")) is not None, what="the menu")
        self.game.tap("Down", "Return")
        self.assertEqual(self.game.wait_exit(), 0)

    def test_closing_the_window_ends_the_game_with_exit_code_zero(self):
        wait_until(lambda: highlighted_button(self.game.screenshot("menu")) is not None, what="the menu")
        self.game.request_close()
        self.assertEqual(self.game.wait_exit(), 0)

    def test_a_wide_window_letterboxes_the_menu(self):
        wait_until(lambda: highlighted_button(self.game.screenshot("menu")) is not None, what="the menu")
        self.game.resize(1600, 600)

        def letterboxed():
            shot = self.game.screenshot("menu-wide")
            if GameSession.image_size(shot) != (1600, 600):
                return None
            left = GameSession.mean_colour(shot, 0, 0, 390, 600)
            right = GameSession.mean_colour(shot, 1210, 0, 390, 600)
            middle = GameSession.mean_colour(shot, 400, 0, 800, 600)
            return shot if left == (0, 0, 0) and right == (0, 0, 0) and sum(middle) > 30 else None
        self.assertTrue(wait_until(letterboxed, timeout=15, what="the letterboxed menu"))


class MainMenuWithSaves(unittest.TestCase):
    def test_with_one_save_continue_is_selected(self):
        from rig import GameFolder
        folder = GameFolder(GAME)
        folder.add_save("Ana", {"save_name": "Ana", "current_room": "quorvin_classroom"}, {})
        game = GameSession(GAME, folder=folder)
        try:
            shot = wait_until(lambda: (lambda p: p if highlighted_button(p) is not None else None)(
                game.screenshot("menu-one-save")), timeout=20, what="the menu")
            self.assertEqual(highlighted_button(shot), 0)
        finally:
            try:
                game.close()
            finally:
                folder.remove()


if __name__ == "__main__":
    unittest.main()
