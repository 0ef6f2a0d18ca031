"""Saves that point the game at files that are not what they claim: the game never hangs, aborts or reads
outside its rooms folder, and play goes on."""
import os

from play import PlayScenario, start_numbers, wait_until

# The classroom is 11 x 14 cells (its format.txt begins with the height and the width).
CLASSROOM_HEIGHT, CLASSROOM_WIDTH = 11, 14


class HostileFiles(PlayScenario):
    def play_and_save(self, name):
        """Continue, Play the only save, then save from the pause menu: the game is alive and answers keys."""
        self.launch()
        self.continue_to_play()
        return self.save_game(name)

    def play_a_room_whose_file_is(self, make):
        os.makedirs(self.folder.path("Files/rooms/cellar"))
        make(self.folder.path("Files/rooms/cellar/format.txt"))
        self.add_save("Ana", room="cellar")
        texts, _ = self.play_and_save("Ana")
        self.assertEqual(texts["current_room"], "cellar")
        wait_until(lambda: "cellar/format.txt: is not a regular file" in self.game.stderr(), timeout=10,
                   what="the report of the room file")

    def test_a_room_file_that_is_a_folder_is_reported_and_play_goes_on(self):
        self.play_a_room_whose_file_is(os.makedirs)

    def test_a_room_file_that_is_a_fifo_is_reported_and_play_goes_on(self):
        self.play_a_room_whose_file_is(os.mkfifo)

    def test_a_room_id_outside_the_rooms_folder_plays_the_first_room(self):
        outside = self.folder.path("outside", "evilroom")
        os.makedirs(outside)
        with open(os.path.join(outside, "format.txt"), "w") as f:
            f.write("1 1\n0\n0 0 0\n")
        self.add_save("Ana", room="../../../outside/evilroom")
        texts, _ = self.play_and_save("Ana")
        self.assertEqual(texts["current_room"], "quorvin_classroom")
        self.assertIn("is not a room id", self.game.stderr())

    def test_a_position_far_outside_the_room_puts_the_player_on_a_walkable_cell(self):
        self.add_save("Ana", numbers=start_numbers(2147483647, -2147483648))
        texts, numbers = self.play_and_save("Ana")
        self.assertEqual(texts["current_room"], "quorvin_classroom")
        x, y = int(numbers["current_player_x"]), int(numbers["current_player_y"])
        self.assertTrue(0 <= x < CLASSROOM_WIDTH * 100 and 0 <= y < CLASSROOM_HEIGHT * 100, (x, y))
        self.assertIn("lies outside room quorvin_classroom", self.game.stderr())
