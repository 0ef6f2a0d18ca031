#include "ornaments.hpp"
#include "pictures.hpp"
#include "room_grid.hpp"
#include "room_tiles.hpp"
#include "idle_strip.hpp"

// The courtyard garden behind the school: the stone facade with the glass
// door back to the hallway, Vasile the gardener by his roses and wheelbarrow,
// the old pear tree where the jackdaw lives, an eight-sided fountain with a
// brass pendulum, a bench, a sundial, herb boxes and a border of flowers, all
// inside garden walls and a hedge.

namespace {

void paintGrass(Canvas& canvas, int x, int y, int w, int h)
{
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            // Calm grass: mostly one green, with sparse darker blades, so the
            // people and things on it stand out.
            const int value = grain(px / 2, py / 2, 31);
            Colour colour = Colour::Green;
            if (value < 12)
                colour = Colour::GreenDark;
            else if (value > 246)
                colour = Colour::Leaf;
            canvas.put(px, py, colour);
        }
    // Tufts: little upside-down V's of light grass.
    for (int py = y + 2; py < y + h - 2; py += 5)
        for (int px = x + (py % 3); px < x + w - 2; px += 7)
            if (grain(px, py, 33) < 30) {
                canvas.put(px, py, Colour::Leaf);
                canvas.put(px - 1, py + 1, Colour::Leaf);
                canvas.put(px + 1, py + 1, Colour::Leaf);
            }
}

bool onPath(int px, int py)
{
    // Gravel paths: from the door down to the fountain, a ring around the
    // fountain, a branch to the gardener and one to the pear tree.
    const int cx = 9 * cellSize + 8;
    const int cy = 7 * cellSize + 8;
    const int dx = px - cx;
    const int dy = py - cy;
    const int ring = dx * dx + dy * dy;
    if (ring >= 26 * 26 && ring <= 36 * 36)
        return true;
    if (px >= 8 * cellSize + 2 && px < 9 * cellSize + 14 && py >= 2 * cellSize && py < cy)
        return true;
    if (py >= 3 * cellSize + 4 && py < 4 * cellSize + 2 && px >= 9 * cellSize && px < 15 * cellSize)
        return true;
    if (py >= 6 * cellSize + 2 && py < 7 * cellSize && px >= 4 * cellSize && px < 8 * cellSize)
        return true;
    return false;
}

void paintPaths(Canvas& canvas)
{
    for (int py = 2 * cellSize; py < 11 * cellSize; ++py)
        for (int px = cellSize; px < 17 * cellSize; ++px) {
            if (!onPath(px, py))
                continue;
            const int value = grain(px, py, 35);
            Colour colour = Colour::Parchment;
            if (value < 50)
                colour = Colour::Tan;
            else if (value > 235)
                colour = Colour::WoodLight;
            else if (value > 220)
                colour = Colour::Cream;
            canvas.put(px, py, colour);
            // A darker edge where the gravel meets the grass.
            if (!onPath(px, py - 1) || !onPath(px - 1, py) || !onPath(px + 1, py) || !onPath(px, py + 1))
                canvas.put(px, py, Colour::Tan);
        }
}

void paintFacade(Canvas& canvas)
{
    const int width = canvas.width();
    // Roof eaves, then stone blocks down to the ground.
    canvas.fillRect(0, 0, width, 4, Colour::RedDark);
    for (int x = 0; x < width; x += 4)
        canvas.put(x, 3, Colour::Red);
    canvas.hline(0, width - 1, 4, Colour::Ink);
    for (int py = 5; py < 32; ++py)
        for (int px = 0; px < width; ++px) {
            const int course = (py - 5) / 6;
            const int shift = (course % 2) * 7;
            const bool mortar = (py - 5) % 6 == 5 || (px + shift) % 14 == 0;
            Colour colour = grain(px / 14, course, 37) % 3 == 0 ? Colour::Silver : Colour::Grey;
            if (mortar)
                colour = Colour::Slate;
            canvas.put(px, py, colour);
        }
    canvas.hline(0, width - 1, 30, Colour::Slate);
    canvas.hline(0, width - 1, 31, Colour::SlateDark);
}

void paintFacadeWindow(Canvas& canvas, int x, int y, bool classroom)
{
    Canvas window(16, 18);
    window.fillRect(0, 0, 16, 18, Colour::Cream);
    window.fillRect(2, 2, 12, 14, classroom ? Colour::Tan : Colour::SlateDark);
    if (classroom) {
        // Inside: the blackboard and Anna's red hair.
        window.fillRect(3, 3, 10, 5, Colour::GreenDark);
        window.fillEllipse(9, 9, 4, 4, Colour::RedDark);
        window.fillRect(9, 12, 4, 4, Colour::Green);
    } else {
        window.line(3, 12, 9, 4, Colour::Slate);
    }
    window.vline(8, 2, 15, Colour::Cream);
    window.hline(2, 13, 9, Colour::Cream);
    window.put(4, 3, Colour::White);
    window.fillRect(-1, 16, 18, 2, Colour::Grey);
    placeOutlined(canvas, window, x, y);
}

void paintDoor(Canvas& canvas)
{
    // Cell (8, 1): the glass door back to the hallway, under a little porch.
    const int x = 8 * cellSize;
    Canvas door(16, 24);
    door.fillRect(0, 0, 16, 24, Colour::WoodDark);
    door.fillRect(2, 2, 12, 22, Colour::Wood);
    door.fillRect(4, 4, 8, 10, Colour::Sky);
    door.vline(8, 4, 13, Colour::Wood);
    door.put(5, 5, Colour::White);
    door.frameRect(4, 16, 8, 6, Colour::WoodDark);
    door.put(12, 15, Colour::Gold);
    placeOutlined(canvas, door, x, 8);
    Canvas porch(24, 5);
    porch.fillRect(0, 0, 24, 5, Colour::RedDark);
    porch.hline(0, 23, 0, Colour::Red);
    placeOutlined(canvas, porch, x - 4, 3);
    canvas.fillRect(x - 1, 32, 18, 3, Colour::Grey);
    canvas.hline(x - 1, x + 16, 32, Colour::Silver);
}

void paintSideWalls(Canvas& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    // Low stone garden walls seen from above, capped with slabs.
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 0 : width - cellSize;
        for (int py = 32; py < height - cellSize; ++py)
            for (int px = 0; px < cellSize; ++px) {
                const bool joint = py % 12 == 0 || px == (side == 0 ? 12 : 3);
                Colour colour = grain(px / 4, py / 12, 41) % 3 == 0 ? Colour::Silver : Colour::Grey;
                if (joint)
                    colour = Colour::Slate;
                canvas.put(x + px, py, colour);
            }
        canvas.vline(side == 0 ? cellSize - 1 : width - cellSize, 32, height - cellSize, Colour::Ink);
        castShadow(canvas, side == 0 ? cellSize : width - cellSize - 2, 32, 2, height - 3 * cellSize, true);
    }
    // The hedge along the bottom.
    for (int py = height - cellSize; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const int value = grain(px / 2, py / 2, 43);
            Colour colour = value < 90 ? Colour::GreenDark : (value < 200 ? Colour::Green : Colour::Leaf);
            canvas.put(px, py, colour);
        }
    for (int px = 0; px < width; ++px) {
        const int bump = grain(px / 4, 0, 45) % 3;
        for (int i = 0; i < bump; ++i)
            canvas.put(px, height - cellSize - 1 - i, Colour::Green);
        canvas.put(px, height - cellSize - 1 - bump, Colour::Ink);
    }
}

void paintFlowerBorder(Canvas& canvas)
{
    // Left half of column 1, rows 3 to 9: forget-me-nots.
    const int x = cellSize;
    for (int py = 3 * cellSize; py < 10 * cellSize; ++py)
        for (int px = 0; px < 8; ++px) {
            Colour colour = grain(px, py, 47) < 120 ? Colour::GreenDark : Colour::Green;
            const int value = grain(px, py, 49);
            if (value < 40)
                colour = Colour::Blue;
            else if (value < 60)
                colour = Colour::Sky;
            else if (value > 250)
                colour = Colour::Cream;
            canvas.put(x + px, py, colour);
        }
    canvas.vline(x + 8, 3 * cellSize, 10 * cellSize - 1, Colour::WoodDark);
    canvas.hline(x, x + 8, 3 * cellSize, Colour::WoodDark);
    canvas.hline(x, x + 8, 10 * cellSize - 1, Colour::WoodDark);
}

void paintRoseBed(Canvas& canvas)
{
    // Upper half of row 2, columns 11 to 15; the bushes climb up the wall.
    const int x = 11 * cellSize;
    const int y = 2 * cellSize;
    canvas.fillRect(x, y, 5 * cellSize, 8, Colour::WoodDark);
    canvas.dither(x, y, 5 * cellSize, 8, Colour::Wood);
    canvas.hline(x, x + 5 * cellSize - 1, y + 8, Colour::Ink);
    for (int bush = 0; bush < 5; ++bush) {
        Canvas rose(14, 14);
        rose.fillEllipse(0, 1, 14, 12, Colour::Green);
        rose.fillEllipse(3, 2, 7, 5, Colour::Leaf);
        for (int i = 0; i < 5; ++i) {
            const int rx = 2 + grain(bush, i, 51) % 9;
            const int ry = 2 + grain(bush, i, 53) % 8;
            const Colour petal = (bush + i) % 3 == 0 ? Colour::Gold : Colour::Red;
            rose.fillRect(rx, ry, 2, 2, petal);
            rose.put(rx + 1, ry + 1, darker(petal));
        }
        placeOutlined(canvas, rose, x + 1 + bush * cellSize, y - 7);
    }
}

Canvas gardenerStanding(const Stance& stance)
{
    Canvas vasile(18, 30);
    // A rake held upright on his right.
    vasile.vline(15, 2, 28, Colour::WoodLight);
    vasile.hline(13, 17, 2, Colour::Grey);
    for (int x = 13; x <= 17; x += 2)
        vasile.put(x, 3, Colour::Grey);
    // Green shirt, brown trousers and boots.
    vasile.fillRect(3, 13, 11, 9, Colour::Green);
    vasile.vline(12, 14, 21, Colour::GreenDark);
    vasile.vline(13, 14, 21, Colour::GreenDark);
    vasile.fillRect(4, 22, 9, 5, Colour::WoodDark);
    vasile.vline(8, 23, 26, Colour::Shadow);
    vasile.fillRect(3, 27, 4, 2, Colour::Shadow);
    vasile.fillRect(10, 27, 4, 2, Colour::Shadow);
    vasile.fillRect(1, 14, 2, 6, Colour::Green);
    vasile.put(1, 20, Colour::SkinShade);
    vasile.fillRect(14, 14, 2, 4, Colour::Green);
    vasile.put(14, 18, Colour::SkinShade);
    vasile.put(15, 18, Colour::SkinShade);
    // Face with a grey moustache, under a straw hat.
    vasile.fillRect(5, 6, 8, 7, Colour::SkinShade);
    vasile.put(7, 8, Colour::Ink);
    vasile.put(10, 8, Colour::Ink);
    vasile.hline(6, 11, 10, Colour::Silver);
    vasile.fillEllipse(1, 3, 16, 5, Colour::Tan);
    vasile.fillRect(5, 0, 8, 4, Colour::Parchment);
    vasile.hline(5, 12, 3, Colour::Red);
    vasile.hline(2, 15, 5, Colour::WoodLight);
    // His eyes close as he blinks, or turn to the roses on his left.
    if (stance.eyesShut) {
        vasile.put(7, 8, Colour::SkinShade);
        vasile.put(10, 8, Colour::SkinShade);
    } else if (stance.look != 0) {
        vasile.put(7, 8, Colour::SkinShade);
        vasile.put(10, 8, Colour::SkinShade);
        vasile.put(7 + stance.look, 8, Colour::Ink);
        vasile.put(10 + stance.look, 8, Colour::Ink);
    }
    // A breath in lifts his head and shoulders; a nod lowers the hat. A row
    // of room above the hat keeps it whole when he breathes in.
    Canvas standing(18, 31);
    standing.blit(vasile, 0, 1);
    liftRows(standing, 1, 22, stance.rise);
    moveRows(standing, 1, 13, 0, stance.nod);
    return standing;
}

void paintWheelbarrow(Canvas& canvas)
{
    const int x = 14 * cellSize;
    const int y = 4 * cellSize;
    Canvas barrow(16, 14);
    barrow.fillRect(1, 2, 14, 7, Colour::Red);
    barrow.hline(1, 14, 2, Colour::Grey);
    barrow.fillRect(2, 3, 12, 3, Colour::GreenDark);
    barrow.put(4, 2, Colour::Leaf);
    barrow.put(8, 1, Colour::Leaf);
    barrow.put(11, 2, Colour::Green);
    barrow.hline(2, 13, 8, Colour::RedDark);
    barrow.fillEllipse(5, 8, 6, 6, Colour::Shadow);
    barrow.put(7, 10, Colour::Grey);
    barrow.line(0, 8, 0, 12, Colour::Wood);
    barrow.line(15, 8, 15, 12, Colour::Wood);
    placeOutlined(canvas, barrow, x, y + 1);
}

// Cell (13, 5), before Vasile: a wicker basket of pulled weeds.
void paintWeedBasket(Canvas& canvas)
{
    const int x = 13 * cellSize;
    const int y = 5 * cellSize;
    castOvalShadow(canvas, x + 1, y + 11, 14, 5);
    Canvas basket(14, 12);
    basket.fillRect(0, 5, 14, 7, Colour::Tan);
    for (int i = 0; i < 14; i += 3)
        basket.vline(i, 5, 11, Colour::WoodLight);
    basket.hline(0, 13, 8, Colour::WoodLight);
    for (int i = 1; i < 13; i += 2)
        basket.vline(i, 1 + grain(i, 1, 61) % 3, 5, i % 4 == 1 ? Colour::Leaf : Colour::GreenDark);
    placeOutlined(canvas, basket, x + 1, y + 3);
}

void paintTrunk(Canvas& canvas)
{
    // Cell (4, 5): the trunk and roots of the pear tree; its crown is a picture.
    const int x = 4 * cellSize;
    const int y = 5 * cellSize;
    castOvalShadow(canvas, x - 12, y + 6, 40, 10);
    Canvas trunk(16, 20);
    trunk.fillRect(5, 0, 6, 18, Colour::Wood);
    trunk.vline(5, 0, 17, Colour::WoodLight);
    trunk.vline(10, 0, 17, Colour::WoodDark);
    trunk.vline(8, 4, 10, Colour::WoodDark);
    trunk.fillRect(2, 15, 3, 3, Colour::Wood);
    trunk.fillRect(11, 15, 3, 3, Colour::WoodDark);
    trunk.fillRect(1, 17, 2, 2, Colour::Wood);
    trunk.fillRect(13, 17, 2, 2, Colour::WoodDark);
    placeOutlined(canvas, trunk, x, y - 3);
}

void paintFountain(Canvas& canvas)
{
    // Columns 8 to 10, rows 6 to 8: an eight-sided basin whose slanted sides
    // run along the diagonals of the corner cells.
    const int x = 8 * cellSize;
    const int y = 6 * cellSize;
    const int size = 3 * cellSize;
    auto inside = [&](int px, int py, int inset) {
        const int a = px - inset;
        const int b = py - inset;
        const int s = size - 2 * inset;
        const int corner = cellSize - inset;
        return a >= 0 && b >= 0 && a < s && b < s && a + b >= corner && (s - 1 - a) + b >= corner &&
               a + (s - 1 - b) >= corner && (s - 1 - a) + (s - 1 - b) >= corner;
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            if (!inside(px, py, 0))
                continue;
            Colour colour = Colour::Silver;
            if (inside(px, py, 4))
                colour = grain(px, py, 55) < 40 ? Colour::Sky : Colour::Blue;
            else if (inside(px, py, 3))
                colour = Colour::Grey;
            else if (py > size / 2)
                colour = Colour::Grey;
            canvas.put(x + px, y + py, colour);
        }
    // Ink along the rim, ripples and a few coins.
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
            if (inside(px, py, 0) && (!inside(px - 1, py, 0) || !inside(px + 1, py, 0) || !inside(px, py - 1, 0) ||
                                      !inside(px, py + 1, 0)))
                canvas.put(x + px, y + py, Colour::Ink);
    canvas.frameEllipse(x + 10, y + 10, 28, 28, Colour::Sky);
    canvas.frameEllipse(x + 6, y + 6, 36, 36, Colour::Sky);
    canvas.put(x + 14, y + 33, Colour::Gold);
    canvas.put(x + 34, y + 30, Colour::Gold);
    canvas.put(x + 30, y + 12, Colour::Gold);
    // The pedestal in the middle cell.
    canvas.fillEllipse(x + 18, y + 19, 12, 12, Colour::Grey);
    canvas.fillEllipse(x + 19, y + 19, 10, 9, Colour::Silver);
    canvas.frameEllipse(x + 18, y + 19, 12, 12, Colour::Ink);
}

void paintBench(Canvas& canvas)
{
    // Upper half of cells (15, 8) and (16, 8).
    const int x = 15 * cellSize;
    const int y = 8 * cellSize;
    Canvas bench(32, 14);
    bench.fillRect(0, 0, 32, 3, Colour::Wood);
    bench.hline(0, 31, 0, Colour::WoodLight);
    bench.fillRect(0, 4, 32, 4, Colour::WoodLight);
    bench.hline(0, 31, 4, Colour::Tan);
    bench.hline(0, 31, 7, Colour::Wood);
    bench.fillRect(1, 8, 2, 4, Colour::Shadow);
    bench.fillRect(29, 8, 2, 4, Colour::Shadow);
    bench.put(14, 5, Colour::WoodDark);
    bench.put(16, 5, Colour::WoodDark);
    placeOutlined(canvas, bench, x, y - 5);
    castShadow(canvas, x + 1, y + 9, 30, 1, true);
}

void paintSundial(Canvas& canvas)
{
    const int x = 5 * cellSize;
    const int y = 9 * cellSize;
    castOvalShadow(canvas, x + 1, y + 11, 14, 5);
    Canvas dial(16, 20);
    dial.fillRect(5, 8, 6, 11, Colour::Grey);
    dial.vline(5, 8, 18, Colour::Silver);
    dial.fillRect(3, 17, 10, 3, Colour::Slate);
    dial.fillEllipse(0, 2, 16, 8, Colour::Silver);
    dial.fillEllipse(2, 3, 12, 6, Colour::Brass);
    dial.line(8, 6, 12, 3, Colour::BrassDark);
    for (int i = 0; i < 5; ++i)
        dial.put(3 + i * 2, 5 + (i == 0 || i == 4 ? 1 : 0), Colour::Ink);
    placeOutlined(canvas, dial, x, y - 6);
}

void paintHerbBoxes(Canvas& canvas)
{
    // Lower half of row 10, columns 11 to 14: wooden boxes against the hedge.
    const int x = 11 * cellSize;
    const int y = 10 * cellSize + 8;
    for (int box = 0; box < 4; ++box) {
        Canvas herbs(16, 10);
        herbs.fillRect(0, 4, 16, 6, Colour::Wood);
        herbs.hline(0, 15, 4, Colour::WoodLight);
        herbs.hline(0, 15, 9, Colour::WoodDark);
        const Colour leaf = box % 2 == 0 ? Colour::Leaf : Colour::Green;
        for (int i = 1; i < 15; i += 2)
            herbs.vline(i, 1 + grain(box, i, 57) % 3, 4, leaf);
        if (box == 3)
            herbs.fillRect(6, 0, 4, 3, Colour::Red);
        placeOutlined(canvas, herbs, x + box * cellSize, y - 2);
    }
}

// The whole tree above its trunk: the crown over cells (3, 5) to (5, 5),
// standing on cell (3, 5) and reaching up over rows 2 to 4.
Canvas drawPearTree()
{
    Canvas tree(48, 56);
    Canvas crown(48, 44);
    crown.fillEllipse(2, 6, 44, 36, Colour::Green);
    crown.fillEllipse(0, 14, 20, 22, Colour::Green);
    crown.fillEllipse(28, 12, 20, 24, Colour::Green);
    crown.fillEllipse(10, 0, 28, 22, Colour::Green);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 48; ++x) {
            if (crown.at(x, y) != Colour::Green)
                continue;
            const int value = grain(x / 2, y / 2, 59);
            if (value < 70 || x + y > 66)
                crown.put(x, y, Colour::GreenDark);
            else if (value > 200 && x + y < 40)
                crown.put(x, y, Colour::Leaf);
        }
    // Pears.
    for (const auto& pear : {std::pair<int, int>{10, 20}, {30, 10}, {36, 26}, {18, 32}, {24, 18}}) {
        crown.fillEllipse(pear.first, pear.second, 4, 5, Colour::Gold);
        crown.put(pear.first + 1, pear.second + 1, Colour::Cream);
        crown.put(pear.first + 2, pear.second - 1, Colour::WoodDark);
    }
    // The jackdaw on its nest at the top: black, with a grey nape and a pale eye.
    crown.fillEllipse(26, 2, 12, 5, Colour::WoodDark);
    crown.hline(27, 36, 3, Colour::Wood);
    crown.fillEllipse(28, -3, 7, 6, Colour::Ink);
    crown.fillEllipse(32, -5, 5, 5, Colour::Shadow);
    crown.put(34, -4, Colour::Grey);
    crown.put(35, -3, Colour::White);
    crown.put(37, -3, Colour::Ink);
    crown.put(38, -2, Colour::Ink);
    crown.put(30, 2, Colour::Gold);
    crown.outline(Colour::Ink);
    tree.blit(crown, 0, 4);
    // The top of the trunk under the crown.
    tree.fillRect(22, 46, 5, 6, Colour::Wood);
    tree.vline(22, 46, 51, Colour::WoodLight);
    tree.vline(26, 46, 51, Colour::WoodDark);
    tree.vline(21, 46, 51, Colour::Ink);
    tree.vline(27, 46, 51, Colour::Ink);
    return tree;
}

// The tree is split where a player standing south of it, speech bubble and
// all, reaches no higher: the rows above are the front picture (drawn over
// whoever walks behind the tree), the rows below go into the room picture.
constexpr int crownFrontRows = 24;

Canvas pearTreeRows(int first, int last)
{
    const Canvas tree = drawPearTree();
    Canvas part(tree.width(), tree.height());
    for (int y = first; y < last; ++y)
        for (int x = 0; x < tree.width(); ++x)
            part.put(x, y, tree.at(x, y));
    return part;
}

// The brass pendulum statue on the pedestal of cell (9, 7) with its spray,
// at step `phase` of the spray's rise and fall (0..3) and the bob `swing` pixels aside.
Canvas drawFountainPendulum(int phase, int swing)
{
    Canvas statue(16, 30);
    statue.fillRect(6, 8, 4, 16, Colour::Brass);
    statue.vline(6, 8, 23, Colour::Gold);
    statue.vline(9, 8, 23, Colour::BrassDark);
    statue.hline(2, 13, 7, Colour::BrassDark);
    statue.hline(2, 13, 6, Colour::Gold);
    statue.line(8, 7, 8 + swing, 18, Colour::Silver);
    statue.fillEllipse(6 + swing, 17, 5, 5, Colour::Gold);
    statue.put(7 + swing, 18, Colour::Cream);
    statue.outline(Colour::Ink);
    // Water jets from the top, falling on both sides; the drops move down the arc with the phase.
    static const int arc[][2] = {{7, 2}, {5, 3}, {3, 5}, {1, 9}, {0, 13}};
    statue.put(7, 1 + (phase % 2), Colour::White);
    statue.put(8, 0 + (phase % 2), Colour::White);
    for (int i = 0; i < 5; ++i) {
        const Colour drop = (i + phase) % 4 == 0 ? Colour::White : Colour::Sky;
        if ((i + phase) % 4 == 3)
            continue;  // a gap between the drops
        statue.put(arc[i][0], arc[i][1], drop);
        statue.put(15 - arc[i][0], arc[i][1], drop);
    }
    statue.fillRect(4, 24, 8, 3, Colour::Silver);
    statue.frameRect(4, 24, 8, 3, Colour::Ink);
    return statue;
}

Canvas drawFountainStrip()
{
    const int swing[] = {-1, 0, 1, 0};
    Canvas strip(16 * 4, 30);
    for (int frame = 0; frame < 4; ++frame)
        strip.blit(drawFountainPendulum(frame, swing[frame]), 16 * frame, 0);
    return strip;
}

// The garden as the picture shows it, with Vasile in the given stance or
// without him (nullptr): he is a picture of his own, standing beside his basket.
Canvas paintCourtyard(const RoomGrid& courtyard, const Stance* vasile)
{
    const int width = courtyard.width() * cellSize;
    const int height = courtyard.height() * cellSize;
    Canvas canvas(width, height);
    paintGrass(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, height - 3 * cellSize);
    paintPaths(canvas);
    paintFacade(canvas);
    paintFacadeWindow(canvas, 4 * cellSize, 11, true);
    paintFacadeWindow(canvas, 12 * cellSize, 11, false);
    paintDoor(canvas);
    castShadow(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, 2, true);
    paintSideWalls(canvas);
    paintFlowerBorder(canvas);
    paintRoseBed(canvas);
    castOvalShadow(canvas, 13 * cellSize, 4 * cellSize + 11, 16, 5);
    if (vasile)
        placeOutlined(canvas, gardenerStanding(*vasile), 13 * cellSize - 1, 4 * cellSize - 15);
    paintWheelbarrow(canvas);
    paintWeedBasket(canvas);
    paintTrunk(canvas);
    canvas.blit(pearTreeRows(crownFrontRows, drawPearTree().height()), 3 * cellSize, 6 * cellSize - 56);
    paintFountain(canvas);
    paintBench(canvas);
    paintSundial(canvas);
    paintHerbBoxes(canvas);
    return canvas;
}

} // namespace

bool drawCourtyard(const std::string& files, const std::string& into)
{
    RoomGrid courtyard;
    if (!courtyard.load(files, "quorvin_courtyard"))
        return false;
    const std::string folder = into + "rooms/" + courtyard.id() + "/";
    const PaintRoom paint = [&](const Stance* stance) { return paintCourtyard(courtyard, stance); };
    bool good = paint(nullptr).save(folder + "image.png");
    // Vasile breathes slowly, blinks, and turns his eyes to his roses.
    const Stance still;
    Stance blink;
    blink.eyesShut = true;
    Stance breath;
    breath.rise = 1;
    Stance roses;
    roses.look = -1;
    Stance nod;
    nod.nod = 1;
    const std::vector<IdleStep> vasile = {{still, 16}, {breath, 8}, {still, 12}, {blink, 1}, {still, 7},
                                          {roses, 12}, {still, 5}, {breath, 8}, {still, 4}, {nod, 3},
                                          {still, 2}, {blink, 1}, {still, 10}};
    good = saveIdleStrip(folder + "vasile.png", paint, vasile, 12, 5) && good;
    good = pearTreeRows(0, crownFrontRows).save(folder + "pear_tree.png") && good;
    good = drawFountainStrip().save(folder + "fountain_pendulum.png") && good;
    return good;
}
