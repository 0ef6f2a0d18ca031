"""The release a player downloads: scripts/package.sh makes the tarball, which is
unpacked into a fresh folder whose path has a blank in it; its launcher, started
from another working folder, opens the game from the unpacked folder, a New Game
is played up to the first room, and the save lands in the unpacked Files/saves/."""
import os
import shutil
import stat
import subprocess
import tarfile
import tempfile

from play import GAME, PlayScenario
from rig import PROGRAM, wait_until

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAME = "Ilse"


class ReleaseFolder:
    """The unpacked release, seen by the rig as its game folder: the rig starts
    path(PROGRAM), here the launcher, with `root` as working folder, which is
    another folder than the release's (screenshots go there too)."""

    def __init__(self, unpacked, working):
        self.unpacked = unpacked
        self.root = working

    def path(self, *parts):
        if parts == (PROGRAM,):
            return os.path.join(self.unpacked, PROGRAM)
        return os.path.join(self.root, *parts)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Release(PlayScenario):
    def setUp(self):
        super().setUp()
        self.places = tempfile.mkdtemp(prefix="qp release ")   # a blank in every path below it
        built = subprocess.run(["bash", os.path.join(REPOSITORY, "scripts", "package.sh"), os.path.dirname(GAME),
                                os.path.join(self.places, "dist")], capture_output=True, text=True, timeout=900)
        self.assertEqual(built.returncode, 0, built.stderr)
        self.tarball = built.stdout.strip().split("\n")[-1]

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.places, ignore_errors=True)

    def unpack(self):
        target = os.path.join(self.places, "my games")
        with tarfile.open(self.tarball) as archive:
            tops = {member.name.split("/")[0] for member in archive.getmembers()}
            archive.extractall(target)
        self.assertEqual(len(tops), 1, tops)
        return os.path.join(target, tops.pop())

    def test_tarball_holds_the_game_a_launcher_a_desktop_entry_an_icon_and_a_readme(self):
        name = os.path.basename(self.tarball)
        self.assertRegex(name, r"^quorvin-pendulator-[0-9.]+-linux-x86_64\.tar\.gz$")
        unpacked = self.unpack()
        self.assertEqual(os.path.basename(unpacked), name[:-len(".tar.gz")])
        for path in ("quorvin-pendulator", "bin/quorvin-pendulator"):
            self.assertTrue(os.stat(os.path.join(unpacked, path)).st_mode & stat.S_IXUSR, path + " runs")
        for path in ("Files/rooms/quorvin_storeroom/format.txt", "Files/rooms/quorvin_storeroom/image.png",
                     "Files/rooms/quorvin_classroom/image.png", "Files/other/FFFForward.TTF",
                     "Files/sequences/welcome.txt", "Files/items/items.txt", "Files/tiles/school_tiles.tsx",
                     "quorvin-pendulator.png"):
            self.assertTrue(os.path.isfile(os.path.join(unpacked, path)), path)
        self.assertEqual(os.listdir(os.path.join(unpacked, "Files", "saves")), [], "no one's saves ship")
        with open(os.path.join(unpacked, "README.txt")) as readme:
            self.assertIn("libsfml-graphics2.5", readme.read())
        with open(os.path.join(unpacked, "quorvin-pendulator.desktop")) as entry:
            self.assertIn("[Desktop Entry]", entry.read())

        # The desktop entry the launcher writes points at the unpacked folder, blanks and all.
        home = os.path.join(self.places, "home")
        done = subprocess.run([os.path.join(unpacked, "quorvin-pendulator"), "--desktop-entry"],
                              env=dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data")),
                              cwd=self.places, capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(home, "data", "applications", "quorvin-pendulator.desktop")) as entry:
            text = entry.read()
        self.assertIn('Exec="%s/quorvin-pendulator"' % unpacked, text)
        self.assertIn("Icon=%s/quorvin-pendulator.png" % unpacked, text)

    def test_launcher_started_elsewhere_plays_from_the_unpacked_folder_and_saves_there(self):
        unpacked = self.unpack()
        self.assertIn(" ", unpacked)
        working = tempfile.mkdtemp(prefix="qp-elsewhere-")
        self.folder.remove()
        self.folder = ReleaseFolder(unpacked, working)
        self.shots_dir = os.environ.get("QP_E2E_SHOTS") and os.path.join(os.environ["QP_E2E_SHOTS"], self.id()) \
            or self.folder.path("screenshots")

        self.launch()                     # the main menu is drawn
        self.reach_name_entry()
        self.game.type_text(NAME)
        self.game.tap("Return")

        saves = os.path.join(unpacked, "Files", "saves")

        def saved():
            try:
                with open(os.path.join(saves, "saves.txt")) as listing:
                    listed = listing.read().split()
            except FileNotFoundError:
                return False
            return NAME in listed and os.path.isfile(os.path.join(saves, NAME, "text.data"))
        wait_until(saved, timeout=30, what="the save in the unpacked folder's Files/saves/")
        with open(os.path.join(saves, NAME, "text.data")) as texts:
            self.assertIn("save_name=" + NAME, texts.read())
        # Nothing of the game landed in the folder it was started from.
        self.assertEqual(sorted(os.listdir(working)), ["screenshots"] if os.path.isdir(
            os.path.join(working, "screenshots")) else [])
