"""room_preview: draws a room to a PNG at its drawn scale, with an optional overlay.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools
"""
import os
import struct
import tempfile
import unittest
import zlib

from tool_rig import PICTURE_COLOUR, ROOM_COLOUR, FixtureFolder, png_pixels, run_tool, tool

CELL = 64            # design units (output pixels) per cell: 16 picture pixels drawn 4 times enlarged
FLOOR = ROOM_COLOUR            # the colour of the fixture's room pictures
LAMP = PICTURE_COLOUR          # the colour of the fixture's other pictures


def preview(*args):
    return run_tool([tool("room_preview")] + list(args), display=True)


def strip_png(colours, frame_width, height):
    """A horizontal strip of frames, each of one colour."""
    row = b"\x00" + b"".join(bytes(colour) * frame_width for colour in colours)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", frame_width * len(colours), height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height)) +
            chunk(b"IEND", b""))


def centre_of_cell(rows, column, row):
    return rows[row * CELL + CELL // 2][column * CELL + CELL // 2]


class RoomPreviewTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="qp-preview-")

    def tearDown(self):
        for name in os.listdir(self.out):
            os.remove(os.path.join(self.out, name))
        os.rmdir(self.out)

    def draw(self, files, name, *extra):
        path = os.path.join(self.out, name)
        code, output, errors = preview("library", path, "--files", files, *extra)
        self.assertEqual(code, 0, errors)
        return png_pixels(path), output

    def test_draws_the_room_at_four_times_its_picture_with_its_pictures_placed(self):
        with FixtureFolder("clean") as files:
            (width, height, rows), _ = self.draw(files, "dark.png")
            (_, _, lit), _ = self.draw(files, "lit.png", "--set", "lamp_on=1")
        # The library is 5 x 5 cells and its picture 80 x 80 pixels.
        self.assertEqual((width, height), (5 * CELL, 5 * CELL))
        self.assertEqual(centre_of_cell(rows, 3, 2), FLOOR)
        # The lamp stands on cell (3, 2) only while lamp_on selects the branch's picture.
        self.assertEqual(centre_of_cell(lit, 3, 2), LAMP)
        self.assertEqual(centre_of_cell(lit, 2, 2), FLOOR)

    def test_an_animated_picture_is_drawn_at_its_first_frame(self):
        with FixtureFolder("clean") as files:
            room = os.path.join(files, "rooms", "library")
            # The lamp as a strip of two frames: the first in the lamp's colour, the second in another.
            with open(os.path.join(room, "lamp.png"), "wb") as out:
                out.write(strip_png([LAMP, (20, 200, 220, 255)], 16, 16))
            with open(os.path.join(room, "format.txt")) as source:
                text = source.read()
            self.assertIn("2 i the lamp\nlamp.png\nfront\n", text)
            with open(os.path.join(room, "format.txt"), "w") as out:
                out.write(text.replace("2 i the lamp\nlamp.png\nfront\n",
                                       "3 i the lamp\nlamp.png\nfront\nframes 2 200\n"))
            (_, _, lit), _ = self.draw(files, "lit.png", "--set", "lamp_on=1")
        # Frame 0 alone stands on cell (3, 2): one cell wide, not the whole strip's two.
        self.assertEqual(centre_of_cell(lit, 3, 2), LAMP)
        self.assertEqual(centre_of_cell(lit, 4, 2), FLOOR)

    def test_overlay_marks_solid_parts_action_cells_and_passages(self):
        with FixtureFolder("clean") as files:
            (_, _, plain), _ = self.draw(files, "plain.png")
            (width, height, marked), legend = self.draw(files, "overlay.png", "--overlay")
        self.assertEqual((width, height), (5 * CELL, 5 * CELL))
        self.assertIn("t passage: green frame", legend)
        self.assertNotEqual(plain, marked)
        # A wall (shape 1) is tinted; the open floor is left as it is.
        self.assertNotEqual(centre_of_cell(marked, 0, 0), FLOOR)
        self.assertEqual(centre_of_cell(marked, 2, 2), FLOOR)
        # Anna's desk at (1, 1) has an interaction: a yellow frame near the cell's edge.
        red, green, blue, _ = marked[1 * CELL + CELL // 2][1 * CELL + 1]
        self.assertTrue(red > 200 and green > 180 and blue < 80, marked[1 * CELL + CELL // 2][1 * CELL + 1])
        # The door at (2, 3) leads down: its arrow is green below the cell's middle.
        red, green, blue, _ = marked[3 * CELL + CELL // 2 + 16][2 * CELL + CELL // 2]
        self.assertTrue(green > 200 and red < 60, (red, green, blue))

    def test_missing_room_fails(self):
        with FixtureFolder("clean") as files:
            code, _, errors = preview("cellar", os.path.join(self.out, "none.png"), "--files", files)
        self.assertEqual(code, 2)
        self.assertIn("no room file", errors)
        self.assertEqual(os.listdir(self.out), [])


if __name__ == "__main__":
    unittest.main()
