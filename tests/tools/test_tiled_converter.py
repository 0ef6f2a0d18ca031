"""tiled_converter: Tiled maps become room folders; bad maps give an error with their place.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools -p 'test_tiled*'
The test maps in tiled/ were written by Tiled itself (tiled/make_maps.py).
"""
import base64
import os
import re
import resource
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

from tool_rig import game_files, png_pixels, run_tool, tool

MAPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tiled")
CELL = 16

# What every encoding of the test map must give: the grid, each code's shape and its records.
# Walls and the tile-less hole at (5, 2) are solid; the crate is solid with its interaction;
# the shape object makes (2, 1) walkable in its upper half only; the corner tile gives shape 7;
# the crate on the hidden layer at (2, 2) is not there; the branch carries its outcomes.
EXPECTED_ROOM = """5 6
 0  0  0  0  0  0
 0  1  2  3  4  0
 0  4  5  6  7  0
 0  8  9 10 11  0
 0  0  0  0  0  0
0 1 0
1 1 1
4 a the crate
* A crate.
It is nailed shut.
/ 1 g
apple
2 4 0
3 0 1
0 - nothing
4 0 0
5 0 1
2 v variable
visits
+= 1
6 0 1
2 g gift
apple
2
7 0 1
2 t way out
elsewhere
+x
8 0 1
1 b first visit
var visits 0 1+
1 a interaction
* First time here.
1 b key
inv give key
0 - nothing
2 i picture
lamp.png
back
9 0 1
2 i lamp
lamp.png
front
10 0 1
2 i picture
picture_4.png
back
11 7 0
"""

TILESET = ("school_tiles.tsx", "school_tiles.png")


def tile_box(rows, column, row, columns=8):
    """The pixels of one 16 x 16 box of a picture, by cell (or by tile of a tileset)."""
    return [line[column * CELL:(column + 1) * CELL] for line in rows[row * CELL:(row + 1) * CELL]]


def tileset_tile(rows, tile_id, columns=8):
    return tile_box(rows, tile_id % columns, tile_id // columns)


class ConverterCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="qp-tiled-")
        for name in TILESET:
            shutil.copy(os.path.join(game_files(), "tiles", name), self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def place(self, name, text=None):
        """Puts a test map (or the given text under its name) beside the tileset; gives its path."""
        path = os.path.join(self.folder, name)
        if text is None:
            shutil.copy(os.path.join(MAPS, name), path)
        else:
            with open(path, "w") as out:
                out.write(text)
        return path

    def convert(self, map_path, room="room"):
        out = tempfile.mkdtemp(prefix="out-", dir=self.folder) + "/" + room
        code, output, errors = run_tool([tool("tiled_converter"), map_path, out])
        return code, output, errors, out

    def assert_refused(self, code, errors, out, path, line):
        self.assertEqual(code, 1, errors)
        prefix = "tiled_converter: %s%s: error: " % (path, ":%d" % line if line else "")
        self.assertTrue(errors.startswith(prefix), "%r does not start with %r" % (errors, prefix))
        self.assertEqual(len(errors.strip().split("\n")), 1, errors)
        self.assertFalse(os.path.exists(out), "a refused map leaves no room folder")


class GoodMapsTest(ConverterCase):
    ENCODINGS = ("csv", "base64", "zlib", "gzip", "embedded")

    def test_every_layer_format_gives_the_same_room(self):
        pictures = {}
        for encoding in self.ENCODINGS:
            with self.subTest(encoding=encoding):
                code, output, errors, out = self.convert(self.place("room_%s.tmx" % encoding), encoding)
                self.assertEqual(code, 0, errors)
                self.assertIn("6 x 5 cells, 12 cell codes, 11 records, 2 pictures", output)
                with open(os.path.join(out, "format.txt")) as room:
                    self.assertEqual(room.read(), EXPECTED_ROOM)
                self.assertEqual(sorted(os.listdir(out)), ["format.txt", "image.png", "lamp.png", "picture_4.png"])
                pictures[encoding] = {name: png_pixels(os.path.join(out, name))
                                      for name in ("image.png", "lamp.png", "picture_4.png")}
        for encoding in self.ENCODINGS[1:]:
            self.assertEqual(pictures[encoding], pictures["csv"], encoding)

    def test_the_picture_composites_the_visible_layers(self):
        code, _, errors, out = self.convert(self.place("room_csv.tmx"))
        self.assertEqual(code, 0, errors)
        width, height, rows = png_pixels(os.path.join(out, "image.png"))
        self.assertEqual((width, height), (6 * CELL, 5 * CELL))
        _, _, tiles = png_pixels(os.path.join(self.folder, "school_tiles.png"))
        wall, plank, crate, lamp, plant = 8, 0, 29, 40, 32
        self.assertEqual(tile_box(rows, 0, 0), tileset_tile(tiles, wall))
        # The crate of the hidden layer is left out: its cell shows the floor alone.
        self.assertEqual(tile_box(rows, 2, 2), tileset_tile(tiles, plank))
        # The visible crate lies over the floor: neither the floor nor the clear-backed tile alone.
        crate_cell = tile_box(rows, 1, 1)
        self.assertNotEqual(crate_cell, tileset_tile(tiles, plank))
        self.assertNotEqual(crate_cell, tileset_tile(tiles, crate))
        self.assertEqual(crate_cell[0][0], tileset_tile(tiles, plank)[0][0])
        # The hole in the wall at (5, 2) has no tile: clear.
        self.assertEqual(tile_box(rows, 5, 2)[8][8][3], 0)
        # Picture objects become files of their tile, not part of the room picture.
        self.assertEqual(png_pixels(os.path.join(out, "lamp.png"))[2], tileset_tile(tiles, lamp))
        self.assertEqual(png_pixels(os.path.join(out, "picture_4.png"))[2], tileset_tile(tiles, plant))
        self.assertEqual(tile_box(rows, 2, 3), tileset_tile(tiles, plank))


def line_of(text, anchor):
    for number, line in enumerate(text.split("\n"), 1):
        if anchor in line:
            return number
    raise AssertionError("anchor %r not in the map" % anchor)


def first_payload(text, cut):
    """Changes the first base64 payload of a layer with cut(payload)."""
    match = re.search(r"(<data encoding=\"base64\"[^>]*>\s*)(\S+)", text)
    return text[:match.start(2)] + cut(match.group(2)) + text[match.end(2):]


# (case, map it starts from, change to the map text, anchor of the line the error names, words the error says)
BAD_MAPS = [
    ("malformed XML", "csv", lambda t: t.replace("</layer>", "</layr>", 1), "</layr>", "not a well-formed XML file"),
    ("no map at all", "csv", lambda t: "<tileset/>\n", "<tileset/>", "not a Tiled map"),
    ("empty file", "csv", lambda t: "", "", "not a well-formed XML file"),
    ("flipped tile", "flipped", lambda t: t, "2147483678", "layer 'furniture', cell (1, 1): the tile is flipped"),
    ("word in CSV", "csv", lambda t: t.replace("9,1,1,1,16,9", "9,1,x,1,16,9"), "9,1,x,1,16,9",
     "layer 'floor': cell (2, 3): 'x' is no tile number"),
    ("too few tiles", "csv", lambda t: t.replace("9,9,9,9,9,9\n</data>", "9,9,9,9,9\n</data>", 1),
     '<data encoding="csv">', "layer 'floor': the layer holds 29 tiles for the map's 30 cells"),
    ("too many tiles", "csv", lambda t: t.replace("9,9,9,9,9,9\n</data>", "9,9,9,9,9,9,9\n</data>", 1),
     "9,9,9,9,9,9,9", "more tiles than the map's 30 cells"),
    ("tile of no tileset", "csv", lambda t: t.replace("0,0,0,34,0,0", "0,0,0,340,0,0"), "0,0,0,340,0,0",
     "layer 'furniture', cell (3, 0): tile 340 belongs to no tileset"),
    ("zstd compression", "zlib", lambda t: t.replace('compression="zlib"', 'compression="zstd"', 1),
     'compression="zstd"', "compression 'zstd' is not supported"),
    ("damaged zlib data", "zlib", lambda t: first_payload(t, lambda p: p[:12]), "<data",
     "layer 'floor': the zlib layer data is damaged or cut short"),
    ("damaged gzip data", "gzip", lambda t: first_payload(t, lambda p: p[:16] + "AAAAAAAA" + p[24:]), "<data",
     "the gzip layer data is damaged"),
    ("stray character in base64", "base64", lambda t: first_payload(t, lambda p: "*" + p[1:]), "<data",
     "base64 layer data holds the character '*'"),
    ("base64 cut short", "base64", lambda t: first_payload(t, lambda p: p[:40]), "<data",
     "the layer holds 7 and a part tiles for the map's 30 cells"),
    ("missing tileset file", "csv", lambda t: t.replace('source="school_tiles.tsx"', 'source="nowhere.tsx"'),
     "<tileset", "the tileset file"),
    ("infinite map", "csv", lambda t: t.replace('infinite="0"', 'infinite="1"'), "<map", "the map is infinite"),
    ("large cells", "csv", lambda t: t.replace('tilewidth="16" tileheight="16" infinite', 'tilewidth="32" '
                                                'tileheight="32" infinite'), "<map", "a room cell is 16 x 16"),
    ("image layer", "csv", lambda t: t.replace(' <objectgroup id="4"', ' <imagelayer id="9" name="sky">'
                                               '<image source="sky.png"/></imagelayer>\n <objectgroup id="4"'),
     "<imagelayer", "image layer 'sky' is not supported"),
    ("see-through layer", "csv", lambda t: t.replace('name="furniture" width="6"', 'name="furniture" opacity="0.5" '
                                                     'width="6"'), 'name="furniture"', "has opacity 0.5"),
    ("unknown class", "csv", lambda t: t.replace('type="gift"', 'type="present"'), 'type="present"',
     "object 6 in layer 'actions': unknown class 'present'"),
    ("object without class", "csv", lambda t: t.replace(' type="nothing"', ''), '<object id="9"',
     "object 9 in layer 'actions': the object has no class"),
    ("missing property", "csv", lambda t: t.replace('<property name="room" value="elsewhere"/>', ''),
     'name="way out"', "object 1 'way out' in layer 'actions': a passage needs the property 'room'"),
    ("misspelt property", "csv", lambda t: t.replace('<property name="place" value="back"/>',
                                                     '<property name="plac" value="back"/>', 1), 'name="plac"',
     "a picture has no property 'plac'"),
    ("bad exit", "csv", lambda t: t.replace('value="+x"', 'value="up"'), 'value="up"', "exit 'up' is none of"),
    ("bad change", "csv", lambda t: t.replace('value="+= 1"', 'value="+ 1"'), 'value="+ 1"',
     "change '+ 1' is none of"),
    ("bad count", "csv", lambda t: t.replace('name="count" type="int" value="2"', 'name="count" value="two"'),
     'name="count"', "count 'two' is not a number"),
    ("bad shape", "csv", lambda t: t.replace('name="shape" type="int" value="4"', 'name="shape" value="12"'),
     'name="shape"', "shape '12' is not a shape from 0 to 9"),
    ("unknown condition", "csv", lambda t: t.replace("var visits 0 1+", "when visits 0 1+"), "when visits",
     "condition 'when visits 0 1+' is none the game knows"),
    ("outcome past the condition's", "csv", lambda t: t.replace('name="outcome 1" type="object" value="22"',
                                                                'name="outcome 2" type="object" value="22"'),
     'name="outcome 2"', "'outcome 2' is past the condition's 2 outcomes"),
    ("outcome of no object", "csv", lambda t: t.replace('type="object" value="22"', 'type="object" value="99"'),
     'value="99"', "'outcome 1' points at object 99, which the map does not hold"),
    ("branch inside itself", "csv", lambda t: t.replace('type="object" value="22"', 'type="object" value="7"'),
     'type="object" value="7"', "object 21 'key' in layer 'outcomes': 'outcome 1' leads back to object 7"),
    ("object outside the map", "csv", lambda t: t.replace('name="way out" type="passage" x="64"',
                                                          'name="way out" type="passage" x="640"'),
     'name="way out"', "lies outside the map's 6 x 5 cells"),
    ("picture off the grid", "csv", lambda t: t.replace('gid="41" x="32"', 'gid="41" x="33"'), 'x="33"',
     "object 3 'lamp' in layer 'actions' stands off the grid"),
    ("stretched picture", "csv", lambda t: t.replace('gid="41" x="32" y="64" width="16"',
                                                     'gid="41" x="32" y="64" width="32"'), 'width="32"',
     "the tile is drawn stretched"),
    ("rotated object", "csv", lambda t: t.replace('type="nothing" x="48"', 'type="nothing" rotation="90" x="48"'),
     'rotation="90"', "is rotated"),
    ("ellipse", "csv", lambda t: t.replace('<object id="9" type="nothing" x="48" y="16" width="16" height="16"/>',
                                           '<object id="9" type="nothing" x="48" y="16" width="16" height="16">'
                                           '<ellipse/></object>'), '<object id="9"', "is a ellipse"),
]

# Faults in the tileset file: the error names the TSX and its line.
BAD_TILESETS = [
    ("shape out of range", lambda t: t.replace('name="shape" type="int" value="0"', 'name="shape" type="int" '
                                               'value="12"', 1), 'value="12"', "is not a whole number from 0 to 9"),
    ("missing picture", lambda t: t.replace('source="school_tiles.png"', 'source="missing.png"'),
     'source="missing.png"', "cannot load the tileset picture"),
    ("no tile count", lambda t: t.replace(' tilecount="42"', ''), "<tileset", "lacks its attribute 'tilecount'"),
]


class BadMapsTest(ConverterCase):
    def test_bad_maps_are_refused_with_their_place(self):
        for case, start, change, anchor, words in BAD_MAPS:
            with self.subTest(case=case):
                with open(os.path.join(MAPS, "room_%s.tmx" % start)) as source:
                    text = change(source.read())
                path = self.place("bad.tmx", text)
                code, _, errors, out = self.convert(path)
                self.assert_refused(code, errors, out, path, line_of(text, anchor) if anchor is not None else 0)
                self.assertIn(words, errors)

    def test_bad_tilesets_are_refused_with_their_place(self):
        with open(os.path.join(self.folder, "school_tiles.tsx")) as source:
            tileset = source.read()
        for case, change, anchor, words in BAD_TILESETS:
            with self.subTest(case=case):
                text = change(tileset)
                tsx = os.path.join(self.folder, "bad.tsx")
                with open(tsx, "w") as out:
                    out.write(text)
                with open(os.path.join(MAPS, "room_csv.tmx")) as source:
                    path = self.place("uses_bad.tmx", source.read().replace("school_tiles.tsx", "bad.tsx"))
                code, _, errors, out = self.convert(path)
                self.assert_refused(code, errors, out, tsx, line_of(text, anchor))
                self.assertIn(words, errors)

    def test_a_missing_map_and_a_wrong_command_line(self):
        code, _, errors, out = self.convert(os.path.join(self.folder, "none.tmx"))
        self.assert_refused(code, errors, out, os.path.join(self.folder, "none.tmx"), 0)
        self.assertIn("cannot open the file", errors)
        code, _, errors, out = self.convert(self.folder)
        self.assert_refused(code, errors, out, self.folder, 0)
        self.assertIn("not a plain file", errors)
        code, _, errors = run_tool([tool("tiled_converter"), "only-one-argument"])
        self.assertEqual(code, 2)
        self.assertIn("usage: tiled_converter", errors)


TILE_KINDS = 42        # the school tileset's tiles: floors and walls, see-through furniture, the lamp...
LARGEST_TILE_COUNT = 256 * 256 * 256


def layered_map(width, height, layers, hidden=0, encoding="csv", painted=True):
    """A map of full tile layers painted with every tile of the school tileset in
    turn, opaque and see-through ones alike (or left unpainted); the first `hidden`
    layers are hidden."""
    gids = [1 + (i * 7 + i // width) % TILE_KINDS if painted else 0 for i in range(width * height)]
    if encoding == "csv":
        data = '<data encoding="csv">\n' + ",\n".join(
            ",".join(str(g) for g in gids[row * width:(row + 1) * width]) for row in range(height)) + "\n</data>"
    else:
        packed = base64.b64encode(zlib.compress(struct.pack("<%dI" % len(gids), *gids))).decode()
        data = '<data encoding="base64" compression="zlib">%s</data>' % packed
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" '
            'renderorder="right-down" width="%d" height="%d" tilewidth="16" tileheight="16" infinite="0">\n'
            ' <tileset firstgid="1" source="school_tiles.tsx"/>\n' % (width, height))
    body = "".join(' <layer id="%d" name="layer %d" width="%d" height="%d"%s>\n  %s\n </layer>\n'
                   % (n + 1, n + 1, width, height, ' visible="0"' if n < hidden else "", data)
                   for n in range(layers))
    return head + body + "</map>\n"


class HugeMapsTest(ConverterCase):
    """The time of a conversion grows with the tiles of the map, no faster; a map past
    the converter's limit is refused with its place before its tiles are read."""

    def convert_timed(self, name, text):
        """Converts the map; gives the converter's CPU seconds (the machine's other work left out)."""
        path = self.place(name, text)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        code, output, errors, _ = self.convert(path)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        self.assertEqual(code, 0, errors)
        return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), output

    # (what doubles, the map, the map with twice its tiles): width x height x layers.
    DOUBLED = [
        ("layers", (32, 32, 2000), (32, 32, 4000)),
        ("cells per layer", (64, 32, 1000), (64, 64, 1000)),
    ]

    def test_twice_the_tiles_take_about_twice_the_time(self):
        for what, single, double in self.DOUBLED:
            with self.subTest(doubled=what):
                once, output = self.convert_timed("once.tmx", layered_map(*single))
                self.assertIn("room of %d x %d cells" % single[:2], output)
                twice, output = self.convert_timed("twice.tmx", layered_map(*double))
                self.assertIn("room of %d x %d cells" % double[:2], output)
                self.assertLess(twice / once, 3.5, "%.2f s, then %.2f s for twice the tiles" % (once, twice))

    def test_the_largest_map_with_200_full_layers_converts_within_a_minute(self):
        seconds, output = self.convert_timed("huge.tmx", layered_map(256, 256, 200))
        self.assertIn("room of 256 x 256 cells", output)
        self.assertLess(seconds, 60, "13 million tiles took %.1f s" % seconds)

    # (layers, of which hidden, refused): only visible layers count towards the limit.
    LIMITS = [
        (256, 0, False),
        (257, 0, True),
        (300, 44, False),
        (300, 43, True),
    ]

    def test_tiles_past_the_limit_are_refused_naming_the_layer(self):
        for layers, hidden, refused in self.LIMITS:
            with self.subTest(layers=layers, hidden=hidden):
                # Every cell of a visible layer counts, painted or not: unpainted ones convert fastest.
                text = layered_map(256, 256, layers, hidden, encoding="zlib", painted=False)
                path = self.place("limit.tmx", text)
                code, output, errors, out = self.convert(path)
                if not refused:
                    self.assertEqual(code, 0, errors)
                    self.assertIn("room of 256 x 256 cells", output)
                    continue
                last = '<layer id="%d" name="layer %d"' % (layers, layers)
                self.assert_refused(code, errors, out, path, line_of(text, last))
                self.assertIn("layer 'layer %d' takes the map's tile layers past %d cells" % (layers, LARGEST_TILE_COUNT),
                              errors)


@unittest.skipUnless(shutil.which("tmxrasterizer"), "tmxrasterizer (Debian package tiled) is not installed")
class ShippedRoomTest(unittest.TestCase):
    """The storeroom is made in Tiled: the game shows exactly what Tiled draws of its map."""

    def test_room_preview_equals_the_maps_layers_as_tiled_draws_them(self):
        folder = tempfile.mkdtemp(prefix="qp-storeroom-")
        try:
            shown = os.path.join(folder, "preview.png")
            drawn = os.path.join(folder, "tiled.png")
            code, _, errors = run_tool([tool("room_preview"), "quorvin_storeroom", shown, "--files", game_files()],
                                       display=True)
            self.assertEqual(code, 0, errors)
            # Tiled's own renderer, 4 times enlarged as the game draws rooms, with the picture objects
            # (their own layer) and without the frames of the action objects.
            the_map = os.path.join(os.path.dirname(game_files()), "..", "maps", "quorvin_storeroom.tmx")
            subprocess.run(["tmxrasterizer", "--scale", "4", "--no-smoothing", "--hide-layer", "actions", the_map,
                            drawn], check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                           capture_output=True, timeout=120)
            preview = png_pixels(shown)
            tiled = png_pixels(self.as_rgba(drawn, folder))
            self.assertEqual(preview[:2], (9 * 64, 7 * 64))
            self.assertEqual(preview[:2], tiled[:2])
            differing = sum(1 for a, b in zip(preview[2], tiled[2]) for p, q in zip(a, b) if p != q)
            self.assertEqual(differing, 0, "%d pixels differ" % differing)
            # The lamp is part of it: the cell under it differs from the room picture alone.
            _, _, room = png_pixels(os.path.join(game_files(), "rooms", "quorvin_storeroom", "image.png"))
            lamp_cell = [row[4 * 64:5 * 64:4] for row in preview[2][5 * 64:6 * 64:4]]
            self.assertNotEqual(lamp_cell, tile_box(room, 4, 5))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    @staticmethod
    def as_rgba(path, folder):
        """Tiled writes its own PNG flavour; the rig reads 8-bit RGBA only."""
        out = os.path.join(folder, "tiled-rgba.png")
        subprocess.run(["convert", path, "-define", "png:color-type=6", "-depth", "8", "PNG32:" + out], check=True)
        return out


if __name__ == "__main__":
    unittest.main()
