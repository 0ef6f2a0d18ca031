"""The save screen: two saves with their previews, Play and Delete."""
from play import (POPUP, THUMBNAIL, PlayScenario, differing, looks_alike, region_pixels, regions_alike,
                  save_button, start_numbers, wait_until)
from rig import GameSession

RED, RED_RGB = "#c03030", (192, 48, 48)
BLUE, BLUE_RGB = "#3030c0", (48, 48, 192)
BOB_PLACE = start_numbers(1000, 500, rot=2)


class SaveScreen(PlayScenario):
    def setUp(self):
        super().setUp()
        self.add_save("Ana", numbers=start_numbers(500, 600), thumbnail=RED)
        self.add_save("Bob", room="quorvin_hallway", numbers=BOB_PLACE, thumbnail=BLUE, date=(1, 12, 2023),
                      play_seconds=3605)

    def open_save_screen(self):
        menu = self.launch()
        self.game.tap("Return")  # Continue is selected when saves exist
        return self.wait_steady("save-screen", unlike=menu)

    def preview(self, path):
        return GameSession.mean_colour(path, *THUMBNAIL)

    def assert_fillers(self, path, first_filler):
        """Buttons from first_filler on look alike (grey "---"); the ones before differ from them."""
        for index in range(first_filler + 1, 5):
            self.assertEqual(regions_alike(path, save_button(first_filler), save_button(index)), 0,
                             "button %d is a filler like button %d" % (index, first_filler))
        for index in range(1, first_filler):  # button 0 carries the highlight
            self.assertGreater(regions_alike(path, save_button(index), save_button(first_filler)), 0,
                               "button %d names a save" % index)

    def test_the_preview_follows_the_selection_and_play_resumes_the_second_save(self):
        screen = self.open_save_screen()
        self.assertTrue(looks_alike(self.preview(screen), RED_RGB), self.preview(screen))
        self.assert_fillers(screen, 2)

        self.game.tap("Down")
        second = self.wait_change(screen, "second-save", region=THUMBNAIL)
        self.assertTrue(looks_alike(self.preview(second), BLUE_RGB), self.preview(second))
        self.game.tap("Down")  # the fillers are skipped: nothing changes
        self.assertEqual(differing(second, self.wait_steady("still-second")), 0)

        self.game.tap("Return", "Return")  # Bob, then Play
        world = self.wait_steady("hallway", unlike=second, region=THUMBNAIL)
        self.assertGreater(differing(second, world), region_pixels(THUMBNAIL))
        texts, numbers = self.save_game("Bob")
        self.assertEqual(texts["current_room"], "quorvin_hallway")
        for key, value in BOB_PLACE.items():
            self.assertEqual(numbers[key], str(value), key)
        thumbnail = self.folder.path("Files/saves/Bob/thumbnail.png")
        self.assertEqual(GameSession.image_size(thumbnail), (800, 600))
        self.assertFalse(looks_alike(GameSession.mean_colour(thumbnail, 0, 0, 800, 600), BLUE_RGB),
                         "the thumbnail now shows the hallway")
        self.assertEqual(self.folder.read_vars("Ana", "number.data")["current_player_x"], "500")

    def test_delete_removes_the_save_and_shows_the_rest(self):
        screen = self.open_save_screen()
        self.game.tap("Return")  # Ana: Play and Delete appear
        actions = self.wait_change(screen, "actions")
        self.game.tap("Down", "Return")  # Delete
        popup = self.wait_change(actions, "deleted-popup", region=POPUP, minimum=region_pixels(POPUP) // 4)
        wait_until(lambda: not self.folder.exists("Files/saves/Ana"), timeout=20, what="Ana's folder to go")
        self.assertEqual(self.folder.save_names(), ["Bob"])
        self.assertTrue(self.folder.exists("Files/saves/Bob/number.data"))

        # The new screen lists Bob alone; once the pop-up has gone its preview is Bob's.
        def bob_alone():
            shot = self.shot("one-save")
            return shot if differing(popup, shot, POPUP) > 0 and looks_alike(self.preview(shot), BLUE_RGB) else None
        wait_until(bob_alone, timeout=30, what="the save screen with Bob alone")
        self.assert_fillers(self.wait_steady("one-save-steady", unlike=popup, region=POPUP), 1)
