/*
 * Draws the clockwork ornaments pixel by pixel onto a Canvas, using fixed arithmetic and keeping
 * no state between calls. A gear is built in its own scratch canvas with a pixel of margin and
 * shaded by testing each pixel's four neighbours. It is then outlined if asked and blitted so its
 * centre lands on the given point; a radius of 5 or less goes to a hand-drawn 9 x 9 cog. The brass
 * frame stacks coloured rings from the outside in, shades its lower and right sides and adds
 * corner rivets. Parchment and clock hands draw straight onto the target canvas.
 */
#include "ornaments.hpp"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Below a radius of 6 a computed gear turns to mush: a hand-drawn 9 x 9 cog instead.
void drawSmallGear(Canvas& canvas, int cx, int cy, Colour light, Colour body, Colour dark, bool outlined,
                   Colour hole)
{
    // '#' is metal, 'o' the axle hole and '.' stays clear; the middle 'o' sits at (4, 4).
    static const char* const rows[9] = {
        "...###...",
        ".#.###.#.",
        "..#####..",
        "####o####",
        "###ooo###",
        "####o####",
        "..#####..",
        ".#.###.#.",
        "...###...",
    };
    // One pixel wider than the pattern on every side, so cell (x, y) goes to (x + 1, y + 1) and
    // the outline has room around the teeth.
    Canvas gear(11, 11);
    auto metal = [&](int x, int y) {
        // Cells off the pattern count as not metal, so the outer teeth get edge shading as well.
        return x >= 0 && y >= 0 && x < 9 && y < 9 && rows[y][x] == '#';
    };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            if (rows[y][x] == 'o') {
                gear.put(x + 1, y + 1, hole);
            } else if (metal(x, y)) {
                Colour colour = body;
                // Edges open above or to the left turn light, and edges open below or to the right
                // turn dark. Dark is tested second, so it wins on a one-pixel spur; hole cells
                // count as open, which shades the hub's rim.
                if (!metal(x, y - 1) || !metal(x - 1, y))
                    colour = light;
                if (!metal(x, y + 1) || !metal(x + 1, y))
                    colour = dark;
                gear.put(x + 1, y + 1, colour);
            }
        }
    if (outlined) {
        gear.outline(Colour::Ink);
        // Whatever the outline left in the hole, its centre (5, 5) is set again: clear for a
        // see-through hole, ink otherwise.
        if (hole == Colour::Clear)
            gear.put(5, 5, Colour::Clear);
        else
            gear.put(5, 5, Colour::Ink);
    }
    // Pattern centre (4, 4) became gear pixel (5, 5), so the offset of 5 puts it on (cx, cy).
    canvas.blit(gear, cx - 5, cy - 5);
}

} // namespace

void drawGear(Canvas& canvas, int cx, int cy, int radius, int teeth, Colour light, Colour body, Colour dark,
              bool outlined, Colour hole)
{
    // The small cog has a fixed shape, so `teeth` and `radius` play no part there.
    if (radius <= 5) {
        drawSmallGear(canvas, cx, cy, light, body, dark, outlined, hole);
        return;
    }
    // Parts of the gear: 0 outside, 1 metal, 2 recess between the spokes, 3 axle hole.
    const int size = 2 * radius + 3;
    // size = 2r + 3 leaves a pixel beyond the teeth on each side. With centre r + 1.5, the middle
    // of pixel r + 1 is the gear's centre; for r = 10, size is 23 and centre is 11.5.
    const double centre = radius + 1.5;
    // For r = 10 the depth is max(2, 1.3) = 2, giving a rim of 8 and a hub of 3; radii 6 and 7 get
    // teeth one pixel deep.
    const double toothDepth = radius >= 8 ? std::max(2.0, radius * 0.13) : 1.0;
    const double rim = radius - toothDepth;
    const double hub = std::max(1.0, radius * 0.3);
    const bool spoked = radius >= 7;
    const int spokes = radius >= 14 ? 6 : 4;
    std::vector<int> part(static_cast<std::size_t>(size * size), 0);
    auto partAt = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= size || py >= size)
            return 0;
        return part[static_cast<std::size_t>(py * size + px)];
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const double dx = px + 0.5 - centre;
            const double dy = py + 0.5 - centre;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const double angle = std::atan2(dy, dx);
            // cos(teeth * angle) is positive on `teeth` equal arcs of the circle, one per tooth.
            const bool tooth = std::cos(teeth * angle) > 0.0;
            int value = 0;
            if (distance <= rim || (tooth && distance <= radius))
                value = 1;
            // For r = 10, every metal pixel closer than 3 * 0.55 + 0.3 = 1.95 to the centre
            // becomes the hole.
            if (value == 1 && distance < hub * 0.55 + 0.3)
                value = 3;
            else if (value == 1 && spoked && distance > hub + 0.8 && distance < rim - 2.0) {
                // This is zero along the spoke directions (multiples of 2π / spokes) and grows
                // with angle and distance away from them. Past max(1, 0.09r), metal in the band
                // from hub + 0.8 to rim - 2 (3.8 to 6 for r = 10) becomes recess, leaving the
                // spokes as strips.
                const double spoke = std::fabs(std::sin(spokes * angle / 2.0)) * distance;
                if (spoke > std::max(1.0, radius * 0.09))
                    value = 2;
            }
            part[static_cast<std::size_t>(py * size + px)] = value;
        }
    Canvas gear(size, size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const int value = partAt(px, py);
            if (value == 2) {
                // Recess pixels just below or right of metal lie in its shadow.
                const bool shadowed = partAt(px, py - 1) == 1 || partAt(px - 1, py) == 1;
                gear.put(px, py, shadowed ? darker(dark) : dark);
            } else if (value == 3) {
                gear.put(px, py, hole);
            } else if (value == 1) {
                Colour colour = body;
                if (partAt(px, py - 1) != 1 || partAt(px - 1, py) != 1)
                    colour = light;
                if (partAt(px, py + 1) != 1 || partAt(px + 1, py) != 1)
                    colour = dark;
                gear.put(px, py, colour);
            }
        }
    if (outlined) {
        gear.outline(Colour::Ink);
        // Hole pixels with metal on any side are inked, lining the axle hole.
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px)
                if (partAt(px, py) == 3 && (partAt(px - 1, py) == 1 || partAt(px + 1, py) == 1 ||
                                            partAt(px, py - 1) == 1 || partAt(px, py + 1) == 1))
                    gear.put(px, py, Colour::Ink);
    }
    // Pixel r + 1 holds the centre, so this offset centres the gear on (cx, cy).
    canvas.blit(gear, cx - radius - 1, cy - radius - 1);
}

void drawRivet(Canvas& canvas, int x, int y)
{
    // Five pixels in a plus, leaving the corners open so it reads round: gold on the top and left,
    // brass in the middle, dark brass on the right and below.
    canvas.put(x + 1, y, Colour::Gold);
    canvas.put(x, y + 1, Colour::Gold);
    canvas.put(x + 1, y + 1, Colour::Brass);
    canvas.put(x + 2, y + 1, Colour::BrassDark);
    canvas.put(x + 1, y + 2, Colour::BrassDark);
}

void drawBrassFrame(Canvas& canvas, int x, int y, int w, int h, int thickness)
{
    for (int i = 0; i < thickness; ++i) {
        Colour colour = Colour::Brass;
        // Rings go from the outside in, and rings 0 and 1 are tested first, so they win on narrow
        // frames. Thickness 3 gives Ink, Gold, Ink; 4 gives Ink, Gold, BrassDark, Ink; 5 adds
        // plain Brass in the middle.
        if (i == 0)
            colour = Colour::Ink;
        else if (i == 1)
            colour = Colour::Gold;
        else if (i == thickness - 1)
            colour = Colour::Ink;
        else if (i == thickness - 2)
            colour = Colour::BrassDark;
        canvas.frameRect(x + i, y + i, w - 2 * i, h - 2 * i, colour);
    }
    // The bottom and right sides sit in shade.
    for (int i = 1; i < thickness - 2; ++i) {
        // Rings 1 to thickness - 3 are redrawn along the bottom and right: ring 1 in Brass over
        // its gold, deeper rings in BrassDark. Starting one pixel in keeps the gold at the ends
        // that meet the top and left.
        canvas.hline(x + i + 1, x + w - 1 - i, y + h - 1 - i, i == 1 ? Colour::Brass : Colour::BrassDark);
        canvas.vline(x + w - 1 - i, y + i + 1, y + h - 1 - i, i == 1 ? Colour::Brass : Colour::BrassDark);
    }
    // Clipped corners.
    canvas.put(x, y, Colour::Clear);
    canvas.put(x + w - 1, y, Colour::Clear);
    canvas.put(x, y + h - 1, Colour::Clear);
    canvas.put(x + w - 1, y + h - 1, Colour::Clear);
    if (thickness >= 4) {
        // Centres the 3 x 3 rivet across the band. Thickness 5 gives offset 1, so the rivet covers
        // rings 1 to 3; thickness 4 gives 0.
        const int offset = (thickness - 3) / 2;
        drawRivet(canvas, x + offset, y + offset);
        drawRivet(canvas, x + w - 3 - offset, y + offset);
        drawRivet(canvas, x + offset, y + h - 3 - offset);
        drawRivet(canvas, x + w - 3 - offset, y + h - 3 - offset);
    }
}

void drawParchment(Canvas& canvas, int x, int y, int w, int h, int seed)
{
    canvas.fillRect(x, y, w, h, Colour::Parchment);
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            // Grain values below 4 give a Cream fleck and those above 253 a Tan one; every other
            // pixel keeps the Parchment fill.
            const int value = grain(xx, yy, seed);
            if (value < 4)
                canvas.put(xx, yy, Colour::Cream);
            else if (value > 253)
                canvas.put(xx, yy, Colour::Tan);
        }
    // A soft darker rim, as old paper has.
    canvas.dither(x, y, w, 1, Colour::Tan);
    canvas.dither(x, y + h - 1, w, 1, Colour::Tan);
    canvas.dither(x, y, 1, h, Colour::Tan);
    canvas.dither(x + w - 1, y, 1, h, Colour::Tan);
}

void drawClockHands(Canvas& canvas, int cx, int cy, int hour, int minute, int minuteLength, int hourLength,
                    Colour colour, bool mirrored)
{
    const double pi = 3.14159265358979;
    // side negates the x part of each hand, swapping left and right for a dial seen from behind.
    const double side = mirrored ? -1.0 : 1.0;
    // A hand of a few pixels points along the nearest of the eight directions a
    // pixel row can take: drawn at its true angle, the hour hand at ten rises
    // less than a pixel over its length, lies flat, and ten o'clock reads as nine.
    const auto hand = [&](double turns, int length) {
        // Angles run clockwise from twelve: x grows with sin, and screen y shrinks with cos.
        const double angle = turns * 2.0 * pi;
        if (length > 3) {
            const int tipX = cx + static_cast<int>(std::lround(side * std::sin(angle) * length));
            const int tipY = cy - static_cast<int>(std::lround(std::cos(angle) * length));
            canvas.line(cx, cy, tipX, tipY, colour);
            return;
        }
        // Rounds to the nearest multiple of π / 4. At ten o'clock, 5π/3 ≈ 300° snaps to 315°,
        // giving dx = lround(-0.71) = -1 and dy = -1; the loop then puts length + 1 pixels up and
        // to the left, centre included.
        const double eighth = std::round(angle / (pi / 4.0)) * (pi / 4.0);
        const int dx = static_cast<int>(std::lround(side * std::sin(eighth)));
        const int dy = -static_cast<int>(std::lround(std::cos(eighth)));
        for (int step = 0; step <= length; ++step)
            canvas.put(cx + dx * step, cy + dy * step, colour);
    };
    hand(minute / 60.0, minuteLength);
    // The hour hand advances with the minutes: 10:30 gives 10.5 / 12 of a turn, and hour % 12
    // makes 22 and 10 point the same way.
    hand(((hour % 12) + minute / 60.0) / 12.0, hourLength);
}
