"""scripts/draw_pictures.sh and the asset generator behind it: the pictures committed
in Files/ are what the code draws (pixel for pixel), and a picture that differs, is
missing or was taken over by an artist is told apart.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools -p test_draw_pictures.py
"""
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

from tool_rig import REPOSITORY, build_dir, png_pixels, run_tool, tool

SCRIPT = os.path.join(REPOSITORY, "scripts", "draw_pictures.sh")
PICTURE = "items/apple.png"           # a see-through picture: 8-bit RGBA as committed
OTHER = "items/cookie.png"


def rgba_png(rows):
    """An 8-bit RGBA PNG of the given rows of (r, g, b, a)."""
    raw = b"".join(b"\x00" + b"".join(bytes(pixel) for pixel in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def draw_script(*args):
    done = subprocess.run(["bash", SCRIPT] + list(args), env=dict(os.environ, QP_BUILD_DIR=build_dir()),
                          capture_output=True, text=True, timeout=900)
    return done.returncode, done.stdout, done.stderr


class DrawPicturesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The script builds the generator (not part of a build's `all`), then checks.
        cls.check = draw_script("--check")

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="qp-draw-")
        self.files = os.path.join(self.folder, "Files")
        shutil.copytree(os.path.join(REPOSITORY, "Files"), self.files)
        self.by_hand = os.path.join(self.folder, "by_hand.txt")
        with open(self.by_hand, "w") as listing:
            listing.write("# none\n")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def generator(self, *args):
        return run_tool([tool("asset_generator"), self.files, os.path.join(self.folder, "drawn"),
                         "--by-hand", self.by_hand] + list(args))

    def change_one_pixel(self, path, x, y):
        _, _, rows = png_pixels(os.path.join(self.files, path))
        red, green, blue, _ = rows[y][x]
        rows[y][x] = ((red + 1) % 256, green, blue, 255)
        with open(os.path.join(self.files, path), "wb") as out:
            out.write(rgba_png(rows))

    def test_committed_pictures_are_what_the_code_draws(self):
        code, output, error = self.check
        self.assertEqual((code, output), (0, ""), error)

    def test_check_names_each_picture_that_is_not_what_the_code_draws(self):
        def changed(files):
            self.change_one_pixel(PICTURE, 5, 7)

        def missing(files):
            os.remove(os.path.join(files, PICTURE))

        def resized(files):
            with open(os.path.join(files, PICTURE), "wb") as out:
                out.write(rgba_png([[(128, 80, 52, 255)] * 3] * 2))

        cases = [
            (changed, "differs from what the code draws, first at pixel (5, 7)"),
            (missing, "is missing"),
            (resized, "is 3 x 2 pixels, the code draws"),
        ]
        for spoil, problem in cases:
            with self.subTest(problem=problem):
                shutil.rmtree(self.files)
                shutil.copytree(os.path.join(REPOSITORY, "Files"), self.files)
                spoil(self.files)
                code, output, error = self.generator("--check")
                self.assertEqual(code, 1, error)
                lines = output.splitlines()
                self.assertEqual(len(lines), 1, output)
                self.assertTrue(lines[0].startswith(os.path.join(self.files, PICTURE) + ": "), output)
                self.assertIn(problem, lines[0])

    def test_only_and_painted_by_hand_leave_a_changed_picture_alone(self):
        self.change_one_pixel(PICTURE, 0, 0)
        code, output, _ = self.generator("--check", "--only", OTHER[:-len(".png")])
        self.assertEqual((code, output), (0, ""))
        code, output, _ = self.generator("--check", "--only", PICTURE)
        self.assertEqual(code, 1)
        self.assertIn(PICTURE, output)
        with open(self.by_hand, "a") as listing:
            listing.write(PICTURE + "   # repainted\n")
        code, output, _ = self.generator("--check")
        self.assertEqual((code, output), (0, ""))
        # Drawing does not paint over it either.
        before = read_bytes(os.path.join(self.files, PICTURE))
        code, output, _ = self.generator()
        self.assertEqual((code, output), (0, ""))
        self.assertEqual(read_bytes(os.path.join(self.files, PICTURE)), before)
        code, _, error = self.generator("--only", PICTURE)
        self.assertEqual(code, 2)
        self.assertIn("painted by hand", error)

    def test_drawing_restores_what_differs_and_touches_nothing_else(self):
        self.change_one_pixel(PICTURE, 3, 3)
        os.remove(os.path.join(self.files, OTHER))
        untouched = os.path.join(self.files, "rooms", "quorvin_library", "image.png")
        stamp = os.stat(untouched).st_mtime_ns
        code, output, error = self.generator()
        self.assertEqual(code, 0, error)
        self.assertEqual(sorted(output.splitlines()),
                         sorted("drew " + os.path.join(self.files, path) for path in (PICTURE, OTHER)))
        self.assertEqual(os.stat(untouched).st_mtime_ns, stamp)
        self.assertEqual(self.generator("--check")[:2], (0, ""))

    def test_a_room_file_the_game_finds_fault_with_is_not_painted_over(self):
        room = os.path.join(self.files, "rooms", "quorvin_hallway", "format.txt")
        with open(room) as f:
            text = f.read()
        with open(room, "w") as f:
            f.write(text.replace(" 7 ", " x ", 1))
        code, _, error = self.generator("--check")
        self.assertEqual(code, 1)
        self.assertIn(room, error)


if __name__ == "__main__":
    unittest.main()
