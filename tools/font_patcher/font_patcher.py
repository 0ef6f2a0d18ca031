#!/usr/bin/env python3
"""Writes the game's font: DotGothic16 with a capital I that cannot be taken for a lower-case l,
and with the Romanian letters it lacks (ă, ș, ț and their capitals).

Usage: font_patcher.py <DotGothic16-Regular.ttf> <out.ttf>

In DotGothic16 the capital I is a bare stem, one dot wide, like the lower-case l,
so a name such as "Ilinca" reads "llinca" on screen. The patcher redraws the I
on the font's own dot grid as a stem with a bar of three dots at its top and its
bottom, as pixel fonts draw it.

DotGothic16 has no ă, ș, ț, Ă, Ș or Ț, so a Romanian name ("Ciocănel", "Ștefan")
could not be written. The patcher adds them, drawn on the same dot grid from the
font's own letters: the a, s, t, S and T as they are, and the shortened A that
the font's Â stands on, with a breve above or a comma below made of dots. Each
keeps the advance of its letter. Nothing else changes: the I keeps its advance
width and its height, every other glyph, metric and table stays as it was but
for the character map, which gains the six letters (the digital signature, which
no longer matches, is dropped). The modified font stays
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

# The dot grid's columns 0..6 and rows (row 0 stands on the baseline, row 13 is the
# top of the accents over capitals), as the font's Latin letters use them.
COLUMNS = [(28, 102), (91, 163), (153, 225), (214, 287), (276, 349), (338, 410), (400, 472)]
ROW_BOTTOMS = [-28, 35, 97, 159, 220, 282, 344, 406, 468, 529, 591, 653, 715, 777]
ROW_TOPS = [46, 107, 169, 231, 293, 355, 417, 478, 540, 602, 664, 726, 787, 849]
ROW_HEIGHT = 74             # below the baseline a dot is as tall as on it: rows overlap by a sliver
ROW_STEP = 62               # below the baseline, rows go on at the grid's pitch,
COMMA_DROP = 22             # and the comma's a third of a dot lower still: see COMMA_BELOW
# The t stands half a dot left of the grid: its stem covers these units.
T_STEM = (184, 256)

# A mark's dots as (column, row); a column may be an (x left, x right) span of its own.
# The breve over the small a sits where the font's â has its circumflex, two rows above
# the letter, six dots wide; over the capital it stands in the top two rows, five dots
# wide, clear of the A's peak. The comma below hangs under the letter's middle with one
# empty row between, so it never joins the letter as a cedilla would; the renderer's
# hinting rounds that row away unless the comma starts a little lower than the grid's
# row (COMMA_DROP), and then keeps it empty from size 16 on.
SMALL_BREVE = [(0, 12), (5, 12), (1, 11), (2, 11), (3, 11), (4, 11)]
CAPITAL_BREVE = [(1, 13), (5, 13), (2, 12), (3, 12), (4, 12)]
COMMA_BELOW = [(3, -2), (2, -3)]
T_COMMA_BELOW = [(T_STEM, -2), ((T_STEM[0] - ROW_STEP, T_STEM[1] - ROW_STEP), -3)]

# New letter: (code, glyph name, base glyph, contours of the base it keeps (None: all), mark).
# The capital A with a breve stands on the body of the Â, the A the font shortens for an
# accent above: contour 0 of the Â is its circumflex.
ADDED_LETTERS = [
    (0x103, "abreve", "a", None, SMALL_BREVE),
    (0x102, "Abreve", "Acircumflex", slice(1, None), CAPITAL_BREVE),
    (0x219, "scommaaccent", "s", None, COMMA_BELOW),
    (0x218, "Scommaaccent", "S", None, COMMA_BELOW),
    (0x21B, "tcommaaccent", "t", None, T_COMMA_BELOW),
    (0x21A, "Tcommaaccent", "T", None, COMMA_BELOW),
]
# The circumflex of the Â: three rows over the shortened A, nothing of it lower than this.
ACCENT_BOTTOM = ROW_BOTTOMS[11]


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


def row_span(row):
    if row >= 0:
        return ROW_BOTTOMS[row], ROW_TOPS[row]
    bottom = ROW_BOTTOMS[0] + row * ROW_STEP - COMMA_DROP
    return bottom, bottom + ROW_HEIGHT


def dot_rectangles(dots):
    """The (left, bottom, right, top) of each dot of a mark."""
    rectangles = []
    for column, row in dots:
        left, right = COLUMNS[column] if isinstance(column, int) else column
        bottom, top = row_span(row)
        rectangles.append((left, bottom, right, top))
    return rectangles


def union_outlines(rectangles):
    """The outlines of the area the rectangles cover, each a clockwise list of corners,
    as the font draws a mark: neighbouring dots make one contour, a staircase where they
    step, not a pile of overlapping squares (the renderer's hinting would round the
    overlaps apart)."""
    xs = sorted({x for left, _, right, _ in rectangles for x in (left, right)})
    ys = sorted({y for _, bottom, _, top in rectangles for y in (bottom, top)})

    def covered(i, j):
        if not (0 <= i < len(xs) - 1 and 0 <= j < len(ys) - 1):
            return False
        x, y = (xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2
        return any(left < x < right and bottom < y < top for left, bottom, right, top in rectangles)

    # Every side of a covered cell that borders an uncovered one, walked with the area on the right.
    following = {}
    for i in range(len(xs) - 1):
        for j in range(len(ys) - 1):
            if not covered(i, j):
                continue
            if not covered(i - 1, j):
                following[(i, j)] = (i, j + 1)
            if not covered(i, j + 1):
                following[(i, j + 1)] = (i + 1, j + 1)
            if not covered(i + 1, j):
                following[(i + 1, j + 1)] = (i + 1, j)
            if not covered(i, j - 1):
                following[(i + 1, j)] = (i, j)
    outlines = []
    while following:
        start = min(following)
        loop = [start]
        point = following.pop(start)
        while point != start:
            loop.append(point)
            point = following.pop(point)
        # Only the corners: a point between two sides in line goes.
        corners = []
        for k, (i, j) in enumerate(loop):
            (pi, pj), (ni, nj) = loop[k - 1], loop[(k + 1) % len(loop)]
            if not ((pi == i == ni) or (pj == j == nj)):
                corners.append((xs[i], ys[j]))
        outlines.append(corners)
    return outlines


def pointed_sides(corners):
    """The outline with each upright side come to a point TIP units deep, as the bars of
    the I: the renderer's hinting then fits the letter by the letter's own upright edges,
    not the mark's, and the letter keeps its advance and its shape at every size."""
    points = []
    for k, (x, y) in enumerate(corners):
        next_x, next_y = corners[(k + 1) % len(corners)]
        if next_x != x:
            continue
        # Walked clockwise, the inside lies right of the way: east going up, west going down.
        inward = TIP if next_y > y else -TIP
        points += [(x + inward, y), (x, (y + next_y) / 2), (x + inward, next_y)]
    return points


def mark_outline(pen, dots):
    for outline in union_outlines(dot_rectangles(dots)):
        corners = pointed_sides(outline)
        pen.moveTo(corners[0])
        for corner in corners[1:]:
            pen.lineTo(corner)
        pen.closePath()


def base_outline(pen, glyf, name, keep):
    """Copies the chosen contours of a glyph (the font's Latin letters have only corner points)."""
    coordinates, ends, _ = glyf[name].getCoordinates(glyf)
    starts = [0] + [end + 1 for end in ends[:-1]]
    contours = list(zip(starts, ends))
    for start, end in contours[keep] if keep is not None else contours:
        pen.moveTo(tuple(coordinates[start]))
        for index in range(start + 1, end + 1):
            pen.lineTo(tuple(coordinates[index]))
        pen.closePath()


def check_bases(font):
    """Returns an error text when a letter to add is there already or a base is not as expected."""
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    for code, name, base, keep, _ in ADDED_LETTERS:
        if code in cmap or name in glyf:
            return "it has a %s already" % chr(code)
        if base not in glyf or glyf[base].isComposite():
            return "it has no simple glyph %s to draw %s from" % (base, chr(code))
        _, _, flags = glyf[base].getCoordinates(glyf)
        if any(not flag & 1 for flag in flags):
            return "its %s is not drawn on the dot grid" % base
    coordinates, ends, _ = glyf["Acircumflex"].getCoordinates(glyf)
    if len(ends) != 3 or min(y for _, y in coordinates[:ends[0] + 1]) != ACCENT_BOTTOM:
        return "its Â is not the circumflex over the shortened A of DotGothic16 1.000"
    return None


def add_letters(font):
    """Adds the letters of ADDED_LETTERS to every Unicode character map of the font."""
    glyf, hmtx, vmtx = font["glyf"], font["hmtx"], font.get("vmtx")
    for code, name, base, keep, mark in ADDED_LETTERS:
        pen = TTGlyphPen(font.getGlyphSet())
        base_outline(pen, glyf, base, keep)
        mark_outline(pen, mark)
        glyph = pen.glyph()
        glyph.program = ttProgram.Program()
        glyph.program.fromBytecode(b"")
        glyph.recalcBounds(glyf)
        glyf[name] = glyph
        hmtx[name] = (hmtx[base][0], glyph.xMin)
        if vmtx is not None:
            vmtx[name] = vmtx[base]
    # The glyf table has appended the new glyphs to its order; the font takes that order.
    font.setGlyphOrder(list(glyf.glyphOrder))
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, name, _, _, _ in ADDED_LETTERS:
                table.cmap[code] = name


def patch(font):
    """Redraws the capital I of a loaded DotGothic16 and adds the Romanian letters it lacks;
    returns an error text or None."""
    glyph_name = font.getBestCmap().get(ord("I"))
    if glyph_name is None:
        return "the font has no capital I"
    glyf = font["glyf"]
    coordinates, _, _ = glyf[glyph_name].getCoordinates(glyf)
    advance, _ = font["hmtx"][glyph_name]
    if [tuple(p) for p in coordinates] != EXPECTED_I or advance != EXPECTED_ADVANCE:
        return "its capital I is not the bare stem of DotGothic16 1.000; check the grid before patching"
    problem = check_bases(font)
    if problem:
        return problem

    pen = TTGlyphPen(font.getGlyphSet())
    serif_i_outline(pen)
    glyph = pen.glyph()
    # The old hinting program names the old points; the game's renderer hints on its own.
    glyph.program = ttProgram.Program()
    glyph.program.fromBytecode(b"")
    glyph.recalcBounds(glyf)
    glyf[glyph_name] = glyph
    font["hmtx"][glyph_name] = (advance, glyph.xMin)
    add_letters(font)

    if "DSIG" in font:
        del font["DSIG"]
    names = font["name"]
    for record in names.names:
        if record.nameID == 3:
            names.setName(record.toUnicode() + ";QuorvinSerifI", 3, record.platformID, record.platEncID,
                          record.langID)
        elif record.nameID == 5:
            names.setName(record.toUnicode() + "; capital I with bars, ă ș ț added (Quorvin Pendulator)", 5,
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
