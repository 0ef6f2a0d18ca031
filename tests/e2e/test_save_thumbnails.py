"""The save screen's previews when a save's picture is broken: only that save shows none."""
from play import THUMBNAIL, PlayScenario, looks_alike

BLUE, BLUE_RGB = "#3030c0", (48, 48, 192)
GREEN, GREEN_RGB = "#30c030", (48, 192, 48)


class SaveThumbnails(PlayScenario):
    def setUp(self):
        super().setUp()
        self.add_save("Ana")
        with open(self.folder.path("Files/saves/Ana/thumbnail.png"), "wb") as broken:
            broken.write(b"\x89PNG\r\n\x1a\n not a picture after all")
        self.add_save("Bob", thumbnail=BLUE)
        self.add_save("Cid", thumbnail=GREEN)

    def preview(self, path):
        from rig import GameSession
        return GameSession.mean_colour(path, *THUMBNAIL)

    def test_a_broken_thumbnail_hides_only_its_own_save(self):
        menu = self.launch()
        self.game.tap("Return")  # Continue
        first = self.wait_steady("ana", unlike=menu)
        self.assertFalse(looks_alike(self.preview(first), BLUE_RGB), self.preview(first))
        self.game.tap("Down")
        second = self.wait_change(first, "bob", region=THUMBNAIL)
        self.assertTrue(looks_alike(self.preview(self.wait_steady("bob-steady")), BLUE_RGB), self.preview(second))
        self.game.tap("Down")
        self.wait_change(second, "cid", region=THUMBNAIL)
        self.assertTrue(looks_alike(self.preview(self.wait_steady("cid-steady")), GREEN_RGB))
