"""Reaching things without pixel-hunting: a spot answers from the side, from anywhere on the
cell beside it, and a door takes a player whose feet are only partly over it."""
from play import SPEECH_BOX, PlayScenario, differing, region_pixels, start_numbers
from rig import load_picture

# In the classroom, on the left part of cell (10, 2): the window (10, 1) above, the apple
# basket on the floor of cell (11, 2) to the right, well out of the feet's way (x 10.1).
BESIDE_BASKET = start_numbers(1010, 265, rot=1)
# With the player there the view's left edge is at cell 1.5 and its top at row 0: a hint
# stands on the middle of its cell's top edge, a bubble 48 x 48 units, white inside.
WINDOW_HINT = (562, 24, 28, 20)     # over cell (10, 1): the bubble from (552, 16) to (600, 64)
BASKET_HINT = (626, 88, 28, 20)     # over cell (11, 2): the bubble from (616, 80) to (664, 128)
# Above the classroom door (10, 9), one cell up, the feet a tenth of a cell over its
# left edge: the middle of the player is on column 9.
OFF_THE_DOOR = start_numbers(965, 865, rot=0)


def whitish(path, region):
    """Most of the region is the white of a hint bubble (its dots aside)."""
    picture = load_picture(path)
    x, y, w, h = region
    white = 0
    for row in range(y, y + h):
        span = picture.span(row, x, w)
        white += sum(1 for i in range(0, 3 * w, 3) if min(span[i:i + 3]) > 240)
    return white > w * h * 2 // 3


class Reach(PlayScenario):
    def test_two_spots_on_one_corner_each_show_their_hint_and_answer_when_faced(self):
        self.add_save("Ana", numbers=BESIDE_BASKET)
        self.launch()
        facing_up = self.continue_to_play()
        self.assertTrue(whitish(facing_up, WINDOW_HINT), "facing up: the hint over the window")
        self.assertFalse(whitish(facing_up, BASKET_HINT), "facing up: no hint over the basket")

        # Z at once, without a step: the window answers.
        self.game.tap("z")
        self.wait_change(facing_up, "window-box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.advance_dialogue_until(lambda previous, current: differing(facing_up, current, SPEECH_BOX) == 0,
                                    label="window")

        # A step to the right turns the player to the basket, which stops the feet in this cell.
        # Held, not tapped: walking keys are polled each frame, and a busy machine's frame can
        # come after a short tap has been let go.
        before_turn = self.shot("before-turn")
        self.game.hold("Right", 0.3)
        facing_right = self.wait_change(before_turn, "facing-right", region=BASKET_HINT)
        facing_right = self.wait_steady("facing-right")
        self.assertTrue(whitish(facing_right, BASKET_HINT), "facing right: the hint over the basket")
        self.assertFalse(whitish(facing_right, WINDOW_HINT), "facing right: no hint over the window")

        self.game.tap("z")
        self.wait_change(facing_right, "basket-box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.advance_dialogue_until(lambda previous, current: differing(facing_right, current, SPEECH_BOX) == 0,
                                    label="basket")

        texts, numbers = self.save_game("Ana")
        self.assertEqual(numbers.get("apples_taken"), "1", "the basket handed its apples")
        self.assertEqual(int(numbers["current_player_x"]) // 100, 10, "still on cell (10, 2)")

    def test_a_door_takes_the_player_whose_feet_are_partly_over_it(self):
        self.add_save("Ana", numbers=OFF_THE_DOOR)
        self.launch()
        classroom = self.continue_to_play()
        self.walk_until_room_changes("Down", classroom, "to-hallway", timeout=20)
        texts, numbers = self.save_game("Ana")
        self.assertEqual(texts["current_room"], "quorvin_hallway")
        # Arrived on the hallway's passage back (4.5, 2.8), then maybe a few steps further down.
        self.assertEqual(numbers["current_player_x"], "450")
