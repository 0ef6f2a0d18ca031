"""Saves that point the game at files that are not what they claim: the game never hangs, aborts or reads
outside its rooms folder, and play goes on."""
import os
import struct

from play import MENU_PENDULUM, PlayScenario, differing, differing_apart_from, region_pixels, start_numbers, wait_until
from test_main_menu import highlighted_button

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


# Where the main menu tells the player about the save list: a box along the bottom of the board.
SAVE_LIST_NOTE = (20, 500, 760, 90)
NEW_GAME_CAPTION = (300, 310, 200, 50)


class UnreadableSaveList(PlayScenario):
    """A save list the game cannot read (here one far larger than any list) must not be taken for an empty
    one: the player is told, the saves in their folders can still be played, and nothing on the disk is
    moved, removed or rewritten until the list can be read again."""

    def add_complete_save(self, name, folder=None):
        self.add_save(name)
        if folder:
            os.rename(self.folder.path("Files/saves", name), self.folder.path("Files/saves", folder))
        self.folder.write("Files/saves/%s/complete.data" % (folder or name), "")

    def entries(self):
        found = {}
        for top, dirs, files in os.walk(self.folder.path("Files/saves")):
            for name in dirs + files:
                path = os.path.join(top, name)
                found[os.path.relpath(path, self.folder.path("Files/saves"))] = os.path.getsize(path) \
                    if name in files else "folder"
        return found

    def test_a_list_too_large_to_read_loses_nothing_and_says_so(self):
        self.add_complete_save("Ana")
        self.add_complete_save("Cat")
        # Bob's last write was cut between its two renames: the new copy is his only whole one.
        self.add_complete_save("Bob", folder=".Bob.new")
        self.add_complete_save("Bob", folder=".Bob.old")
        good_list = "3\nAna\nBob\nCat\n"
        self.folder.write("Files/saves/saves.txt", good_list)
        with open(self.folder.path("Files/saves/saves.txt"), "r+b") as f:
            f.truncate(17 << 20)  # sparse: over the size any list may have
        untouched = {k: v for k, v in self.entries().items() if not k.startswith("Ana")}

        menu = self.launch()
        wait_until(lambda: "Files/saves/saves.txt: cannot be read" in self.game.stderr(), timeout=20,
                   what="the report of the unreadable list")

        self.continue_to_play()   # Ana, the first save found in its folder
        texts, _ = self.save_game("Ana")
        self.assertEqual(texts["save_name"], "Ana")
        self.game.request_close()
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertEqual({k: v for k, v in self.entries().items() if not k.startswith("Ana")}, untouched)

        # Once the list can be read again, Bob's interrupted write is finished, and nothing was lost.
        self.folder.write("Files/saves/saves.txt", good_list)
        readable_menu = self.launch()
        # The first menu carried the note; this one, with nothing to tell, does not.
        self.assertGreater(differing(menu, readable_menu, SAVE_LIST_NOTE), region_pixels(SAVE_LIST_NOTE) // 2)
        self.assertGreater(differing(menu, readable_menu, NEW_GAME_CAPTION), 0, "New Game was grey")
        self.assertEqual(differing_apart_from(menu, readable_menu, (0, 0, 800, 280), [MENU_PENDULUM]), 0)
        wait_until(lambda: self.folder.exists("Files/saves/Bob/complete.data"), timeout=20,
                   what="Bob's interrupted write to be finished")
        self.assertEqual(self.folder.save_names(), ["Ana", "Bob", "Cat"])
        self.assertFalse(self.folder.exists("Files/saves/.Bob.new"))
        self.assertFalse(self.folder.exists("Files/saves/.Bob.old"))


# --- pictures, sounds and music that are not what they claim -----------------------------------
# The sounds load with a sound device open: OpenAL Soft's null output is a device with no card,
# so the game reads every effect and streams the music as on a machine with speakers.
NULL_SOUND_DEVICE = {"ALSOFT_DRIVERS": "null"}
NOT_REGULAR = "is not a regular file"


def lying_wav(path):
    """A 1 KB WAV whose data chunk claims 0xFFFFFFF0 bytes of samples."""
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16)
    data = b"data" + struct.pack("<I", 0xFFFFFFF0) + bytes(1024 - 12 - len(fmt) - 8)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(fmt) + len(data)) + b"WAVE" + fmt + data)


# The odd kinds of file: how one is made at a path, and what the game's report says of it.
ODD_FILES = {
    "fifo": (os.mkfifo, NOT_REGULAR),
    "folder": (os.makedirs, NOT_REGULAR),
    "lying_wav": (lying_wav, '"data" chunk of 4294967280 bytes where only'),
}
# Where an odd file is put (a sound, the music of the main menu), and the kinds put there in turn.
ODD_SOUND_PLACES = {
    "sound": ("Files/sounds/menu_move.wav", ("fifo", "folder", "lying_wav")),
    "music": ("Files/music/title.wav", ("fifo", "folder", "lying_wav")),
}


def reported(stderr, relative, report):
    """Whether the game's error output has a line for the file that says it."""
    return any(line.startswith(relative + ": ") and report in line for line in stderr.splitlines())


def replace_with(make, path):
    os.remove(path)
    make(path)


class HostileSoundsAndPictures(PlayScenario):
    def odd_sound_leaves_the_menu_playable(self, relative, kind):
        make, report = ODD_FILES[kind]
        replace_with(make, self.folder.path(relative))
        # launch() waits a bounded time for the window, then for the main menu to be drawn.
        self.launch(environment=NULL_SOUND_DEVICE)
        wait_until(lambda: reported(self.game.stderr(), relative, report), timeout=10,
                   what="the report of " + relative)
        self.assertNotIn("No sound device", self.game.stderr())
        # The menu answers keys, the refused sound (or music) staying silent: Down moves to Quit.
        wait_until(lambda: highlighted_button(self.shot("menu")) == 1, timeout=10, what="New Game highlighted")
        self.game.tap("Down")
        wait_until(lambda: highlighted_button(self.shot("menu-after-down")) == 2, timeout=10,
                   what="Quit to be highlighted")
        self.assertTrue(self.game.running())

    def room_picture_that_is(self, kind):
        make, report = ODD_FILES[kind]
        relative = "Files/rooms/quorvin_classroom/image.png"
        replace_with(make, self.folder.path(relative))
        self.add_save("Ana")
        self.launch()
        self.continue_to_play()
        texts, _ = self.save_game("Ana")
        self.assertEqual(texts["current_room"], "quorvin_classroom")
        wait_until(lambda: reported(self.game.stderr(), relative, report), timeout=10,
                   what="the report of the room picture")

    def test_a_room_picture_that_is_a_fifo_is_reported_and_play_goes_on(self):
        self.room_picture_that_is("fifo")

    def test_a_room_picture_that_is_a_folder_is_reported_and_play_goes_on(self):
        self.room_picture_that_is("folder")


def _odd_sound_test(relative, kind):
    def test(self):
        self.odd_sound_leaves_the_menu_playable(relative, kind)
    return test


for _place, (_relative, _kinds) in ODD_SOUND_PLACES.items():
    for _kind in _kinds:
        setattr(HostileSoundsAndPictures,
                "test_a_%s_that_is_a_%s_is_reported_and_the_main_menu_shows" % (_place, _kind),
                _odd_sound_test(_relative, _kind))
