/*
 * Paints every tile of the school tileset into one sheet and writes it as a PNG with a matching
 * Tiled TSX. Each Tile entry pairs a name and a collision shape with a painter that draws one 16 x
 * 16 tile from a given top-left pixel. drawSchoolTileset walks the table in order, so a tile's
 * index is both its TSX id and its cell on the sheet: left to right, eight to a row. Many painters
 * draw on a scratch canvas first and then copy it across, outlined or not. The wall pieces cut
 * their tile out of a full back-wall picture, and tilesetText reads the same table to write one
 * property block per tile.
 */
#include "ornaments.hpp"
#include "pictures.hpp"
#include "room_tiles.hpp"

#include <fstream>
#include <functional>
#include <vector>

// The school tileset for rooms made in Tiled: floors, walls, doors, furniture
// and plants in the game's palette, 16 x 16 pixels a tile, eight tiles a row.
// Its TSX gives every tile that decides a cell's collision its "shape"
// property, so a room painted with it walks as it looks. Tiles meant to lie
// over others (furniture, plants, the hanging lamp) have clear backgrounds;
// the lamp and the fern's leaves set no shape, so they can stand over floor
// or serve as pictures in front of the player.

namespace {

// Tiles per sheet row. Both the painting loop and the TSX columns attribute use it, and the row
// comments in the tile table assume eight.
constexpr int columns = 8;

// One tileset entry: the name written to the TSX, the collision shape, and the painter called with
// the sheet and the tile's top-left pixel.
struct Tile {
    const char* name;
    int shape;  // -1: the tile leaves the shape to the tiles under it
    std::function<void(Canvas&, int, int)> paint;
};

// Paper, pattern and three panel tones of the school's back wall. The plain wall pieces, doors and
// windows all use these so their wall parts match.
const WallColours schoolWall = {Colour::GreenDark, Colour::Green, Colour::WoodDark, Colour::Shadow, Colour::Wood};

// The part of a two-cell-high back wall that falls into one tile.
void backWallPart(Canvas& canvas, int x, int y, int part)
{
    // Each call paints the whole two-cell wall and copies one half out of it: part 0 takes picture
    // rows 0..15 and part 1 takes rows 16..31.
    Canvas wall(16, 32);
    paintBackWall(wall, 0, 0, 16, schoolWall);
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            canvas.put(x + px, y + py, wall.at(px, part * 16 + py));
}

void plankFloor(Canvas& canvas, int x, int y, int seed)
{
    // Painting at 0,0 on a scratch canvas makes the planks independent of where the tile sits on
    // the sheet, so a seed always gives the same tile.
    Canvas floor(16, 16);
    paintPlankFloor(floor, 0, 0, 16, 16, seed);
    canvas.blit(floor, x, y);
}

void grass(Canvas& canvas, int x, int y)
{
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px) {
            // The grain value picks one of three greens: below 40 gives Leaf, below 200 gives
            // Green, and anything else gives GreenDark.
            const int g = grain(px, py, 41);
            canvas.put(x + px, y + py, g < 40 ? Colour::Leaf : g < 200 ? Colour::Green : Colour::GreenDark);
        }
}

void flagstones(Canvas& canvas, int x, int y)
{
    canvas.fillRect(x, y, 16, 16, Colour::Grey);
    // Mortar lines run full width at rows 7 and 15, with one joint per course: column 9 in the
    // upper course and column 3 in the lower, so the stones are staggered.
    canvas.hline(x, x + 15, y + 7, Colour::Slate);
    canvas.hline(x, x + 15, y + 15, Colour::Slate);
    canvas.vline(x + 9, y, y + 6, Colour::Slate);
    canvas.vline(x + 3, y + 8, y + 14, Colour::Slate);
    // Speckles only pixels that are still Grey, so the Slate mortar drawn above is never
    // overwritten.
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            if (canvas.at(x + px, y + py) == Colour::Grey && grain(px, py, 43) < 30)
                canvas.put(x + px, y + py, Colour::Silver);
}

void carpet(Canvas& canvas, int x, int y, Colour body, Colour edge, bool top)
{
    canvas.fillRect(x, y, 16, 16, body);
    // The top-edge variant adds an Ink line on row 0 and an edge stripe on row 2. Both variants
    // get dots on row 9 at columns 2, 6, 10 and 14.
    if (top) {
        canvas.hline(x, x + 15, y, Colour::Ink);
        canvas.hline(x, x + 15, y + 2, edge);
    }
    for (int px = 2; px < 16; px += 4)
        canvas.put(x + px, y + 9, edge);
}

void door(Canvas& canvas, int x, int y, bool upper)
{
    // Both halves start from the matching back-wall half so the door stands inside the wall. The
    // upper half adds the frame top and a glass pane; the lower half adds the leaf, a light edge
    // and a rivet.
    if (upper) {
        backWallPart(canvas, x, y, 0);
        canvas.fillRect(x + 1, y + 4, 14, 12, Colour::WoodDark);
        canvas.fillRect(x + 3, y + 6, 10, 10, Colour::Wood);
        canvas.fillRect(x + 5, y + 8, 6, 5, Colour::Sky);
        canvas.put(x + 6, y + 9, Colour::White);
        canvas.frameRect(x + 5, y + 8, 6, 5, Colour::WoodDark);
    } else {
        backWallPart(canvas, x, y, 1);
        canvas.fillRect(x + 1, y, 14, 16, Colour::WoodDark);
        canvas.fillRect(x + 3, y, 10, 16, Colour::Wood);
        canvas.vline(x + 3, y, y + 15, Colour::WoodLight);
        canvas.frameRect(x + 5, y + 3, 6, 8, Colour::WoodDark);
        drawRivet(canvas, x + 10, y + 6);
    }
}

void window(Canvas& canvas, int x, int y, bool upper)
{
    // Like the door, each half first copies its back-wall half; the upper half holds the pane and
    // its glint.
    backWallPart(canvas, x, y, upper ? 0 : 1);
    if (upper) {
        canvas.fillRect(x + 2, y + 5, 12, 11, Colour::Sky);
        canvas.frameRect(x + 2, y + 5, 12, 11, Colour::WoodDark);
        canvas.vline(x + 8, y + 5, y + 15, Colour::WoodDark);
        canvas.line(x + 4, y + 12, x + 6, y + 7, Colour::White);
    } else {
        canvas.fillRect(x + 2, y, 12, 3, Colour::Sky);
        canvas.frameRect(x + 2, y - 1, 12, 4, Colour::WoodDark);
        canvas.hline(x + 1, x + 14, y + 3, Colour::WoodLight);
        canvas.hline(x + 1, x + 14, y + 4, Colour::WoodDark);
    }
}

void doorway(Canvas& canvas, int x, int y)
{
    // A Shadow opening with a WoodDark strip across it; its lower eight rows are dithered with
    // Wood.
    canvas.fillRect(x, y, 16, 16, Colour::Shadow);
    canvas.fillRect(x + 2, y, 12, 16, Colour::WoodDark);
    canvas.dither(x + 2, y + 8, 12, 8, Colour::Wood);
}

void doormat(Canvas& canvas, int x, int y)
{
    // The mat lies on the stone tile floor, with a dithered centre inset two pixels from its
    // BrassDark frame.
    paintTileFloor(canvas, x, y, 16, 16);
    canvas.fillRect(x + 2, y + 3, 12, 10, Colour::Brass);
    canvas.frameRect(x + 2, y + 3, 12, 10, Colour::BrassDark);
    canvas.dither(x + 4, y + 5, 8, 6, Colour::BrassDark);
}

void stairs(Canvas& canvas, int x, int y)
{
    // Four 4-pixel steps alternate Silver and Grey. Each step ends in a Slate line on its last row
    // (rows 3, 7, 11 and 15), and Ink lines at columns 0 and 15 bound the flight.
    for (int step = 0; step < 4; ++step) {
        canvas.fillRect(x, y + step * 4, 16, 4, step % 2 ? Colour::Grey : Colour::Silver);
        canvas.hline(x, x + 15, y + step * 4 + 3, Colour::Slate);
    }
    canvas.vline(x, y, y + 15, Colour::Ink);
    canvas.vline(x + 15, y, y + 15, Colour::Ink);
}

void trapdoor(Canvas& canvas, int x, int y)
{
    // Planks with seed 5 lie under a hatch inset two pixels on each side, with a Wood line across
    // row 7 and a rivet.
    plankFloor(canvas, x, y, 5);
    canvas.fillRect(x + 2, y + 2, 12, 12, Colour::WoodDark);
    canvas.frameRect(x + 2, y + 2, 12, 12, Colour::Ink);
    canvas.hline(x + 3, x + 12, y + 7, Colour::Wood);
    drawRivet(canvas, x + 7, y + 10);
}

void tableHalf(Canvas& canvas, int x, int y, bool left)
{
    Canvas table(16, 16);
    // The left half's top spans columns 1..15 and the right half's spans 0..14, so the tabletop
    // runs unbroken across the seam. Only the outer ends keep a one-pixel margin, and the legs sit
    // at columns 2 and 12.
    table.fillRect(left ? 1 : 0, 2, 15, 9, Colour::WoodLight);
    table.hline(left ? 1 : 0, 15, 2, Colour::Tan);
    table.fillRect(left ? 1 : 0, 11, 15, 2, Colour::Wood);
    table.fillRect(left ? 2 : 12, 13, 2, 3, Colour::WoodDark);
    // The left half carries a Cream sheet and the right half a gear drawn by drawGear.
    if (left)
        table.fillRect(5, 4, 5, 4, Colour::Cream);
    else
        drawGear(table, 7, 6, 3, 6, Colour::Gold, Colour::Brass, Colour::BrassDark, false);
    placeOutlined(canvas, table, x, y);
}

void chair(Canvas& canvas, int x, int y)
{
    Canvas seat(16, 16);
    // Seat back on rows 1..5 and seat on rows 7..11, with two WoodDark legs on rows 12..14 at
    // columns 4 and 11.
    seat.fillRect(4, 1, 8, 5, Colour::Wood);
    seat.hline(4, 11, 1, Colour::WoodLight);
    seat.fillRect(4, 7, 8, 5, Colour::WoodLight);
    seat.vline(4, 12, 14, Colour::WoodDark);
    seat.vline(11, 12, 14, Colour::WoodDark);
    placeOutlined(canvas, seat, x, y);
}

void shelf(Canvas& canvas, int x, int y, bool top)
{
    Canvas case_(16, 16);
    case_.fillRect(0, 0, 16, 16, Colour::WoodDark);
    // The upper half starts book rows at 2 and 9, the lower half at 1, 8 and 15. Each row gets a
    // Wood shelf line five rows below its start.
    for (int row = top ? 2 : 1; row < 16; row += 7) {
        for (int book = 1; book < 15; book += 2) {
            // Grain picks the colour in four bands. An odd value drops the book one pixel and
            // shortens it by one: on row 2, odd gives rows 3..6 and even gives rows 2..6, so every
            // book ends just above the shelf line on row 7.
            const int g = grain(book, row, top ? 51 : 53);
            const Colour colour = g < 64 ? Colour::Red : g < 128 ? Colour::Blue : g < 192 ? Colour::Green : Colour::Tan;
            case_.fillRect(book, row + (g % 2), 2, 5 - (g % 2), colour);
        }
        case_.hline(0, 15, row + 5, Colour::Wood);
    }
    if (top)
        case_.hline(0, 15, 0, Colour::WoodLight);
    // The case fills the whole tile and is blitted without placeOutlined; its Ink frame is drawn
    // straight on the sheet instead.
    canvas.blit(case_, x, y);
    canvas.frameRect(x, y - (top ? 0 : 1), 16, top ? 17 : 17, Colour::Ink);
}

void crate(Canvas& canvas, int x, int y)
{
    Canvas box(16, 16);
    // A framed WoodLight box with two diagonal Wood braces crossing from corner to corner and a
    // Tan top edge.
    box.fillRect(1, 2, 14, 13, Colour::WoodLight);
    box.frameRect(1, 2, 14, 13, Colour::Wood);
    box.line(2, 3, 13, 13, Colour::Wood);
    box.line(2, 13, 13, 3, Colour::Wood);
    box.hline(1, 14, 2, Colour::Tan);
    placeOutlined(canvas, box, x, y);
}

void barrel(Canvas& canvas, int x, int y)
{
    Canvas cask(16, 16);
    // The ellipse rounds the ends and the rectangle squares the sides. One WoodLight stave and
    // Slate hoops on rows 4 and 11 go on top.
    cask.fillEllipse(2, 1, 12, 14, Colour::Wood);
    cask.fillRect(3, 3, 10, 10, Colour::Wood);
    cask.vline(5, 2, 13, Colour::WoodLight);
    cask.hline(3, 12, 4, Colour::Slate);
    cask.hline(3, 12, 11, Colour::Slate);
    placeOutlined(canvas, cask, x, y);
}

void desk(Canvas& canvas, int x, int y)
{
    Canvas top(16, 16);
    top.fillRect(0, 4, 16, 8, Colour::Wood);
    top.hline(0, 15, 4, Colour::WoodLight);
    top.fillRect(0, 12, 16, 3, Colour::WoodDark);
    // The Gold block at columns 10..13, rows 0..4, with a BrassDark line under it, forms the lamp;
    // a Parchment patch lies on the desktop.
    top.fillRect(10, 0, 4, 5, Colour::Gold);
    top.hline(11, 12, 5, Colour::BrassDark);
    top.fillRect(2, 6, 5, 4, Colour::Parchment);
    placeOutlined(canvas, top, x, y);
}

void pottedPlant(Canvas& canvas, int x, int y)
{
    Canvas plant(16, 16);
    // Two overlapping ovals form the foliage, with the WoodLight pot below from row 8 and a Tan
    // rim on that row.
    plant.fillEllipse(2, 0, 12, 9, Colour::Green);
    plant.fillEllipse(4, 1, 6, 5, Colour::Leaf);
    plant.fillRect(4, 8, 8, 7, Colour::WoodLight);
    plant.hline(3, 12, 8, Colour::Tan);
    plant.vline(10, 9, 14, Colour::Wood);
    placeOutlined(canvas, plant, x, y);
}

void fernLeaves(Canvas& canvas, int x, int y)
{
    Canvas leaves(16, 16);
    // Each of the seven tips gets a Green stem from the bottom-middle point (8, 15) and a small
    // Leaf oval. The centre ovals drawn afterwards cover the stems' base.
    const int tips[][2] = {{1, 4}, {4, 0}, {8, 0}, {12, 1}, {15, 5}, {0, 11}, {15, 12}};
    for (const auto& tip : tips) {
        leaves.line(8, 15, tip[0], tip[1], Colour::Green);
        leaves.fillEllipse(tip[0] - 1, tip[1], 3, 4, Colour::Leaf);
    }
    leaves.fillEllipse(4, 7, 8, 9, Colour::Green);
    leaves.fillEllipse(6, 6, 4, 6, Colour::Leaf);
    placeOutlined(canvas, leaves, x, y);
}

void fernPot(Canvas& canvas, int x, int y)
{
    Canvas pot(16, 16);
    // A Green mound on rows 0..5 sits behind the rim, with the pot body from row 5 down and a Wood
    // shade line at column 11.
    pot.fillEllipse(4, 0, 8, 6, Colour::Green);
    pot.fillRect(3, 5, 10, 10, Colour::WoodLight);
    pot.hline(2, 13, 5, Colour::Tan);
    pot.hline(2, 13, 6, Colour::Wood);
    pot.vline(11, 7, 14, Colour::Wood);
    placeOutlined(canvas, pot, x, y);
}

void flowers(Canvas& canvas, int x, int y)
{
    Canvas bed(16, 16);
    bed.fillRect(1, 8, 14, 7, Colour::WoodDark);
    // Five stems stand at columns 2, 5, 8, 11 and 14. Odd-numbered flowers are Red and sit one row
    // lower than the Gold ones.
    for (int i = 0; i < 5; ++i) {
        const int fx = 2 + i * 3;
        bed.vline(fx, 4, 8, Colour::Green);
        bed.fillRect(fx - 1, 2 + (i % 2), 3, 3, i % 2 ? Colour::Red : Colour::Gold);
    }
    placeOutlined(canvas, bed, x, y);
}

void treeTrunk(Canvas& canvas, int x, int y)
{
    Canvas trunk(16, 16);
    // The trunk is four pixels wide at columns 6..9, with a light stripe and a WoodDark oval for
    // the roots at its foot.
    trunk.fillRect(6, 0, 4, 13, Colour::Wood);
    trunk.vline(7, 0, 12, Colour::WoodLight);
    trunk.fillEllipse(3, 11, 10, 4, Colour::WoodDark);
    placeOutlined(canvas, trunk, x, y);
}

void treeCrown(Canvas& canvas, int x, int y)
{
    Canvas crown(16, 16);
    // Fills the whole tile and is blitted without an outline. Dark speckles land only on Green
    // pixels, leaving the Leaf highlight untouched.
    crown.fillEllipse(0, 0, 16, 16, Colour::Green);
    crown.fillEllipse(3, 2, 8, 7, Colour::Leaf);
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            if (crown.at(px, py) == Colour::Green && grain(px, py, 61) < 50)
                crown.put(px, py, Colour::GreenDark);
    canvas.blit(crown, x, y);
}

void bucket(Canvas& canvas, int x, int y)
{
    Canvas pail(16, 16);
    pail.fillRect(4, 6, 8, 8, Colour::Grey);
    pail.fillEllipse(3, 4, 10, 4, Colour::Slate);
    pail.fillEllipse(4, 5, 8, 2, Colour::Sky);
    pail.vline(5, 7, 13, Colour::Silver);
    // The handle is two Silver lines meeting at (8, 0) above the Sky water surface.
    pail.line(3, 5, 8, 0, Colour::Silver);
    pail.line(8, 0, 12, 5, Colour::Silver);
    placeOutlined(canvas, pail, x, y);
}

void broomRack(Canvas& canvas, int x, int y)
{
    Canvas rack(16, 16);
    // A WoodDark rail across rows 1..2 holds two handles: a Tan broom head on the left and a
    // dithered Cream and Silver mop on the right.
    rack.fillRect(0, 1, 16, 2, Colour::WoodDark);
    rack.vline(4, 3, 11, Colour::WoodLight);
    rack.fillRect(2, 11, 5, 4, Colour::Tan);
    rack.vline(11, 3, 10, Colour::WoodLight);
    rack.fillRect(9, 10, 5, 5, Colour::Cream);
    rack.dither(9, 10, 5, 5, Colour::Silver);
    placeOutlined(canvas, rack, x, y);
}

void hangingLamp(Canvas& canvas, int x, int y)
{
    Canvas lamp(16, 16);
    // A BrassDark cord from row 0 hangs a Brass shade, with a Gold lower band and one Cream pixel
    // at its bottom.
    lamp.vline(8, 0, 5, Colour::BrassDark);
    lamp.fillEllipse(4, 5, 9, 7, Colour::Brass);
    lamp.fillRect(6, 11, 5, 3, Colour::Gold);
    lamp.put(8, 14, Colour::Cream);
    lamp.hline(5, 11, 5, Colour::Gold);
    placeOutlined(canvas, lamp, x, y);
}

void cobweb(Canvas& canvas, int x, int y)
{
    // Drawn straight onto the sheet with no fill of its own. Strands for i = 0, 3, 6 and 9 join
    // (x, y+i) to (x+i, y), so the first is a single dot; a diagonal spoke and the two 12-pixel
    // edges follow.
    for (int i = 0; i < 12; i += 3) {
        canvas.line(x, y + i, x + i, y, Colour::Silver);
    }
    canvas.line(x, y, x + 10, y + 10, Colour::Silver);
    canvas.vline(x, y, y + 12, Colour::Silver);
    canvas.hline(x, x + 12, y, Colour::Silver);
}

const std::vector<Tile>& tiles()
{
    // Built once, on the first call. An entry's position is its tile id and fixes its sheet cell,
    // so inserting an entry moves every later tile to a new id and cell.
    static const std::vector<Tile> table = {
        // Row 0: floors.
        {"plank floor", 0, [](Canvas& c, int x, int y) { plankFloor(c, x, y, 3); }},
        {"plank floor, knotted", 0, [](Canvas& c, int x, int y) { plankFloor(c, x, y, 9); }},
        {"stone tiles", 0, [](Canvas& c, int x, int y) { paintTileFloor(c, x, y, 16, 16); }},
        {"red carpet", 0, [](Canvas& c, int x, int y) { carpet(c, x, y, Colour::Red, Colour::Gold, false); }},
        {"red carpet, top edge", 0, [](Canvas& c, int x, int y) { carpet(c, x, y, Colour::Red, Colour::Gold, true); }},
        {"flagstones", 0, flagstones},
        {"grass", 0, grass},
        {"blue rug", 0, [](Canvas& c, int x, int y) { carpet(c, x, y, Colour::Blue, Colour::Sky, false); }},
        // Row 1: walls.
        {"wall top", 1, [](Canvas& c, int x, int y) { paintWallTop(c, x, y, 16, 16, false, false, false, false); }},
        {"wall top, edge below", 1, [](Canvas& c, int x, int y) { paintWallTop(c, x, y, 16, 16, false, false, false, true); }},
        {"wall top, edge left", 1, [](Canvas& c, int x, int y) { paintWallTop(c, x, y, 16, 16, true, false, false, false); }},
        {"wall top, edge right", 1, [](Canvas& c, int x, int y) { paintWallTop(c, x, y, 16, 16, false, true, false, false); }},
        {"back wall, upper", 1, [](Canvas& c, int x, int y) { backWallPart(c, x, y, 0); }},
        {"back wall, lower", 1, [](Canvas& c, int x, int y) { backWallPart(c, x, y, 1); }},
        {"low wall (walk below it)", 5,
         [](Canvas& c, int x, int y) {
             // The lower eight rows are floor. The upper eight are wall top, lit along its bottom
             // edge where it meets the walkable strip.
             paintPlankFloor(c, x, y + 8, 16, 8, 3);
             paintWallTop(c, x, y, 16, 8, false, false, false, true);
         }},
        {"corner (walk lower right)", 7,
         [](Canvas& c, int x, int y) {
             // Floor goes down first. The wall top is then copied only where px < 16 - py, so row
             // 0 takes all 16 pixels and row 15 only column 0, filling the upper-left triangle; a
             // Slate diagonal edges it.
             paintPlankFloor(c, x, y, 16, 16, 3);
             Canvas corner(16, 16);
             paintWallTop(corner, 0, 0, 16, 16, false, false, false, false);
             for (int py = 0; py < 16; ++py)
                 for (int px = 0; px < 16 - py; ++px)
                     c.put(x + px, y + py, corner.at(px, py));
             c.line(x + 15, y, x, y + 15, Colour::Slate);
         }},
        // Row 2: doors and ways through.
        {"door, upper", 1, [](Canvas& c, int x, int y) { door(c, x, y, true); }},
        {"door, lower", 1, [](Canvas& c, int x, int y) { door(c, x, y, false); }},
        {"open doorway", 0, doorway},
        {"doormat", 0, doormat},
        {"window, upper", 1, [](Canvas& c, int x, int y) { window(c, x, y, true); }},
        {"window, lower", 1, [](Canvas& c, int x, int y) { window(c, x, y, false); }},
        {"stairs", 0, stairs},
        {"trapdoor", 0, trapdoor},
        // Row 3: furniture (clear backgrounds: lay them over a floor).
        {"table, left", 1, [](Canvas& c, int x, int y) { tableHalf(c, x, y, true); }},
        {"table, right", 1, [](Canvas& c, int x, int y) { tableHalf(c, x, y, false); }},
        {"chair", 1, chair},
        {"bookshelf, upper", 1, [](Canvas& c, int x, int y) { shelf(c, x, y, true); }},
        {"bookshelf, lower", 1, [](Canvas& c, int x, int y) { shelf(c, x, y, false); }},
        {"crate", 1, crate},
        {"barrel", 1, barrel},
        {"desk with lamp", 1, desk},
        // Row 4: plants and odds.
        {"potted plant", 1, pottedPlant},
        {"fern leaves (over the pot)", -1, fernLeaves},
        {"fern pot", 1, fernPot},
        {"flower bed", 1, flowers},
        {"tree trunk", 1, treeTrunk},
        {"tree crown", -1, treeCrown},
        {"bucket", 1, bucket},
        {"broom rack", 1, broomRack},
        // Row 5: things that hang over the player.
        {"hanging lamp", -1, hangingLamp},
        {"cobweb", -1, cobweb},
    };
    return table;
}

std::string tilesetText(int width, int height)
{
    const int count = static_cast<int>(tiles().size());
    // Writes the TSX by hand: tile size, count, columns and the sheet's real pixel size, then one
    // tile element per id. Names are inserted unescaped, so they must avoid quotes, '<' and '&'.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"school_tiles\" tilewidth=\"16\" "
                       "tileheight=\"16\" tilecount=\"" +
                       std::to_string(count) + "\" columns=\"" + std::to_string(columns) +
                       "\">\n <image source=\"school_tiles.png\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\"/>\n";
    for (int id = 0; id < count; ++id) {
        const Tile& tile = tiles()[static_cast<std::size_t>(id)];
        text += " <tile id=\"" + std::to_string(id) + "\">\n  <properties>\n   <property name=\"name\" value=\"" +
                tile.name + "\"/>\n";
        // Only negative shapes are left out; shape 0 is still written as a property.
        if (tile.shape >= 0)
            text += "   <property name=\"shape\" type=\"int\" value=\"" + std::to_string(tile.shape) + "\"/>\n";
        text += "  </properties>\n </tile>\n";
    }
    return text + "</tileset>\n";
}

} // namespace

bool drawSchoolTileset(const std::string& files)
{
    const int count = static_cast<int>(tiles().size());
    // Rounds up to whole rows. With the 42 entries above, rows = (42 + 7) / 8 = 6, so the sheet is
    // 128 x 96 pixels and tile 27 lands at column 3, row 3, pixel (48, 48).
    const int rows = (count + columns - 1) / columns;
    Canvas sheet(columns * cellSize, rows * cellSize);
    for (int id = 0; id < count; ++id)
        tiles()[static_cast<std::size_t>(id)].paint(sheet, (id % columns) * cellSize, (id / columns) * cellSize);
    // Plain concatenation, so `files` must end with a path separator.
    const std::string folder = files + "tiles/";
    // A failed PNG save returns false at once and writes no TSX.
    if (!sheet.save(folder + "school_tiles.png"))
        return false;
    // Binary mode keeps the "\n" endings as written. The result is the stream's state after
    // writing, so a file that could not be opened or written gives false.
    std::ofstream tsx(folder + "school_tiles.tsx", std::ios::binary);
    tsx << tilesetText(sheet.width(), sheet.height());
    return static_cast<bool>(tsx);
}
