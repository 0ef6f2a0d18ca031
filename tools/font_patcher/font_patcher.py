#!/usr/bin/env python3
"""Writes the game's font: DotGothic16 with a capital I that cannot be taken for a lower-case l.

Usage: font_patcher.py <DotGothic16-Regular.ttf> <out.ttf>

In DotGothic16 the capital I is a bare stem, one dot wide, like the lower-case l,
so a name such as "Ilinca" reads "llinca" on screen. The patcher redraws the I
on the font's own dot grid as a stem with a bar of three dots at its top and its
bottom, as pixel fonts draw it. Nothing else changes: the I keeps its advance
width and its height, every other glyph, metric and table stays as it was (the
digital signature, which no longer matches, is dropped). The modified font stays
under the SIL Open Font License of DotGothic16, which names no reserved font name.
It exits with 1 and one line on standard error when the source is not the font
it expects, and then writes nothing.
"""
import os
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram

# The dot grid of DotGothic16 in font units (1000 to the em): dots step about 62 units
# and each dot is about 73 units wide, so neighbouring dots overlap by a sliver.
# These are the edges the font's own glyphs use for the columns and rows the I touches.
STEM = (213, 286)           # column 3 of 0..6: the stem of I, l and |
SERIF = (153, 349)          # columns 2..4, as the flag of the 1 and the bars of the T spread
TOP = (715, 787)            # the top row of the capitals (cap height 787)
BOTTOM = (-28, 46)          # the bottom row on the baseline, as the foot of the L
TIP = 4                     # how far the bar ends come to a point (see serif_i_outline)

# The I as DotGothic16 ships it; anything else means another font or version.
EXPECTED_I = [(213, 787), (286, 787), (286, -28), (213, -28)]
EXPECTED_ADVANCE = 500


def serif_i_outline(pen):
    """One clockwise contour: the top bar, the stem, the bottom bar.

    The far ends of the bars come to a point TIP units deep (a twentieth of a dot, too
    little to see) rather than standing upright. The renderer's automatic hinting sets
    a letter's advance from its outermost upright edges; with no upright edge at the
    bar ends, those stay the stem's, and the I keeps on screen the advance it had,
    at every size."""
    (sl, sr), (el, er), (tb, tt), (bb, bt) = STEM, SERIF, TOP, BOTTOM
    top_mid, bottom_mid = (tb + tt) / 2, (bb + bt) / 2
    points = [(el + TIP, tt), (er - TIP, tt), (er, top_mid), (er - TIP, tb), (sr, tb),
              (sr, bt), (er - TIP, bt), (er, bottom_mid), (er - TIP, bb),
              (el + TIP, bb), (el, bottom_mid), (el + TIP, bt), (sl, bt),
              (sl, tb), (el + TIP, tb), (el, top_mid)]
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()


def patch(font):
    """Redraws the capital I of a loaded DotGothic16; returns an error text or None."""
    glyph_name = font.getBestCmap().get(ord("I"))
    if glyph_name is None:
        return "the font has no capital I"
    glyf = font["glyf"]
    coordinates, _, _ = glyf[glyph_name].getCoordinates(glyf)
    advance, _ = font["hmtx"][glyph_name]
    if [tuple(p) for p in coordinates] != EXPECTED_I or advance != EXPECTED_ADVANCE:
        return "its capital I is not the bare stem of DotGothic16 1.000; check the grid before patching"

    pen = TTGlyphPen(font.getGlyphSet())
    serif_i_outline(pen)
    glyph = pen.glyph()
    # The old hinting program names the old points; the game's renderer hints on its own.
    glyph.program = ttProgram.Program()
    glyph.program.fromBytecode(b"")
    glyph.recalcBounds(glyf)
    glyf[glyph_name] = glyph
    font["hmtx"][glyph_name] = (advance, glyph.xMin)

    if "DSIG" in font:
        del font["DSIG"]
    names = font["name"]
    for record in names.names:
        if record.nameID == 3:
            names.setName(record.toUnicode() + ";QuorvinSerifI", 3, record.platformID, record.platEncID,
                          record.langID)
        elif record.nameID == 5:
            names.setName(record.toUnicode() + "; capital I with bars (Quorvin Pendulator)", 5,
                          record.platformID, record.platEncID, record.langID)
    return None


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: font_patcher.py <DotGothic16-Regular.ttf> <out.ttf>\n")
        return 2
    source, target = argv[1], argv[2]
    try:
        font = TTFont(source, recalcTimestamp=False)
    except Exception as error:  # fontTools reports unreadable fonts with many exception types
        sys.stderr.write("%s: error: cannot read the font: %s\n" % (source, error))
        return 1
    problem = patch(font)
    if problem:
        sys.stderr.write("%s: error: %s\n" % (source, problem))
        return 1
    folder = os.path.dirname(os.path.abspath(target))
    os.makedirs(folder, exist_ok=True)
    partial = target + ".part"
    font.save(partial)
    os.replace(partial, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
