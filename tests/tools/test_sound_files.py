"""The sounds and music the sound generator made into the build's Files folder, measured
as a listener would want them: sox gives the peak and RMS levels.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools -p test_sound_files.py
"""
import array
import glob
import math
import os
import re
import subprocess
import unittest
import wave

from tool_rig import game_files

NOISY = {"step_grass", "step_gravel", "step_stone", "door"}   # made of noise: steep by nature
MIX_LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "audio", "mix_levels.hpp")


def game_level_db(kind):
    """The level the game plays "music" or "effects" at (src/audio/mix_levels.hpp), in dB."""
    with open(MIX_LEVELS) as f:
        gain = float(re.search(r"constexpr float %s = ([\d.]+)f;" % kind, f.read()).group(1))
    return 20 * math.log10(gain)


def sox_levels(path, *effects):
    """(peak dBFS, RMS dBFS) of a file, after the given sox effects."""
    result = subprocess.run(["sox", path, "-n"] + list(effects) + ["stats"], stderr=subprocess.PIPE, text=True,
                            check=True)
    peak = float(re.search(r"^Pk lev dB\s+(-?[\d.]+|-inf)", result.stderr, re.M).group(1))
    rms = float(re.search(r"^RMS lev dB\s+(-?[\d.]+|-inf)", result.stderr, re.M).group(1))
    return peak, rms


def samples(path):
    with wave.open(path) as w:
        values = array.array("h", w.readframes(w.getnframes()))
    return [v / 32768 for v in values]


def steepest_bend(x):
    """The largest second difference: a sudden start or stop of a note shows as a sharp bend."""
    return max(abs(x[i + 1] - 2 * x[i] + x[i - 1]) for i in range(1, len(x) - 1))


class SoundFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        files = game_files()
        cls.tracks = {os.path.basename(p)[:-4]: p for p in glob.glob(os.path.join(files, "music", "*.wav"))}
        cls.effects = {os.path.basename(p)[:-4]: p for p in glob.glob(os.path.join(files, "sounds", "*.wav"))}

    def test_the_build_made_the_music_and_every_effect(self):
        self.assertGreaterEqual(set(self.tracks), {"title", "school", "library", "courtyard", "clock_tower", "finale"})
        self.assertEqual(len(self.effects), 20)

    def test_no_file_reaches_full_scale(self):
        for name, path in sorted({**self.tracks, **self.effects}.items()):
            with self.subTest(file=name):
                peak, _ = sox_levels(path)
                self.assertLess(peak, -1.0)

    def test_music_tracks_are_equally_loud(self):
        levels = {name: sox_levels(path)[1] for name, path in self.tracks.items()}
        self.assertLessEqual(max(levels.values()) - min(levels.values()), 3.0, levels)

    def test_effects_are_equally_loud_over_their_body(self):
        # The first 80 ms: every effect has sounded by then, and a long ring-out does not count.
        levels = {name: sox_levels(path, "trim", "0", "0.08")[1] for name, path in self.effects.items()}
        self.assertLessEqual(max(levels.values()) - min(levels.values()), 3.0, levels)

    def test_steps_and_blips_sit_within_6_db_under_the_music_as_the_game_plays_them(self):
        music = max(sox_levels(path)[1] for path in self.tracks.values()) + game_level_db("music")
        for name in ("blip", "step_wood", "step_stone", "step_gravel", "step_grass"):
            with self.subTest(effect=name):
                _, body = sox_levels(self.effects[name], "trim", "0", "0.08")
                self.assertGreaterEqual(body + game_level_db("effects") - music, -6.0)
                self.assertLessEqual(body + game_level_db("effects") - music, 0.0)

    def test_nothing_starts_or_stops_with_a_click(self):
        for name, path in sorted({**self.tracks, **self.effects}.items()):
            with self.subTest(file=name):
                x = samples(path)
                if name in self.effects:
                    self.assertLess(abs(x[0]), 0.002, "starts at silence")
                    self.assertLess(abs(x[-1]), 0.002, "ends at silence")
                else:
                    self.assertLess(abs(x[-1] - x[0]), 0.05, "the loop joins without a jump")
                if name not in NOISY:
                    self.assertLess(steepest_bend(x), 0.2)


if __name__ == "__main__":
    unittest.main()
