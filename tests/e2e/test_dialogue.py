"""Talking to Anna at her desk: the dialogue box, a choice, and the variables it sets."""
from play import SPEECH_BOX, PlayScenario, differing, region_pixels, start_numbers


class AnnaAtHerDesk(PlayScenario):
    def test_talking_to_anna_plays_her_dialogue_and_the_save_keeps_what_it_set(self):
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch()
        self.continue_to_play()
        # Up from the start until the desk stops the player, who then faces its front.
        facing, moved = self.walk_until_blocked("Up", "up")
        self.assertTrue(moved)

        self.game.tap("z")
        box = self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.assertGreater(differing(facing, box, SPEECH_BOX), region_pixels(SPEECH_BOX) // 3)

        # D picks the last answer of every question ("Not really..." about the homework).
        def box_closed(previous, current):
            return differing(facing, current, SPEECH_BOX) == 0
        self.advance_dialogue_until(box_closed, choose_key="d", label="anna")

        _, numbers = self.save_game("Ana")
        self.assertEqual(numbers.get("talked_to_anna"), "1")
        self.assertEqual(numbers.get("homework"), "2", "the last answer sets homework to 2")
        self.assertEqual(numbers["current_player_x"], "500", "talking does not move the player")
