"""The developer console on the real program's standard input."""
import os
import unittest

from rig import GameSession, wait_until

GAME = os.environ.get("QP_GAME_DIR", "")


class DeveloperConsole(unittest.TestCase):
    def setUp(self):
        self.game = GameSession(GAME)

    def tearDown(self):
        try:
            self.game.close()
        finally:
            self.game.folder.remove()

    def test_before_any_save_every_command_answers_no_save_file(self):
        self.game.wait_stdout("> ")
        self.game.console("inv clear")
        self.game.console(": var x 0 1")
        wait_until(lambda: self.game.stdout().count("   -> No save file.\n") == 2,
                   what="two answers on standard output")
        self.assertTrue(self.game.stdout().endswith("   -> No save file.\n> "))
        self.assertTrue(self.game.running())

    def test_closing_standard_input_leaves_the_game_running(self):
        self.game.wait_stdout("> ")
        self.game.process.stdin.close()
        self.game.tap("Down", "Return")  # Quit still works afterwards
        self.assertEqual(self.game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
