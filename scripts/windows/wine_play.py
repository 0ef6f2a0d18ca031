"""The Windows program under Wine, played as the end-to-end tests play the Linux one.

scripts/windows/check.sh runs it on its private Xvfb (DISPLAY) and Wine prefix
(WINEPREFIX), on the game folder it made and after its own New Game, so that the
folder holds the save Ana:

  python3 scripts/windows/wine_play.py GAME_FOLDER SHOTS_FOLDER [unittest options]

- Killed while saving: beside Ana a save in the classroom is made (Milo, written
  as the game writes it); the game is started, Continue plays Milo, the pause menu's
  Save is pressed again and again, and the game's process is killed (kill -9,
  then wineserver -k) at a varied moment of that saving, QP_WINE_KILLS times
  (default 12). After each kill every save that saves.txt lists must have a whole
  copy on the disk by the rules the game settles an interrupted save with (see
  save/save_folder_writer.hpp), and after the next start, once the main menu is
  drawn, every listed save must be whole in its own folder with no leftovers beside
  it. Continue then plays it again.
- Walking, saving and quitting: Continue plays Milo, the player walks (the saved position
  moves), the pause menu saves, and Main Menu then Quit end the program with exit code 0.
- Sound: OpenAL Soft's wave back-end records the mix (ALSOFT_CONF); the main menu's
  music must be heard, and nothing once M has turned the sound off. Skipped, saying
  why, only when OpenAL32.dll has no wave back-end.

Screenshots, the recording and Wine's output go to SHOTS_FOLDER. Waits are for what
the screen or the disk shows; the only timed pause is the random moment of a kill.
"""
import os
import random
import signal
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))

from play import PlayScenario, differing, start_numbers  # noqa: E402
from rig import GameFolder, load_picture, wait_until  # noqa: E402
from sound import Recording, peak, rms_db  # noqa: E402
from test_sound import MUTE_NOTE  # noqa: E402

PROGRAM = "quorvin-pendulator.exe"
TITLE = "Quorvin Pendulator"
GAME_FOLDER = ""
SHOTS = ""
MENU_BUTTONS = (240, 170, 560, 300)   # the main menu beside its pendulum: still once drawn


def xdotool(*arguments, check=True):
    return subprocess.run(["xdotool"] + [str(a) for a in arguments], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, check=check).stdout.strip()


def game_windows(visible=False):
    return xdotool("search", *(["--onlyvisible"] if visible else []), "--name", TITLE, check=False).split()


class WineGame:
    """The program started under Wine in its game folder: its window, keys sent to it, shots of it."""

    def __init__(self, folder, shots_dir, environment=None):
        env = dict(os.environ)
        env.update(environment or {})
        self.shots_dir = shots_dir
        self.log = open(os.path.join(shots_dir, "wine.log"), "ab")
        self.process = subprocess.Popen(["wine", PROGRAM], cwd=folder, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = wait_until(lambda: (game_windows(visible=True) or [None])[0], timeout=180, interval=0.2,
                                 what="the game window")
        # Wine names the Unix process of the Windows program as the window's owner.
        self.pid = int(wait_until(lambda: xdotool("getwindowpid", self.window, check=False), timeout=30,
                                  what="the process of the game window"))
        self.focus()

    def focus(self):
        xdotool("windowfocus", "--sync", self.window, check=False)

    def tap(self, *keys, pause=0.15):
        for key in keys:
            xdotool("key", "--delay", 60, key)
            time.sleep(pause)

    def hold(self, key, seconds):
        xdotool("keydown", key)
        time.sleep(seconds)
        xdotool("keyup", key)
        time.sleep(0.1)

    def screenshot(self, name):
        """A shot of the window; while Wine is still mapping it (or mapped it anew) the shot is
        taken again, of the visible window of that name."""
        path = os.path.join(self.shots_dir, name + ".png")

        def taken():
            if subprocess.run(["import", "-window", self.window, path], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return path
            self.window = (game_windows(visible=True) or [self.window])[0]
            return None
        return wait_until(taken, timeout=30, interval=0.2, what="a shot of the game window")

    def kill_hard(self):
        """Ends the program as a crash or a power cut would: kill -9, then every process of the prefix."""
        os.kill(self.pid, signal.SIGKILL)
        self.close()

    def close(self):
        subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL, check=False)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        wait_until(lambda: not game_windows(), timeout=60, interval=0.2, what="the game window to go")
        self.log.close()


# ---- the saves on disk, read by the game's rules ------------------------------------------------

class SavesFolder:
    """Files/saves/ of the game folder, read as the game reads it (save/save_list, save/save_game)."""

    def __init__(self, game_folder):
        self.root = os.path.join(game_folder, "Files", "saves")

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def listed(self):
        """The names saves.txt lists: its first word counts the names that follow."""
        with open(self.path("saves.txt"), encoding="utf-8") as f:
            words = f.read().split()
        if not words or not words[0].isdigit() or len(words) < 1 + int(words[0]):
            raise AssertionError("saves.txt is not a list of saves: %r" % words)
        return words[1:1 + int(words[0])]

    def leftovers(self):
        return sorted(name for name in os.listdir(self.root) if name.startswith("."))

    def is_complete(self, folder):
        return os.path.isdir(folder) and not os.path.islink(folder) and os.path.isfile(
            os.path.join(folder, "complete.data"))

    def holds_a_save(self, folder):
        return self.is_complete(folder) or (os.path.isdir(folder) and not os.path.islink(folder)
                                            and os.path.isfile(os.path.join(folder, "text.data")))

    def copy_played(self, name):
        """The folder the game plays the save from at its next start: its own folder when that holds
        a save, else a complete new one, else the old one (SaveFolderWriter::recover); None if none."""
        own, newer, older = self.path(name), self.path(".%s.new" % name), self.path(".%s.old" % name)
        if self.holds_a_save(own):
            return own
        if self.is_complete(newer):
            return newer
        if self.holds_a_save(older):
            return older
        return None

    @staticmethod
    def variables(path, numbers):
        """The lines "key=value" of a variable file, each one whole (the file ends with its line break)."""
        with open(path, "rb") as f:
            content = f.read().decode("utf-8")
        if content and not content.endswith("\n"):
            raise AssertionError("%s ends in the middle of a line" % path)
        values = {}
        for line in content.splitlines():
            if "=" not in line:
                raise AssertionError("%s holds a line that is no variable: %r" % (path, line))
            key, value = line.split("=", 1)
            if numbers and not value.lstrip("-").isdigit():
                raise AssertionError("%s holds %s=%r, not a number" % (path, key, value))
            values.setdefault(key, value)
        return values

    def whole_problem(self, name, folder):
        """Why the save in folder would not load whole; None when it would."""
        try:
            if not self.is_complete(folder):
                return "it has no complete.data"
            texts = self.variables(os.path.join(folder, "text.data"), False)
            if texts.get("save_name") != name:
                return "text.data names %r" % texts.get("save_name")
            self.variables(os.path.join(folder, "number.data"), True)
            with open(os.path.join(folder, "meta.data"), encoding="utf-8") as f:
                meta = f.read().split()
            if len(meta) != 4 or not all(v.isdigit() for v in meta):
                return "meta.data is not four whole numbers: %r" % meta
            thumbnail = os.path.join(folder, "thumbnail.png")
            with open(thumbnail, "rb") as f:
                png = f.read()
            if png[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", png[16:24]) != (800, 600):
                return "thumbnail.png is not an 800 x 600 PNG"
            if not png.endswith(b"IEND\xaeB`\x82"):
                return "thumbnail.png does not end with its IEND chunk"
            picture = load_picture(thumbnail)   # decoded whole
            if (picture.width, picture.height) != (800, 600):
                return "thumbnail.png decodes to %dx%d" % (picture.width, picture.height)
        except (OSError, UnicodeDecodeError, AssertionError, subprocess.CalledProcessError) as e:
            return str(e)
        return None


# ---- the scenarios ---------------------------------------------------------------------------------

class WineScenario(PlayScenario):
    """PlayScenario's moves (Continue, the pause menu, waiting for a save) on the Windows program."""

    def setUp(self):
        self.folder = SavesFolderView(GAME_FOLDER)
        self.saves = SavesFolder(GAME_FOLDER)
        self.game = None
        self.shot_count = 0
        self.shots_dir = os.path.join(SHOTS, self.id().rsplit(".", 1)[-1])
        os.makedirs(self.shots_dir, exist_ok=True)
        for name in os.listdir(self.shots_dir):
            if name.endswith(".png"):
                os.remove(os.path.join(self.shots_dir, name))

    def tearDown(self):
        if self.game:
            game, self.game = self.game, None
            game.close()

    def launch(self, environment=None):
        """Starts the program and waits for the main menu to be drawn and still beside its pendulum."""
        self.game = WineGame(GAME_FOLDER, self.shots_dir, environment)
        return self.wait_steady("menu", region=MENU_BUTTONS, steady_region=MENU_BUTTONS)

    def wait_steady(self, label, unlike=None, region=(0, 0, 800, 600), timeout=60, steady_region=None):
        """Screenshots until two in a row agree in steady_region (the whole window unless given)
        and the last one is drawn (many colours) and unlike the reference, if given."""
        previous = [self.shot(label)]
        still = steady_region or (0, 0, 800, 600)

        def steady():
            current = self.shot(label)
            same = differing(previous[0], current, still) == 0
            previous[0] = current
            if not same or len(set(load_picture(current).rgb[::3 * 997])) < 8:
                return None
            if unlike is not None and differing(unlike, current, region) == 0:
                return None
            return current
        return wait_until(steady, timeout=timeout, interval=0.1, what="a steady screen (%s)" % label)


    def classroom_save(self):
        """Beside Ana, which New Game made in the opening, a save in the classroom, where the
        pause menu saves: written as the game writes it, marker and thumbnail included."""
        played = "Milo"
        if played not in self.folder.save_names():
            self.add_save(played, numbers=start_numbers(500, 600), thumbnail="#405060")
            self.folder.write("Files/saves/%s/complete.data" % played, "text.data number.data meta.data thumbnail.png\n")
        return played


class SavesFolderView(GameFolder):
    """The game folder check.sh made, seen as the end-to-end tests' private copy is: no copy is made."""

    def __init__(self, root):  # pylint: disable=super-init-not-called
        self.root = root

    def read_vars(self, save, file_name):
        return SavesFolder.variables(self.path("Files", "saves", save, file_name), file_name == "number.data")


class KilledWhileSaving(WineScenario):
    def assert_listed_saves_whole(self, when, settled):
        """Every listed save has a whole copy: in its own folder once the game has settled the
        folder at its start (and nothing left beside it), else wherever the game would take it from."""
        names = self.saves.listed()
        self.assertTrue(names, "no save is listed %s" % when)
        for name in names:
            folder = self.saves.path(name) if settled else self.saves.copy_played(name)
            self.assertIsNotNone(folder, "%s, the save %s has no copy left" % (when, name))
            problem = self.saves.whole_problem(name, folder)
            self.assertIsNone(problem, "%s, the save %s (%s) is not whole: %s" % (
                when, name, os.path.basename(folder), problem))
        if settled:
            self.assertEqual(self.saves.leftovers(), [], "%s, the game left temporaries" % when)
        return names

    def test_every_listed_save_stays_whole(self):
        played = self.classroom_save()
        rounds = int(os.environ.get("QP_WINE_KILLS", "12"))
        seed = int(os.environ.get("QP_WINE_SEED", str(int(time.time()))))
        dice = random.Random(seed)   # QP_WINE_SEED repeats a run's kill moments
        caught = {}
        listed_before = set()
        for k in range(1, rounds + 1):
            self.launch()
            names = self.assert_listed_saves_whole("at the start after kill %d" % (k - 1), settled=True)
            self.assertTrue(listed_before <= set(names), "saves were lost: %s" % (listed_before - set(names)))
            listed_before |= set(names)
            self.continue_to_play(names.index(played))
            self.pause()
            first = self.save_stamp(played)
            self.game.tap("Down")   # Save, which stays selected: every Return saves again
            presses = subprocess.Popen(["xdotool", "key", "--repeat", "400", "--delay", "30", "Return"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.wait_saved(played, first, timeout=60)
                # Early rounds are killed within the first saves, later ones anywhere in a longer run.
                time.sleep(dice.uniform(0.0, 0.8 if k <= rounds // 3 else 3.0))
                game, self.game = self.game, None
                os.kill(game.pid, signal.SIGKILL)
                left = self.saves.leftovers()
                game.close()
            finally:
                presses.kill()
                presses.wait()
            state = ", ".join(left) if left else "nothing half-made"
            caught[state] = caught.get(state, 0) + 1
            self.assert_listed_saves_whole("after kill %d (QP_WINE_SEED=%d)" % (k, seed), settled=False)
        self.launch()
        names = self.assert_listed_saves_whole("at the start after the last kill", settled=True)
        self.assertTrue(listed_before <= set(names), "saves were lost: %s" % (listed_before - set(names)))
        self.continue_to_play(names.index(played))
        print("\n%d kills while saving (QP_WINE_SEED=%d); what each left beside the saves: %s" % (
            rounds, seed, "; ".join("%s: %d" % item for item in sorted(caught.items()))), file=sys.stderr)
        midway = rounds - caught.get("nothing half-made", 0)
        self.assertGreater(midway, 0, "no kill landed in the middle of a save")


class WalkSaveQuit(WineScenario):
    def test_walks_saves_from_the_pause_menu_and_quits_through_the_menus(self):
        played = self.classroom_save()
        menu = self.launch()
        self.continue_to_play(self.saves.listed().index(played))
        _, numbers = self.save_game(played)
        start = (numbers["current_player_x"], numbers["current_player_y"])
        # A few steps one way or another, whichever the desk in front leaves free: the position
        # the next save writes tells that the player walked.
        for key in ("Right", "Left", "Down", "Up"):
            self.game.hold(key, 0.6)
            _, numbers = self.save_game(played)
            if (numbers["current_player_x"], numbers["current_player_y"]) != start:
                break
        self.assertNotEqual((numbers["current_player_x"], numbers["current_player_y"]), start,
                            "the player did not walk in any direction")
        # Saved from the pause menu that then leaves (nothing changes while it is open), so Main
        # Menu leaves without asking; the main menu's Quit (below Continue and New Game) ends the
        # program with exit code 0.
        self.pause("leave")
        self.save_from_pause(played)
        self.game.tap("Down", "Return")
        wait_until(lambda: differing(menu, self.shot("menu-again"), MENU_BUTTONS) == 0, timeout=60, interval=0.2,
                   what="the main menu again, Continue selected")
        self.game.tap("Down", "Down", "Return")
        try:
            code = self.game.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            code = None
        self.assertEqual(code, 0, "Quit did not end the program with exit code 0")


def wave_backend_missing():
    """Why OpenAL32.dll cannot record the mix into a file, or None when its wave back-end is there."""
    with open(os.path.join(GAME_FOLDER, "OpenAL32.dll"), "rb") as f:
        library = f.read()
    if b"Wave File Writer" not in library:
        return "OpenAL32.dll was built without its wave back-end (ALSOFT_BACKEND_WAVE)"
    return None


class Sound(WineScenario):
    def test_menu_music_is_heard_and_m_silences_it(self):
        missing = wave_backend_missing()
        if missing:
            self.skipTest(missing)
        wav = os.path.join(self.shots_dir, "menu.wav")
        if os.path.exists(wav):
            os.remove(wav)
        conf = os.path.join(self.shots_dir, "alsoft.conf")
        windows_path = "Z:" + wav.replace("/", "\\")   # Wine's drive Z: is the Unix root
        with open(conf, "w", encoding="utf-8") as f:
            f.write("[general]\ndrivers=wave\n[wave]\nfile=%s\n" % windows_path)
        menu = self.launch({"ALSOFT_CONF": "Z:" + conf.replace("/", "\\")})
        recording = Recording(wav)
        self.played = lambda seconds: recording.samples(*recording.wait_seconds(seconds))
        music = rms_db(self.played(2.0))
        self.assertGreater(music, -45, "the main menu's music is not heard (%.1f dB)" % music)

        self.game.tap("m")
        self.wait_change(menu, "sound-off", region=MUTE_NOTE, minimum=500)
        self.played(0.3)   # what was mixed before the key
        self.assertEqual(peak(self.played(1.5)), 0.0, "sound is heard after M turned it off")
        self.game.tap("m")
        self.played(0.5)
        back = rms_db(self.played(1.0))
        self.assertGreater(back, -45, "the music does not come back after M (%.1f dB)" % back)
        print("\nmenu music %.1f dB, silent once muted, back at %.1f dB" % (music, back), file=sys.stderr)


if __name__ == "__main__":
    GAME_FOLDER, SHOTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
