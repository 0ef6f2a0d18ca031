#!/usr/bin/env python3
"""Writes the converter's test maps through Tiled itself, so they are maps as Tiled writes them.

    QT_QPA_PLATFORM=offscreen python3 make_maps.py <folder with school_tiles.tsx and .png>

The map below is written once per layer format and run through `tiled --export-map`,
which writes it back in that format; the results are the *.tmx files beside this script.
Only needed again when the map changes: the tests read the committed files.
"""
import base64
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 6, 5

FORMATS = {
    "csv": 'encoding="csv"',
    "base64": 'encoding="base64"',
    "zlib": 'encoding="base64" compression="zlib"',
    "gzip": 'encoding="base64" compression="gzip"',
}


def grid(cells, layer_format="csv"):
    rows = [[0] * W for _ in range(H)]
    for (column, row), gid in cells.items():
        rows[row][column] = gid
    if layer_format == "csv":
        return ",\n".join(",".join(str(v) for v in row) for row in rows)
    raw = b"".join(struct.pack("<I", v) for row in rows for v in row)
    packed = {"base64": raw, "zlib": zlib.compress(raw), "gzip": gzip.compress(raw)}[layer_format]
    return "   " + base64.b64encode(packed).decode() + "\n  "


def floor():
    cells = {}
    for row in range(H):
        for column in range(W):
            edge = row in (0, H - 1) or column in (0, W - 1)
            cells[(column, row)] = 9 if edge else 1      # wall top (shape 1), plank floor (shape 0)
    cells[(4, 3)] = 16                                    # a corner: shape 7
    cells[(5, 2)] = 0                                     # a hole in the wall: no tile at all
    return cells


FURNITURE = {(1, 1): 30, (2, 1): 42, (3, 0): 34}          # crate (1), cobweb (none), fern leaves (none)
HIDDEN = {(2, 2): 30}                                      # a crate on a hidden layer: not there


def properties(**values):
    lines = []
    for name, value in values.items():
        name = name.replace("_", " ")
        kind = ""
        if isinstance(value, tuple):
            kind, value = ' type="%s"' % value[0], value[1]
        if "\n" in str(value):
            lines.append('    <property name="%s"%s>%s</property>' % (name, kind, value))
        else:
            lines.append('    <property name="%s"%s value="%s"/>' % (name, kind, value))
    return "   <properties>\n" + "\n".join(lines) + "\n   </properties>\n"


def obj(ident, kind, x, y, w=None, h=None, gid=None, name=None, point=False, **props):
    attrs = ['id="%d"' % ident]
    if name:
        attrs.append('name="%s"' % name)
    attrs.append('type="%s"' % kind)
    if gid:
        attrs.append('gid="%d"' % gid)
    attrs += ['x="%g"' % x, 'y="%g"' % y]
    if w is not None:
        attrs += ['width="%g"' % w, 'height="%g"' % h]
    body = properties(**props) if props else ""
    if point:
        body += "   <point/>\n"
    if not body:
        return "  <object %s/>\n" % " ".join(attrs)
    return "  <object %s>\n%s  </object>\n" % (" ".join(attrs), body)


def objects():
    actions = (
        obj(1, "passage", 64, 32, 16, 16, name="way out", room="elsewhere", exit="+x")
        + obj(2, "interaction", 16, 16, 16, 16, name="the crate",
              dialogue="* A crate.\nIt is nailed shut.\n/ 1 g\napple")
        + obj(3, "picture", 32, 64, 16, 16, gid=41, name="lamp", file="lamp.png", place="front")
        + obj(4, "picture", 48, 64, 16, 16, gid=33, place="back")
        + obj(5, "variable", 40, 40, point=True, variable="visits", change="+= 1")
        + obj(6, "gift", 56, 40, point=True, item="apple", count=("int", 2))
        + obj(7, "branch", 16, 48, 16, 16, name="first visit", condition="var visits 0 1+",
              outcome_0=("object", 20), outcome_1=("object", 21))
        + obj(8, "shape", 32, 16, 16, 16, shape=("int", 4))
        + obj(9, "nothing", 48, 16, 16, 16)
    )
    outcomes = (
        obj(20, "interaction", 0, 0, 16, 16, dialogue="* First time here.")
        + obj(21, "branch", 0, 0, 16, 16, name="key", condition="inv give key", outcome_1=("object", 22))
        + obj(22, "picture", 0, 16, 16, 16, gid=41, file="lamp.png", place="back")
    )
    return actions, outcomes


def map_text(layer_format, tileset):
    actions, outcomes = objects()
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="{W}" height="{H}" tilewidth="16" tileheight="16" infinite="0" nextlayerid="6" nextobjectid="23">
{tileset}
 <layer id="1" name="floor" width="{W}" height="{H}">
  <data encoding="csv">
{grid(floor(), layer_format)}
</data>
 </layer>
 <layer id="2" name="furniture" width="{W}" height="{H}">
  <data encoding="csv">
{grid(FURNITURE, layer_format)}
</data>
 </layer>
 <layer id="3" name="hidden crate" width="{W}" height="{H}" visible="0">
  <data encoding="csv">
{grid(HIDDEN, layer_format)}
</data>
 </layer>
 <objectgroup id="4" name="actions">
{actions} </objectgroup>
 <objectgroup id="5" name="outcomes" visible="0">
{outcomes} </objectgroup>
</map>
""".replace('<data encoding="csv">', "<data %s>" % FORMATS[layer_format])


def export(source_text, target, folder, extra=()):
    source = os.path.join(folder, "source.tmx")
    with open(source, "w") as out:
        out.write(source_text)
    subprocess.run(["tiled", "--export-map", *extra, "tmx", source, os.path.join(folder, "out.tmx")], check=True,
                   stderr=subprocess.DEVNULL)
    shutil.copy(os.path.join(folder, "out.tmx"), os.path.join(HERE, target))


def main():
    tiles = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        for name in ("school_tiles.tsx", "school_tiles.png"):
            shutil.copy(os.path.join(tiles, name), folder)
        external = ' <tileset firstgid="1" source="school_tiles.tsx"/>'
        for layer_format in FORMATS:
            export(map_text(layer_format, external), "room_%s.tmx" % layer_format, folder)
        export(map_text("csv", external), "room_embedded.tmx", folder, ["--embed-tilesets"])
        flipped = map_text("csv", external).replace("0,30,42,0,0,0", "0,2147483678,42,0,0,0", 1)
        export(flipped, "room_flipped.tmx", folder)


if __name__ == "__main__":
    main()
