"""The font patcher (tools/font_patcher): the build's font is DotGothic16 with only its capital I redrawn.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools -p test_font_patcher.py
The patcher runs with the interpreter the build found (fontTools comes with Debian's python3).
"""
import os
import re
import subprocess
import tempfile
import unittest

from tool_rig import REPOSITORY, build_dir

PATCHER = os.path.join(REPOSITORY, "tools", "font_patcher", "font_patcher.py")
SHIPPED = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"

# Every glyph whose outline or metrics differ between two fonts, and the I's new outline.
COMPARE = r"""
import sys
from fontTools.ttLib import TTFont
a, b = TTFont(sys.argv[1]), TTFont(sys.argv[2])
ga, gb = a["glyf"], b["glyf"]
changed = [n for n in a.getGlyphOrder()
           if ga[n].getCoordinates(ga)[0] != gb[n].getCoordinates(gb)[0] or a["hmtx"][n][0] != b["hmtx"][n][0]
           or (n in a["vmtx"].metrics and a["vmtx"][n] != b["vmtx"][n])]
print(" ".join(changed))
print(len(gb["I"].getCoordinates(gb)[0]), gb["I"].xMin, gb["I"].xMax, gb["I"].yMin, gb["I"].yMax, b["hmtx"]["I"][0])
for table in ("hhea", "OS/2", "cmap", "GPOS", "GSUB", "vhea"):
    if a[table].compile(a) != b[table].compile(b):
        print("table", table)
"""


def python():
    """The interpreter the build runs the patcher with."""
    with open(os.path.join(build_dir(), "CMakeCache.txt")) as cache:
        return re.search(r"^QP_PYTHON3:FILEPATH=(.*)$", cache.read(), re.M).group(1)


class FontPatcher(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="qp-font-")
        self.out = os.path.join(self.folder.name, "font.ttf")

    def tearDown(self):
        self.folder.cleanup()

    def patch(self, source):
        return subprocess.run([python(), PATCHER, source, self.out], capture_output=True, text=True)

    def test_only_the_capital_i_changes_and_keeps_its_advance(self):
        result = self.patch(SHIPPED)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = subprocess.run([python(), "-c", COMPARE, SHIPPED, self.out], capture_output=True, text=True,
                                check=True).stdout.splitlines()
        self.assertEqual(report[0], "I", "glyphs that changed")
        points, x_min, x_max, y_min, y_max, advance = map(int, report[1].split())
        # The stem with a bar of three dots at its top and its foot, as tall as before.
        self.assertEqual((x_min, x_max, y_min, y_max, advance), (153, 349, -28, 787, 500))
        self.assertGreater(points, 4)
        self.assertEqual(report[2:], [], "tables that changed")

    def test_refuses_what_is_not_dotgothic16_and_writes_nothing(self):
        not_a_font = os.path.join(self.folder.name, "notes.ttf")
        with open(not_a_font, "w") as f:
            f.write("no font here\n")
        cases = [not_a_font, os.path.join(self.folder.name, "missing.ttf")]
        for source in cases:
            with self.subTest(source=source):
                result = self.patch(source)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr, r"^%s: error: .+\n$" % re.escape(source))
                self.assertFalse(os.path.exists(self.out))

    def test_the_build_writes_the_patched_font(self):
        built = os.path.join(build_dir(), "game", "Files", "other", "FFFForward.TTF")
        self.assertEqual(self.patch(SHIPPED).returncode, 0)
        with open(built, "rb") as a, open(self.out, "rb") as b:
            self.assertEqual(a.read(), b.read(), "the game's font is the patcher's output")


if __name__ == "__main__":
    unittest.main()
