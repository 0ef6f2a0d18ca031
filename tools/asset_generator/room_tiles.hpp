#pragma once
#include "canvas.hpp"

// Pieces shared by the room pictures. A room picture has 16 pixels per cell;
// boxes below are in picture pixels.
constexpr int cellSize = 16;

// Horizontal wooden planks with staggered joints and grain.
void paintPlankFloor(Canvas& canvas, int x, int y, int w, int h, int seed);
// Square stone tiles in two tones, 8 pixels each.
void paintTileFloor(Canvas& canvas, int x, int y, int w, int h);
// The top of a wall seen from above: dark brick with a lit rim along the
// sides named (towards the room).
void paintWallTop(Canvas& canvas, int x, int y, int w, int h, bool rimLeft, bool rimRight, bool rimTop,
                  bool rimBottom);

// The face of the back wall, two cells high: cornice, paper, chair rail,
// panelled wainscot and skirting.
struct WallColours {
    Colour paper, paperPattern, panel, panelDark, panelLight;
};
void paintBackWall(Canvas& canvas, int x, int y, int w, const WallColours& colours);

// What every indoor room has around its floor: the back wall's shadow along
// the top of the floor, the side walls' along the left, and the left, right
// and bottom walls seen from above, one cell thick.
void paintRoomFrame(Canvas& canvas);

// Darkens the floor in a box: fully, or every other pixel for a soft edge.
void castShadow(Canvas& canvas, int x, int y, int w, int h, bool soft);
// A soft oval shadow (dithered) on the floor.
void castOvalShadow(Canvas& canvas, int x, int y, int w, int h);

// Draws a sprite built on its own canvas with an ink outline around it.
void placeOutlined(Canvas& canvas, Canvas sprite, int x, int y);
