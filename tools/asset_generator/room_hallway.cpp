#include "ornaments.hpp"
#include "pictures.hpp"
#include "room_grid.hpp"
#include "room_tiles.hpp"
#include "idle_strip.hpp"

// The hallway outside the classroom: the classroom door, a grandfather clock,
// a window with a bench under it, lockers, Quorvin the clockwork janitor, the
// brass door of the clock tower in a niche of the back wall, the library door
// in the right wall and the glass door to the courtyard in the bottom wall. A
// red runner goes down its length.

namespace {

// The code of the planters' cells in the room's format.txt.
constexpr int planterCode = 7;

void paintWallsAndFloor(Canvas& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    paintTileFloor(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, height - 3 * cellSize);
    // The runner down the corridor.
    const int top = 4 * cellSize + 10;
    canvas.fillRect(cellSize, top, width - 2 * cellSize, 28, Colour::Red);
    canvas.hline(cellSize, width - cellSize - 1, top, Colour::RedDark);
    canvas.hline(cellSize, width - cellSize - 1, top + 27, Colour::RedDark);
    canvas.hline(cellSize, width - cellSize - 1, top + 2, Colour::Gold);
    canvas.hline(cellSize, width - cellSize - 1, top + 25, Colour::Gold);
    for (int x = cellSize; x < width - cellSize; ++x) {
        if ((x % 16) == 8) {
            canvas.put(x, top + 13, Colour::Gold);
            canvas.put(x - 1, top + 14, Colour::Gold);
            canvas.put(x + 1, top + 14, Colour::Gold);
            canvas.put(x, top + 15, Colour::Gold);
        } else if ((x % 16) == 0) {
            canvas.put(x, top + 14, Colour::RedDark);
        }
        if ((x % 4) == 0) {
            canvas.put(x, top + 4, Colour::RedDark);
            canvas.put(x + 2, top + 23, Colour::RedDark);
        }
    }
    castShadow(canvas, cellSize, top + 28, width - 2 * cellSize, 1, true);

    const WallColours colours = {Colour::RedDark, Colour::Red, Colour::WoodDark, Colour::Shadow, Colour::Wood};
    paintBackWall(canvas, cellSize, 0, width - 2 * cellSize, colours);
    paintRoomFrame(canvas);
}

void paintClassroomDoor(Canvas& canvas)
{
    // Column 4: the way back into the classroom.
    const int x = 4 * cellSize;
    Canvas door(16, 26);
    door.fillRect(0, 0, 16, 26, Colour::WoodDark);
    door.fillRect(2, 2, 12, 24, Colour::Wood);
    door.vline(2, 2, 25, Colour::WoodLight);
    door.frameRect(4, 4, 8, 8, Colour::WoodDark);
    door.frameRect(4, 14, 8, 9, Colour::WoodDark);
    door.fillRect(5, 5, 6, 6, Colour::Sky);
    door.put(6, 6, Colour::White);
    door.vline(8, 5, 10, Colour::WoodDark);
    door.put(12, 14, Colour::Gold);
    door.put(12, 15, Colour::Brass);
    placeOutlined(canvas, door, x, 6);
    // A brass number plate and a mat.
    canvas.bevel(x + 4, 2, 8, 4, Colour::Gold, Colour::Brass, Colour::BrassDark);
    canvas.fillRect(x + 2, 2 * cellSize + 1, 12, 5, Colour::WoodDark);
    canvas.dither(x + 2, 2 * cellSize + 1, 12, 5, Colour::Wood);
    canvas.frameRect(x + 1, 2 * cellSize, 14, 7, Colour::Ink);
}

void paintArchedWindow(Canvas& canvas, int x, int y, int w, int h)
{
    Canvas window(w, h);
    window.fillRect(0, 4, w, h - 4, Colour::Cream);
    window.fillEllipse(0, 0, w, 9, Colour::Cream);
    window.fillRect(2, 5, w - 4, h - 7, Colour::Sky);
    window.fillEllipse(2, 2, w - 4, 7, Colour::Sky);
    window.vline(w / 2, 2, h - 3, Colour::Cream);
    window.hline(2, w - 3, h / 2 + 2, Colour::Cream);
    window.line(4, 10, 8, 5, Colour::White);
    window.line(w / 2 + 3, h - 5, w / 2 + 7, h / 2 + 5, Colour::White);
    window.hline(2, w - 3, h - 3, Colour::Blue);
    placeOutlined(canvas, window, x, y);
    canvas.fillRect(x - 1, y + h, w + 2, 2, Colour::WoodLight);
    canvas.hline(x - 1, x + w, y + h + 1, Colour::Wood);
}

void paintBench(Canvas& canvas)
{
    // Cells (7, 2) and (8, 2): the seat fills their upper half.
    const int x = 7 * cellSize;
    Canvas bench(30, 18);
    // Back rest of two slats on posts, then the seat and its legs.
    bench.fillRect(0, 0, 2, 12, Colour::WoodDark);
    bench.fillRect(28, 0, 2, 12, Colour::WoodDark);
    for (int slat : {1, 5}) {
        bench.fillRect(0, slat, 30, 2, Colour::Wood);
        bench.hline(0, 29, slat, Colour::WoodLight);
    }
    bench.fillRect(0, 9, 30, 5, Colour::WoodLight);
    bench.hline(0, 29, 9, Colour::Tan);
    bench.hline(0, 29, 11, Colour::Wood);
    bench.fillRect(0, 14, 30, 2, Colour::WoodDark);
    bench.fillRect(1, 16, 2, 2, Colour::WoodDark);
    bench.fillRect(27, 16, 2, 2, Colour::WoodDark);
    placeOutlined(canvas, bench, x + 1, 21);
    castShadow(canvas, x + 1, 40, 30, 1, false);
    castShadow(canvas, x + 1, 41, 30, 1, true);
}

void paintLockers(Canvas& canvas)
{
    const int x = 9 * cellSize + 2;
    Canvas lockers(44, 24);
    for (int door = 0; door < 4; ++door) {
        const int dx = door * 11;
        lockers.fillRect(dx, 0, 11, 24, Colour::Slate);
        lockers.vline(dx, 0, 23, Colour::SlateDark);
        lockers.vline(dx + 1, 0, 23, Colour::Grey);
        for (int y = 3; y < 9; y += 2)
            lockers.hline(dx + 3, dx + 8, y, Colour::SlateDark);
        lockers.vline(dx + 8, 12, 15, Colour::Silver);
        lockers.put(dx + 5, 20, Colour::Gold);
    }
    lockers.hline(0, 43, 23, Colour::SlateDark);
    placeOutlined(canvas, lockers, x, 7);
}

void paintPorthole(Canvas& canvas, int cx, int cy)
{
    drawGear(canvas, cx, cy, 7, 12, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Sky);
    canvas.fillEllipse(cx - 3, cy - 3, 7, 7, Colour::Sky);
    canvas.put(cx - 1, cy - 1, Colour::White);
    canvas.put(cx, cy - 2, Colour::White);
}

void paintSconce(Canvas& canvas, int x, int y)
{
    Canvas lamp(7, 9);
    lamp.fillEllipse(1, 0, 5, 5, Colour::Cream);
    lamp.put(2, 1, Colour::White);
    lamp.fillRect(1, 4, 5, 2, Colour::Gold);
    lamp.fillRect(2, 6, 3, 1, Colour::Brass);
    lamp.vline(3, 7, 8, Colour::BrassDark);
    placeOutlined(canvas, lamp, x, y);
    // Warm light on the wallpaper around it.
    for (int py = -3; py < 14; ++py)
        for (int px = -6; px < 13; ++px) {
            const int dx = px - 3;
            const int dy = py - 2;
            if (dx * dx + dy * dy < 50 && canvas.at(x + px, y + py) == Colour::RedDark && ((px + py) & 1) == 0)
                canvas.put(x + px, y + py, Colour::Red);
        }
}

// The tower doorway in cells (16, 1) and (17, 1): an arch onto the stairs up,
// with a stone threshold in the lower half of the cells. The cells are solid:
// the player walks up to the threshold and, once the door is open, up the
// stairs from the floor before it. The door itself is a picture of its own,
// shown while the door is locked.
void paintTowerDoorway(Canvas& canvas)
{
    const int x = 16 * cellSize;
    Canvas arch(32, 24);
    arch.fillRect(0, 6, 32, 18, Colour::SlateDark);
    arch.fillEllipse(0, 0, 32, 14, Colour::SlateDark);
    // Steps going up into the dark, lit from the hallway.
    for (int step = 0; step < 5; ++step) {
        const int y = 22 - step * 4;
        const int inset = 3 + step * 2;
        arch.fillRect(inset, y - 2, 32 - 2 * inset, 3, step % 2 == 0 ? Colour::Grey : Colour::Slate);
        arch.hline(inset, 31 - inset, y - 2, Colour::Silver);
        arch.hline(inset, 31 - inset, y + 1, Colour::Shadow);
    }
    arch.fillEllipse(6, 2, 20, 8, Colour::Shadow);
    arch.outline(Colour::Ink);
    canvas.blit(arch, x, 2);
    // Stone jambs and the threshold.
    for (int side = 0; side < 2; ++side) {
        const int jx = side == 0 ? x - 2 : x + 32;
        canvas.fillRect(jx, 6, 2, 26, Colour::Grey);
        canvas.vline(side == 0 ? jx : jx + 1, 6, 31, Colour::Ink);
    }
    canvas.fillRect(x, 24, 32, 8, Colour::Grey);
    canvas.hline(x, x + 31, 24, Colour::Silver);
    canvas.dither(x, 26, 32, 6, Colour::Slate);
    canvas.hline(x, x + 31, 31, Colour::Slate);
}

// The locked door: 32 x 30 pixels standing on cell (16, 1), the bottom 8 rows
// left clear so the threshold shows in front of it.
Canvas drawTowerDoor()
{
    Canvas picture(32, 30);
    Canvas door(32, 22);
    door.fillRect(0, 6, 32, 16, Colour::BrassDark);
    door.fillEllipse(0, 0, 32, 14, Colour::BrassDark);
    door.fillRect(2, 7, 28, 15, Colour::Brass);
    door.fillEllipse(2, 2, 28, 12, Colour::Brass);
    door.vline(15, 3, 21, Colour::Shadow);
    door.vline(16, 3, 21, Colour::BrassDark);
    door.vline(3, 8, 21, Colour::Gold);
    door.vline(17, 4, 21, Colour::Gold);
    for (int y = 9; y < 22; y += 6)
        for (int dx : {5, 12, 20, 27})
            door.put(dx, y, Colour::Gold);
    door.outline(Colour::Ink);
    drawGear(door, 16, 9, 6, 10, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Shadow);
    // The chain and its padlock.
    for (int i = 0; i < 28; i += 2) {
        const int sag = i > 13 ? (27 - i) / 7 : i / 7;
        door.put(2 + i, 15 + sag, Colour::Silver);
        door.put(3 + i, 15 + sag, Colour::Grey);
    }
    door.frameRect(14, 14, 5, 4, Colour::Grey);
    door.fillRect(13, 17, 7, 5, Colour::Silver);
    door.frameRect(13, 17, 7, 5, Colour::Ink);
    door.put(16, 19, Colour::Ink);
    door.hline(14, 18, 18, Colour::White);
    picture.blit(door, 0, 0);
    return picture;
}

// Once the padlock springs open: the chain and the open padlock lying on the
// threshold of the doorway, 32 x 8 pixels standing on cell (16, 1).
Canvas drawFallenChain()
{
    Canvas picture(32, 8);
    for (int i = 0; i < 22; i += 2) {
        const int y = 4 + ((i / 2) % 3 == 1 ? 1 : 0);
        picture.put(4 + i, y, Colour::Silver);
        picture.put(5 + i, y, Colour::Grey);
        picture.put(4 + i, y + 1, Colour::Slate);
    }
    // The padlock lies open at the end of the chain.
    picture.fillRect(25, 3, 5, 4, Colour::Silver);
    picture.frameRect(25, 3, 5, 4, Colour::Ink);
    picture.frameRect(26, 0, 3, 3, Colour::Grey);
    picture.put(27, 5, Colour::Ink);
    return picture;
}

// A doorway through the bottom wall below cell (column, row - 1), showing
// what lies beyond, with a door mat inside.
void paintBottomDoorway(Canvas& canvas, int column, int row)
{
    const int x = column * cellSize;
    const int y = row * cellSize;
    paintTileFloor(canvas, x, y, cellSize, 6);
    castShadow(canvas, x, y + 3, cellSize, 3, true);
    // The garden beyond: grass and a flower.
    canvas.fillRect(x, y + 6, cellSize, 10, Colour::Green);
    canvas.dither(x, y + 6, cellSize, 10, Colour::Leaf);
    canvas.put(x + 4, y + 10, Colour::Red);
    canvas.put(x + 11, y + 13, Colour::Gold);
    canvas.hline(x, x + cellSize - 1, y + 6, Colour::Shadow);
    canvas.hline(x, x + cellSize - 1, y, Colour::Brass);
    for (int side = 0; side < 2; ++side) {
        const int px = side == 0 ? x - 2 : x + cellSize;
        canvas.fillRect(px, y - 2, 2, cellSize + 2, Colour::Wood);
        canvas.vline(side == 0 ? px : px + 1, y - 2, y + cellSize - 1, Colour::WoodDark);
        canvas.vline(side == 0 ? px - 1 : px + 2, y - 2, y + cellSize - 1, Colour::Ink);
        canvas.hline(px - 1, px + 2, y - 3, Colour::Ink);
    }
    Canvas mat(14, 8);
    mat.fillRect(0, 0, 14, 8, Colour::GreenDark);
    mat.frameRect(1, 1, 12, 6, Colour::Gold);
    mat.hline(3, 10, 3, Colour::Green);
    mat.hline(3, 10, 4, Colour::Green);
    placeOutlined(canvas, mat, x + 1, y - 10);
}

// A doorway through the right wall beside cell (column - 1, row): the library
// beyond, its floor boards and a strip of carpet, with a brass plaque.
void paintRightDoorway(Canvas& canvas, int column, int row)
{
    const int x = column * cellSize;
    const int y = row * cellSize;
    paintTileFloor(canvas, x, y, 6, cellSize);
    castShadow(canvas, x + 3, y, 3, cellSize, true);
    paintPlankFloor(canvas, x + 6, y, 10, cellSize, 9);
    canvas.fillRect(x + 6, y + 4, 10, 8, Colour::RedDark);
    canvas.vline(x + 6, y, y + cellSize - 1, Colour::Shadow);
    canvas.vline(x, y, y + cellSize - 1, Colour::Brass);
    for (int side = 0; side < 2; ++side) {
        const int py = side == 0 ? y - 2 : y + cellSize;
        canvas.fillRect(x - 2, py, cellSize + 2, 2, Colour::Wood);
        canvas.hline(x - 2, x + cellSize - 1, side == 0 ? py : py + 1, Colour::WoodDark);
        canvas.hline(x - 2, x + cellSize - 1, side == 0 ? py - 1 : py + 2, Colour::Ink);
        canvas.vline(x - 3, py - 1, py + 2, Colour::Ink);
    }
    Canvas mat(8, 14);
    mat.fillRect(0, 0, 8, 14, Colour::RedDark);
    mat.frameRect(1, 1, 6, 12, Colour::Gold);
    mat.vline(3, 3, 10, Colour::Red);
    mat.vline(4, 3, 10, Colour::Red);
    placeOutlined(canvas, mat, x - 10, y + 1);
    // The plaque on the wall top above the doorway: a tiny open book.
    canvas.bevel(x + 3, y - 12, 10, 8, Colour::Gold, Colour::Brass, Colour::BrassDark);
    canvas.fillRect(x + 5, y - 10, 3, 4, Colour::Cream);
    canvas.fillRect(x + 8, y - 10, 3, 4, Colour::Cream);
    canvas.vline(x + 8, y - 10, y - 7, Colour::WoodDark);
}

// A doorway through the left wall at the row: Quorvin's storeroom beyond, dim plank floor.
void paintLeftDoorway(Canvas& canvas, int row)
{
    const int y = row * cellSize;
    paintPlankFloor(canvas, 0, y, 10, cellSize, 5);
    castShadow(canvas, 0, y, 10, cellSize, false);
    paintTileFloor(canvas, 10, y, 6, cellSize);
    canvas.vline(cellSize - 1, y, y + cellSize - 1, Colour::Brass);
    for (int side = 0; side < 2; ++side) {
        const int py = side == 0 ? y - 2 : y + cellSize;
        canvas.fillRect(0, py, cellSize + 2, 2, Colour::Wood);
        canvas.hline(0, cellSize + 1, side == 0 ? py : py + 1, Colour::WoodDark);
        canvas.hline(0, cellSize + 1, side == 0 ? py - 1 : py + 2, Colour::Ink);
        canvas.vline(cellSize + 2, py - 1, py + 2, Colour::Ink);
    }
}

// The grandfather clock, a picture on cell (2, 2) whose case rises over the
// wall behind it: at twenty to ten with its pendulum hanging still until the
// bell, then at ten with the pendulum swung `swing` pixels aside.
Canvas drawGrandfatherClock(int hour, int minute, int swing)
{
    Canvas clock(14, 42);
    clock.fillRect(1, 0, 12, 4, Colour::WoodDark);
    clock.fillRect(0, 3, 14, 2, Colour::Wood);
    clock.fillRect(1, 5, 12, 37, Colour::Wood);
    clock.vline(1, 5, 41, Colour::WoodLight);
    clock.vline(12, 5, 41, Colour::WoodDark);
    clock.fillEllipse(2, 5, 10, 10, Colour::Brass);
    clock.fillEllipse(3, 6, 8, 8, Colour::Cream);
    drawClockHands(clock, 7, 10, hour, minute, 3, 2, Colour::Ink);
    clock.fillRect(3, 17, 8, 17, Colour::Shadow);
    clock.frameRect(3, 17, 8, 17, Colour::WoodDark);
    clock.line(6, 18, 6 + swing, 28, Colour::Silver);
    clock.fillEllipse(4 + swing, 27, 5, 5, Colour::Gold);
    clock.put(5 + swing, 28, Colour::Cream);
    clock.put(9, 18, Colour::White);
    clock.put(9, 19, Colour::Silver);
    clock.fillRect(0, 36, 14, 6, Colour::WoodDark);
    clock.hline(0, 13, 36, Colour::Wood);
    clock.outline(Colour::Ink);
    // Standing on the cell's bottom-left corner (32, 48), the case at (33, 5).
    Canvas picture(16, 44);
    picture.blit(clock, 1, 1);
    return picture;
}

// Cell (12, 2): the clockwork janitor with his broom, the pendulum in his
// chest swinging as `stance` says, his lenses dimmed when he blinks; his
// shadow on the floor whether he is painted or not.
void paintQuorvin(Canvas& canvas, const Stance* stance)
{
    const int x = 12 * cellSize;
    castOvalShadow(canvas, x + 1, 43, 15, 5);
    if (!stance)
        return;
    Canvas robot(17, 33);
    // Broom first: the robot holds it in front.
    robot.vline(15, 2, 26, Colour::WoodLight);
    robot.vline(16, 2, 26, Colour::Wood);
    robot.fillRect(13, 26, 4, 6, Colour::Tan);
    robot.vline(14, 27, 31, Colour::WoodLight);
    robot.vline(16, 27, 31, Colour::WoodLight);
    // Wheels and base.
    robot.fillRect(3, 27, 10, 3, Colour::SlateDark);
    robot.fillEllipse(3, 28, 4, 4, Colour::Ink);
    robot.fillEllipse(9, 28, 4, 4, Colour::Ink);
    robot.put(4, 29, Colour::Grey);
    robot.put(10, 29, Colour::Grey);
    // Barrel body with the pendulum window.
    robot.fillRect(3, 15, 10, 12, Colour::Brass);
    robot.vline(3, 15, 26, Colour::Gold);
    robot.vline(12, 15, 26, Colour::BrassDark);
    robot.vline(11, 16, 26, Colour::BrassDark);
    robot.fillRect(6, 17, 4, 7, Colour::Shadow);
    robot.line(7, 17, 7 + stance->swing, 20, Colour::Silver);
    robot.fillRect(7 + stance->swing, 21, 2, 2, Colour::Gold);
    robot.hline(3, 12, 25, Colour::BrassDark);
    robot.put(4, 16, Colour::Cream);
    // Arms: pipes, the right hand on the broom.
    robot.fillRect(1, 16, 2, 7, Colour::Grey);
    robot.vline(1, 16, 22, Colour::Silver);
    robot.fillRect(13, 16, 2, 3, Colour::Grey);
    robot.fillRect(13, 18, 3, 2, Colour::Silver);
    // Neck, head, lens eyes, grille.
    robot.fillRect(6, 13, 4, 2, Colour::Grey);
    robot.fillRect(4, 6, 8, 7, Colour::Brass);
    robot.hline(4, 11, 6, Colour::Gold);
    robot.vline(11, 7, 12, Colour::BrassDark);
    robot.fillRect(5, 8, 2, 2, Colour::Sky);
    robot.fillRect(9, 8, 2, 2, Colour::Sky);
    robot.put(5, 8, Colour::White);
    robot.put(9, 8, Colour::White);
    if (stance->eyesShut) {
        robot.fillRect(5, 8, 2, 2, Colour::Slate);
        robot.fillRect(9, 8, 2, 2, Colour::Slate);
    }
    robot.hline(6, 9, 11, Colour::BrassDark);
    robot.put(7, 11, Colour::Ink);
    robot.put(9, 11, Colour::Ink);
    // The janitor's cap.
    robot.fillRect(4, 3, 8, 3, Colour::Blue);
    robot.hline(5, 8, 3, Colour::Sky);
    robot.hline(3, 12, 6, Colour::SlateDark);
    robot.put(7, 4, Colour::Gold);
    placeOutlined(canvas, robot, x - 1, 14);
}

// Cell (12, 3), before Quorvin: his mop bucket.
void paintBucket(Canvas& canvas)
{
    const int x = 12 * cellSize;
    const int y = 3 * cellSize;
    castOvalShadow(canvas, x + 2, y + 11, 12, 4);
    Canvas bucket(12, 14);
    bucket.fillRect(1, 5, 10, 9, Colour::Grey);
    bucket.vline(1, 5, 13, Colour::Silver);
    bucket.vline(10, 5, 13, Colour::Slate);
    bucket.hline(0, 11, 5, Colour::Silver);
    bucket.fillRect(2, 6, 8, 2, Colour::Sky);
    bucket.line(1, 5, 6, 1, Colour::SlateDark);
    bucket.line(6, 1, 10, 5, Colour::SlateDark);
    // The mop leaning in it.
    bucket.line(8, 0, 5, 7, Colour::WoodLight);
    placeOutlined(canvas, bucket, x + 2, y + 1);
}

void paintPlanter(Canvas& canvas, int column, int row)
{
    const int x = column * cellSize;
    const int y = row * cellSize;
    Canvas planter(16, 19);
    planter.fillEllipse(1, 0, 14, 12, Colour::Green);
    planter.fillEllipse(3, 1, 8, 6, Colour::Leaf);
    for (int py = 0; py < 12; ++py)
        for (int px = 0; px < 16; ++px)
            if (planter.at(px, py) == Colour::Green && grain(px, py, column) < 70)
                planter.put(px, py, Colour::GreenDark);
    planter.put(5, 3, Colour::Red);
    planter.put(10, 6, Colour::Red);
    planter.fillRect(2, 10, 12, 8, Colour::Brass);
    planter.hline(2, 13, 10, Colour::Gold);
    planter.vline(12, 11, 17, Colour::BrassDark);
    planter.vline(13, 11, 17, Colour::BrassDark);
    planter.hline(2, 13, 14, Colour::BrassDark);
    castOvalShadow(canvas, x + 1, y + 13, 15, 4);
    placeOutlined(canvas, planter, x, y - 4);
}

// The room as the picture shows it, with Quorvin in the given stance or
// without him (nullptr): he is a picture of his own, standing beside his cell.
Canvas paintHallway(const RoomGrid& hallway, const Stance* quorvin)
{
    Canvas canvas(hallway.width() * cellSize, hallway.height() * cellSize);
    paintWallsAndFloor(canvas);
    paintClassroomDoor(canvas);
    paintSconce(canvas, 5 * cellSize + 12, 8);
    paintArchedWindow(canvas, 7 * cellSize + 2, 4, 28, 17);
    paintLockers(canvas);
    paintPorthole(canvas, 14 * cellSize + 8, 12);
    paintSconce(canvas, 15 * cellSize + 4, 8);
    paintTowerDoorway(canvas);
    paintBottomDoorway(canvas, 10, 9);
    paintRightDoorway(canvas, 19, 5);
    paintLeftDoorway(canvas, 5);
    paintBench(canvas);
    // The clock itself is a picture; its shadow stays on the floor.
    castShadow(canvas, 2 * cellSize + 1, 48, 14, 1, true);
    paintQuorvin(canvas, quorvin);
    paintBucket(canvas);
    for (int row = 0; row < hallway.height(); ++row)
        for (int column = 0; column < hallway.width(); ++column)
            if (hallway.codeAt(column, row) == planterCode)
                paintPlanter(canvas, column, row);
    return canvas;
}

} // namespace

bool drawHallway(const std::string& files, const std::string& into)
{
    RoomGrid hallway;
    if (!hallway.load(files, "quorvin_hallway"))
        return false;
    const std::string folder = into + "rooms/" + hallway.id() + "/";
    const PaintRoom paint = [&](const Stance* stance) { return paintHallway(hallway, stance); };
    bool good = paint(nullptr).save(folder + "image.png");
    // The janitor's heart is a pendulum that never stops; his lenses dim now and then.
    std::vector<IdleStep> quorvin;
    for (int beat = 0; beat < 6; ++beat)
        for (int swing : {-1, 0, 1, 0}) {
            Stance stance;
            stance.swing = swing;
            stance.eyesShut = (beat == 1 && swing == 1) || (beat == 4 && swing == -1);
            quorvin.push_back({stance, swing == 0 ? 2 : 4});
        }
    good = saveIdleStrip(folder + "quorvin.png", paint, quorvin, 11, 2) && good;
    good = drawTowerDoor().save(folder + "tower_door.png") && good;
    good = drawFallenChain().save(folder + "fallen_chain.png") && good;
    good = drawGrandfatherClock(9, 40, 0).save(folder + "grandfather_clock_stopped.png") && good;
    {
        // Running: the pendulum's swing as a strip of four frames.
        Canvas strip(16 * 4, 44);
        const int swing[] = {-2, 0, 2, 0};
        for (int frame = 0; frame < 4; ++frame)
            strip.blit(drawGrandfatherClock(10, 0, swing[frame]), 16 * frame, 0);
        good = strip.save(folder + "grandfather_clock_running.png") && good;
    }
    return good;
}
