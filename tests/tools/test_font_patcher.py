"""The font patcher (tools/font_patcher): the build's font is DotGothic16 with its capital I redrawn
and the Romanian letters ă, ș, ț, Ă, Ș, Ț added; nothing else changes.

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

# Every glyph whose outline or metrics differ between two fonts, the I's new outline,
# the characters the second font maps that the first does not (code, glyph, advance, the
# advance of the letter it is drawn from), and the tables that differ otherwise.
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
print(b.getGlyphOrder()[:len(a.getGlyphOrder())] == a.getGlyphOrder())
ca, cb = a.getBestCmap(), b.getBestCmap()
print(all(cb.get(code) == name for code, name in ca.items()))
base = {0x102: "A", 0x103: "a", 0x218: "S", 0x219: "s", 0x21A: "T", 0x21B: "t"}
print(" ".join("%X:%s:%d:%d" % (code, cb[code], b["hmtx"][cb[code]][0],
                                a["hmtx"][ca[ord(base[code])]][0] if code in base else -1)
               for code in sorted(set(cb) - set(ca))))
for sub in b["cmap"].tables:
    if sub.isUnicode() and any(code not in sub.cmap for code in set(cb) - set(ca)):
        print("table cmap %d/%d misses an added letter" % (sub.platformID, sub.platEncID))
for table in ("OS/2", "GPOS", "GSUB"):
    if a[table].compile(a) != b[table].compile(b):
        print("table", table)
# The horizontal line metrics and extents; the count of stored metrics follows the glyphs.
# Of the vertical ones (the game writes no vertical text) the line's: the commas below
# reach further down than the vertical advance of a Latin letter, so its extents grow.
for table, kept in (("hhea", lambda k: k != "numberOfHMetrics"), ("vhea", lambda k: k in ("ascent", "descent", "lineGap"))):
    fields = lambda font: {k: v for k, v in vars(font[table]).items() if kept(k) and k != "tableTag"}
    if fields(a) != fields(b):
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

    def test_only_the_capital_i_changes_and_the_romanian_letters_come_with_their_letters_advance(self):
        result = self.patch(SHIPPED)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = subprocess.run([python(), "-c", COMPARE, SHIPPED, self.out], capture_output=True, text=True,
                                check=True).stdout.splitlines()
        self.assertEqual(report[0], "I", "glyphs that changed")
        points, x_min, x_max, y_min, y_max, advance = map(int, report[1].split())
        # The stem with a bar of three dots at its top and its foot, as tall as before.
        self.assertEqual((x_min, x_max, y_min, y_max, advance), (153, 349, -28, 787, 500))
        self.assertGreater(points, 4)
        self.assertEqual(report[2:4], ["True", "True"], "the shipped glyphs and characters keep their places")
        added = {}
        for entry in report[4].split():
            code, name, advance, base_advance = entry.split(":")
            added[int(code, 16)] = (name, int(advance), int(base_advance))
        self.assertEqual(sorted(added), [0x102, 0x103, 0x218, 0x219, 0x21A, 0x21B], "the letters added")
        for code, (name, advance, base_advance) in added.items():
            self.assertEqual(advance, base_advance, "%s (%s) keeps its letter's advance" % (chr(code), name))
        self.assertEqual(report[5:], [], "tables that changed")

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
