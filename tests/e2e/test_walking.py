"""Walking in the classroom with the arrow keys, then saving the place reached."""
from play import PlayScenario, differing, start_numbers

# The classroom is 14 x 11 cells with a wall all round; the feet are 0.9 cells wide.
START_X, START_Y = 500, 600


class Walking(PlayScenario):
    def test_the_player_walks_stops_at_walls_and_the_save_keeps_the_place(self):
        self.add_save("Ana", numbers=start_numbers(START_X, START_Y))
        self.launch()
        start = self.continue_to_play()

        stopped, moved = self.walk_until_blocked("Down", "down")
        self.assertTrue(moved, "holding Down moves the player")
        self.assertGreater(differing(start, stopped), 0)
        corner, moved = self.walk_until_blocked("Right", "right")
        self.assertTrue(moved, "holding Right moves the player")

        texts, numbers = self.save_game("Ana")
        x, y = int(numbers["current_player_x"]), int(numbers["current_player_y"])
        self.assertEqual(texts["current_room"], "quorvin_classroom")
        # Down to the bottom wall (row 10), right to the fern standing on cell (12, 9).
        self.assertGreater(y, 950)
        self.assertLess(y, 1000)
        self.assertGreater(x, 1100)
        self.assertLessEqual(x + 45, 1200)
        self.assertEqual(numbers["current_player_rot"], "3", "facing right")
