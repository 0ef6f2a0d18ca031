"""Quorvin's storeroom, the room made in Tiled: in through the hallway's left doorway,
to the crates of chalk, and back out into the hallway."""
from play import SPEECH_BOX, WHOLE, PlayScenario, differing, region_pixels, start_numbers
from rig import wait_until

# On the hallway floor right of its left doorway, the storeroom passage at cell (1, 5).
IN_THE_HALLWAY = start_numbers(350, 580)
# The storeroom's back wall as the centred view shows it (the room's 9 x 7 cells from (112, 76)),
# above the row the player walks along and its emote.
BACK_WALL = (112, 76, 576, 150)


class Storeroom(PlayScenario):
    def test_the_storeroom_is_entered_from_the_hallway_its_crates_talk_and_it_leads_back(self):
        self.add_save("Ida", room="quorvin_hallway", numbers=IN_THE_HALLWAY)
        self.launch()
        hallway = self.continue_to_play()

        self.walk_until_room_changes("Left", hallway, "to-storeroom")
        texts, numbers = self.save_game("Ida")
        self.assertEqual(texts["current_room"], "quorvin_storeroom")
        # Arrived on the storeroom's passage back, cell (7, 4), at (7.5, 4.8), then maybe a few steps further left.
        self.assertEqual(numbers["current_player_y"], "480")
        self.assertLessEqual(int(numbers["current_player_x"]), 750)
        self.assertGreater(int(numbers["current_player_x"]), 240, "the crates at (1, 4) stop the player")

        # Left along the row until the crates stop the player. The storeroom is smaller than the
        # view, so it stands still, centred, while the player crosses it: its back wall, above
        # where the player walks, looks the same from either end of the row.
        arrived = self.shot("arrived")
        facing, moved = self.walk_until_blocked("Left", "to-crates")
        self.assertTrue(moved)
        self.assertEqual(differing(arrived, facing, BACK_WALL), 0, "the storeroom stays where it is drawn")
        self.game.tap("z")
        box = self.wait_change(facing, "crates-box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.assertGreater(differing(facing, box, SPEECH_BOX), region_pixels(SPEECH_BOX) // 3)

        def box_closed(previous, current):
            return differing(facing, current, SPEECH_BOX) == 0
        self.advance_dialogue_until(box_closed, label="crates")

        # And back out through the doorway on the right: the way back is seen as the hallway
        # drawn as at the start, but for where the player stands.
        def in_the_hallway():
            self.game.hold("Right", 0.4)
            return differing(hallway, self.shot("to-hallway")) < region_pixels(WHOLE) // 20
        wait_until(in_the_hallway, timeout=60, interval=0, what="the hallway after walking right")
        texts, numbers = self.save_game("Ida")
        self.assertEqual(texts["current_room"], "quorvin_hallway")
        # On the hallway's storeroom passage, cell (1, 5), at (1.5, 5.8), then maybe a few steps further right.
        self.assertEqual(numbers["current_player_y"], "580")
        self.assertGreaterEqual(int(numbers["current_player_x"]), 150)
