/*
 * Low-level painters shared by the room pictures: floors, wall tops, the back wall band, shadows
 * and outlined sprite placement. The floor, wall and shadow patterns take their phase from
 * absolute canvas coordinates, so areas painted by separate calls line up. paintRoomFrame shades
 * the floor edges and then lays the wall tops over the left, right and bottom cell border.
 */
#include "room_tiles.hpp"

void paintPlankFloor(Canvas& canvas, int x, int y, int w, int h, int seed)
{
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // Planks run in rows 4 pixels tall; the last pixel row of each is the dark gap between
            // rows.
            const int row = py / 4;
            const int inRow = py % 4;
            // Each row gets its own offset, so joints are staggered from row to row. For example,
            // with offset 10 the 28-pixel planks of that row meet at px 18, 46 and so on.
            const int offset = grain(row, 0, seed) % 28;
            const int plank = (px + offset) / 28;
            const bool joint = (px + offset) % 28 == 0;
            // The tone is fixed per plank and row, so a whole plank shares its base colour; tone 0
            // gives a tan plank.
            const int tone = grain(plank, row, seed + 1) % 5;
            Colour colour = tone == 0 ? Colour::Tan : Colour::WoodLight;
            if (inRow == 3 || joint)
                colour = Colour::Wood;
            else if (grain((px + offset) / 6, py, seed + 2) < 18)
                colour = tone == 0 ? Colour::WoodLight : Colour::Wood;
            else if (inRow == 0 && grain(px, py, seed + 3) < 40)
                colour = Colour::Tan;
            canvas.put(x + px, y + py, colour);
        }
}

void paintTileFloor(Canvas& canvas, int x, int y, int w, int h)
{
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const int wx = x + px;
            const int wy = y + py;
            // The chequer uses world coordinates, so a small patch such as a doorway matches the
            // neighbouring room's tiles. For example, wx 8 and wy 0 give (1 + 0) % 2 = 1, a dark
            // tile.
            const bool dark = ((wx / 8) + (wy / 8)) % 2 == 1;
            Colour colour = dark ? Colour::Tan : Colour::Parchment;
            // Dark tiles get a lighter edge on their last column and last row.
            if (dark && (wx % 8 == 7 || wy % 8 == 7))
                colour = Colour::WoodLight;
            else if (grain(wx, wy, 17) < 5)
                colour = dark ? Colour::WoodLight : Colour::Tan;
            else if (!dark && grain(wx, wy, 19) < 4)
                colour = Colour::Cream;
            canvas.put(wx, wy, colour);
        }
}

void paintWallTop(Canvas& canvas, int x, int y, int w, int h, bool rimLeft, bool rimRight, bool rimTop,
                  bool rimBottom)
{
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const int row = (y + py) / 4;
            // Bricks are 4 pixels tall and 8 wide; every other course is shifted by 4, so vertical
            // joints alternate as in a running bond.
            const int shift = (row % 2) * 4;
            const bool mortar = (y + py) % 4 == 3 || (x + px + shift) % 8 == 0;
            canvas.put(x + px, y + py, mortar ? Colour::Ink : Colour::Shadow);
            if (!mortar && grain(x + px, y + py, 23) < 30)
                canvas.put(x + px, y + py, Colour::SlateDark);
        }
    // A rim is an Ink outer line with a Slate line inside it, drawn only on the sides the caller
    // asks for, usually those facing the floor.
    if (rimLeft) {
        canvas.vline(x, y, y + h - 1, Colour::Ink);
        canvas.vline(x + 1, y, y + h - 1, Colour::Slate);
    }
    if (rimRight) {
        canvas.vline(x + w - 1, y, y + h - 1, Colour::Ink);
        canvas.vline(x + w - 2, y, y + h - 1, Colour::Slate);
    }
    if (rimTop) {
        canvas.hline(x, x + w - 1, y, Colour::Ink);
        canvas.hline(x, x + w - 1, y + 1, Colour::Slate);
    }
    if (rimBottom) {
        canvas.hline(x, x + w - 1, y + h - 1, Colour::Ink);
        canvas.hline(x, x + w - 1, y + h - 2, Colour::Slate);
    }
}

// Paints a band 32 pixels tall from y: a moulding on rows 0 to 4, wallpaper on rows 5 to 19, a
// rail on rows 20 to 22, panels on rows 23 to 29 and a shadowed foot on rows 30 and 31.
void paintBackWall(Canvas& canvas, int x, int y, int w, const WallColours& colours)
{
    canvas.hline(x, x + w - 1, y, Colour::Ink);
    canvas.fillRect(x, y + 1, w, 2, Colour::Shadow);
    canvas.hline(x, x + w - 1, y + 3, Colour::WoodDark);
    canvas.hline(x, x + w - 1, y + 4, Colour::Wood);
    for (int py = 5; py < 20; ++py)
        for (int px = 0; px < w; ++px) {
            const int wx = x + px;
            Colour colour = colours.paper;
            // Wallpaper stripes fall every 8 canvas pixels, with a dot between them every fourth
            // row.
            if (wx % 8 == 0)
                colour = colours.paperPattern;
            else if (wx % 8 == 4 && (py % 4) == 1)
                colour = colours.paperPattern;
            canvas.put(wx, y + py, colour);
        }
    // Darkens the wallpaper's top row with a dither, as shadow under the moulding.
    canvas.dither(x, y + 5, w, 1, Colour::Shadow);
    canvas.hline(x, x + w - 1, y + 20, Colour::WoodLight);
    canvas.hline(x, x + w - 1, y + 21, Colour::Wood);
    canvas.hline(x, x + w - 1, y + 22, Colour::WoodDark);
    for (int py = 23; py < 30; ++py)
        for (int px = 0; px < w; ++px) {
            const int wx = x + px;
            // Panels are 16 pixels wide, with a dark left edge, a light inner line on the left and
            // top and a dark inner line on the right.
            const int inPanel = wx % 16;
            Colour colour = colours.panel;
            if (inPanel == 0 || py == 23 || py == 29)
                colour = colours.panelDark;
            else if (inPanel == 2 && py > 24 && py < 28)
                colour = colours.panelLight;
            else if (py == 25 && inPanel > 2 && inPanel < 14)
                colour = colours.panelLight;
            else if (inPanel == 14 && py > 24 && py < 28)
                colour = colours.panelDark;
            canvas.put(wx, y + py, colour);
        }
    canvas.hline(x, x + w - 1, y + 30, Colour::WoodDark);
    canvas.hline(x, x + w - 1, y + 31, Colour::Shadow);
}

void castShadow(Canvas& canvas, int x, int y, int w, int h, bool soft)
{
    canvas.shade(x, y, w, h, soft);
}

void castOvalShadow(Canvas& canvas, int x, int y, int w, int h)
{
    // The ellipse is drawn into a scratch canvas first, and only pixels it covered are darkened.
    Canvas mask(w, h);
    mask.fillEllipse(0, 0, w, h, Colour::Ink);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (mask.at(px, py) != Colour::Clear && ((x + px + y + py) & 1) == 0)
                canvas.put(x + px, y + py, darker(canvas.at(x + px, y + py)));
}

void placeOutlined(Canvas& canvas, Canvas sprite, int x, int y)
{
    // The sprite is a value parameter, so the outline is added to this copy and the caller's
    // canvas is left as it was.
    sprite.outline(Colour::Ink);
    canvas.blit(sprite, x, y);
}

void paintRoomFrame(Canvas& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    // The floor along the foot of the back wall gets two hard-shaded rows, then two soft ones. The
    // strip along the left wall is shaded softly, and the walls are painted afterwards.
    castShadow(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, 2, false);
    castShadow(canvas, cellSize, 2 * cellSize + 2, width - 2 * cellSize, 2, true);
    castShadow(canvas, cellSize, 2 * cellSize, 2, height - 3 * cellSize, true);
    paintWallTop(canvas, 0, 0, cellSize, height, false, true, false, false);
    paintWallTop(canvas, width - cellSize, 0, cellSize, height, true, false, false, false);
    // The bottom wall is painted after the side walls, so its top rim runs across their lower
    // ends.
    paintWallTop(canvas, 0, height - cellSize, width, cellSize, false, false, true, false);
    // Restores the side walls' inner ink rim on the two rows the bottom wall's rim overwrote, so
    // the corners join.
    canvas.vline(cellSize - 1, height - cellSize, height - cellSize + 1, Colour::Ink);
    canvas.vline(width - cellSize, height - cellSize, height - cellSize + 1, Colour::Ink);
}
