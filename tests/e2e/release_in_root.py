"""The unpacked release played on a bare Linux: scripts/release_check.sh unpacks the
tarball, prepares a Debian root with nothing but the allow-listed libraries and
a command (QP_RELEASE_RUNNER) that starts the release's launcher inside it, on
this machine's Xvfb. A New Game is played up to the first room from the keyboard
and its save must land in the unpacked Files/saves/; the root has no sound
device, so the game says it plays silently and goes on.
Too slow for the test command: scripts/release_check.sh runs it on its own.
QP_GAME_DIR is the unpacked release as the host sees it."""
import os
import shutil
import tempfile

from play import GAME, PlayScenario
from rig import PROGRAM, wait_until

NAME = "Ilse"
RUNNER = os.environ.get("QP_RELEASE_RUNNER", "")


class RootedRelease:
    """The rig's game folder: path(PROGRAM) is the command that starts the launcher
    inside the root; screenshots go to a working folder of the host."""

    def __init__(self, working):
        self.root = working

    def path(self, *parts):
        if parts == (PROGRAM,):
            return RUNNER
        return os.path.join(self.root, *parts)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class ReleaseInBareRoot(PlayScenario):
    def test_new_game_on_a_bare_system_saves_in_the_unpacked_folder_and_plays_silently(self):
        self.assertTrue(os.access(RUNNER, os.X_OK), "QP_RELEASE_RUNNER: " + RUNNER)
        self.folder.remove()
        self.folder = RootedRelease(tempfile.mkdtemp(prefix="qp-rooted-"))
        self.shots_dir = self.folder.path("screenshots")

        self.launch()                     # the main menu is drawn
        self.reach_name_entry()
        self.game.type_text(NAME)
        self.game.tap("Return")

        saves = os.path.join(GAME, "Files", "saves")

        def saved():
            try:
                with open(os.path.join(saves, "saves.txt")) as listing:
                    listed = listing.read().split()
            except FileNotFoundError:
                return False
            return NAME in listed and os.path.isfile(os.path.join(saves, NAME, "text.data"))
        wait_until(saved, timeout=60, what="the save in the unpacked folder's Files/saves/")
        with open(os.path.join(saves, NAME, "text.data")) as texts:
            self.assertIn("save_name=" + NAME, texts.read())
        self.assertTrue(self.game.running(), self.game.stderr())
        self.assertIn("No sound device could be opened: the game plays without sound.", self.game.stderr())
