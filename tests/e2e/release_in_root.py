"""The unpacked release played on a bare Linux: scripts/release_check.sh unpacks the
tarball, prepares a Debian root with nothing but the allow-listed libraries and
a command (QP_RELEASE_RUNNER) that starts the release's launcher inside it, on
this machine's Xvfb. A New Game is played up to the first room from the keyboard
and its save must land in the unpacked Files/saves/; the root has no sound
device, so the game says it plays silently and goes on. Played twice: with the
root's own C++ runtime, and with it emptied, so that the launcher takes the
bundled one.
Too slow for the test command: scripts/release_check.sh runs it on its own.
QP_GAME_DIR is the unpacked release as the host sees it."""
import os
import shutil
import tempfile

from play import GAME, PlayScenario
from rig import PROGRAM

NAME = "Ilse"
RUNNER = os.environ.get("QP_RELEASE_RUNNER", "")
SYSTEM_CXX = "/usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.28"   # bullseye's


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
    def play_new_game(self, environment=None):
        """Plays a New Game up to its save; returns the files the game's process has mapped."""
        self.assertTrue(os.access(RUNNER, os.X_OK), "QP_RELEASE_RUNNER: " + RUNNER)
        self.folder.remove()
        self.folder = RootedRelease(tempfile.mkdtemp(prefix="qp-rooted-"))
        self.shots_dir = self.folder.path("screenshots")
        saves = os.path.join(GAME, "Files", "saves")
        shutil.rmtree(saves)
        os.mkdir(saves)

        self.launch(environment=environment)     # the main menu is drawn
        self.new_game_saved(NAME, saves, timeout=60)
        self.assertTrue(self.game.running(), self.game.stderr())
        self.assertIn("No sound device could be opened: the game plays without sound.", self.game.stderr())
        with open("/proc/%d/maps" % self.game.process.pid) as maps:
            return {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}

    def test_new_game_on_a_bare_system_saves_in_the_unpacked_folder_and_plays_silently(self):
        mapped = self.play_new_game()
        # The root's C++ runtime is as new as the bundled one: the system's is taken.
        self.assertTrue([path for path in mapped if path.endswith(SYSTEM_CXX)], mapped)
        self.assertFalse([path for path in mapped if "/lib/runtime/" in path], mapped)
        self.assertTrue([path for path in mapped if path.endswith("/lib/libsfml-graphics.so.2.5")], mapped)

    def test_where_the_system_has_no_usable_cpp_runtime_the_bundled_one_plays(self):
        # The runner puts an empty file in place of the root's libstdc++.
        mapped = self.play_new_game({"QP_EMPTY_SYSTEM_CXX": "1"})
        self.assertTrue([path for path in mapped if path.endswith("/lib/runtime/libstdc++.so.6")], mapped)
        self.assertFalse([path for path in mapped if path.endswith(SYSTEM_CXX)], mapped)
