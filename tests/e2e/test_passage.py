"""The classroom door: down into the hallway and back up into the classroom."""
from play import PlayScenario, start_numbers

# The classroom door is cell (10, 9), leading down (+y); the hallway's way back is cell (4, 2), leading up.
ABOVE_THE_DOOR = start_numbers(1050, 800)


class ClassroomDoor(PlayScenario):
    def test_walking_through_the_door_changes_the_room_both_ways(self):
        self.add_save("Ana", numbers=ABOVE_THE_DOOR)
        self.launch()
        classroom = self.continue_to_play()

        hallway = self.walk_until_room_changes("Down", classroom, "to-hallway")
        texts, numbers = self.save_game("Ana")
        self.assertEqual(texts["current_room"], "quorvin_hallway")
        # Arrived on the hallway's passage back (4.5, 2.8), then maybe a few steps further down.
        self.assertEqual(numbers["current_player_x"], "450")
        self.assertGreaterEqual(int(numbers["current_player_y"]), 280)
        self.assertLess(int(numbers["current_player_y"]), 900)

        self.walk_until_room_changes("Up", hallway, "to-classroom")
        texts, numbers = self.save_game("Ana")
        self.assertEqual(texts["current_room"], "quorvin_classroom")
        # Arrived on the door cell (10.5, 9.8), then maybe a few steps further up.
        self.assertEqual(numbers["current_player_x"], "1050")
        self.assertLessEqual(int(numbers["current_player_y"]), 980)
        self.assertGreater(int(numbers["current_player_y"]), 500)
