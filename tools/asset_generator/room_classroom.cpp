#include "ornaments.hpp"
#include "pictures.hpp"
#include "room_grid.hpp"
#include "room_tiles.hpp"
#include "idle_strip.hpp"

// The classroom of the first lesson: Anna at her desk before the blackboard,
// two rows of double desks (Milo sits at the front left one), a corner cabinet
// with a globe, a bookshelf along the right wall, the apple basket, and the
// door to the hallway in the bottom wall.

namespace {

// The codes of the desk cells in the room's format.txt: the double desks, the
// front left one where Milo sits, and the one the note lies on.
constexpr int deskCode = 2;
constexpr int miloDeskCode = 9;
constexpr int noteDeskCode = 10;

bool isDesk(int code)
{
    return code == deskCode || code == miloDeskCode || code == noteDeskCode;
}

void paintWallsAndFloor(Canvas& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    paintPlankFloor(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, height - 3 * cellSize, 4);
    const WallColours colours = {Colour::Parchment, Colour::Tan, Colour::Wood, Colour::WoodDark, Colour::WoodLight};
    paintBackWall(canvas, cellSize, 0, width - 2 * cellSize, colours);
    paintRoomFrame(canvas);
}

void paintBlackboard(Canvas& canvas)
{
    const int x = 64;
    const int y = 5;
    canvas.fillRect(x, y, 80, 16, Colour::Wood);
    canvas.frameRect(x, y, 80, 16, Colour::Ink);
    canvas.hline(x + 1, x + 78, y + 1, Colour::WoodLight);
    canvas.fillRect(x + 2, y + 2, 76, 12, Colour::GreenDark);
    canvas.frameRect(x + 2, y + 2, 76, 12, Colour::Shadow);
    // Chalk: a gear, a swinging pendulum and lines of a lesson.
    canvas.frameEllipse(x + 6, y + 4, 9, 9, Colour::Silver);
    canvas.put(x + 10, y + 3, Colour::Silver);
    canvas.put(x + 10, y + 13, Colour::Silver);
    canvas.put(x + 5, y + 8, Colour::Silver);
    canvas.put(x + 15, y + 8, Colour::Silver);
    canvas.put(x + 10, y + 8, Colour::White);
    canvas.line(x + 22, y + 4, x + 26, y + 11, Colour::Silver);
    canvas.fillRect(x + 25, y + 11, 3, 2, Colour::White);
    canvas.line(x + 22, y + 4, x + 20, y + 11, Colour::Grey);
    canvas.put(x + 22, y + 4, Colour::White);
    for (int row = 0; row < 3; ++row) {
        const int ly = y + 5 + row * 3;
        const int length = row == 1 ? 26 : (row == 2 ? 18 : 32);
        for (int i = 0; i < length; ++i)
            if (grain(i, row, 5) % 4 != 0)
                canvas.put(x + 36 + i, ly, grain(i, row, 6) % 3 == 0 ? Colour::White : Colour::Silver);
    }
    // Chalk tray.
    canvas.hline(x + 2, x + 77, y + 16, Colour::WoodLight);
    canvas.hline(x + 2, x + 77, y + 17, Colour::WoodDark);
    canvas.hline(x + 60, x + 62, y + 15, Colour::White);
    canvas.hline(x + 66, x + 67, y + 15, Colour::Red);
}

// The wall clock, a picture on cell (2, 1): every clock in the school follows
// the great one, so it shows twenty to ten until the bell, then ten o'clock.
Canvas drawWallClock(int hour, int minute, int swing = 0)
{
    Canvas clock(14, 26);
    clock.fillRect(1, 1, 12, 24, Colour::Wood);
    clock.vline(1, 1, 24, Colour::WoodLight);
    clock.vline(12, 1, 24, Colour::WoodDark);
    clock.fillRect(3, 0, 8, 1, Colour::Wood);
    clock.fillEllipse(2, 2, 10, 10, Colour::Brass);
    clock.fillEllipse(3, 3, 8, 8, Colour::Cream);
    drawClockHands(clock, 7, 7, hour, minute, 3, 2, Colour::Ink);
    clock.fillRect(3, 13, 8, 10, Colour::Shadow);
    clock.line(7, 13, 7 + swing, 19, Colour::Silver);
    clock.fillEllipse(5 + swing, 18, 4, 4, Colour::Gold);
    clock.put(5 + swing, 19, Colour::Cream);
    clock.outline(Colour::Ink);
    // Standing on the cell's bottom-left corner (32, 32), the clock at (33, 2).
    Canvas picture(16, 30);
    picture.blit(clock, 1, 0);
    return picture;
}

// The window, a picture on cell (10, 1): the clock tower across the
// courtyard, its dial at twenty to ten until the bell, then at ten.
Canvas drawTowerWindow(int hour, int minute)
{
    const int w = 24;
    const int h = 24;
    Canvas window(w, h);
    window.fillRect(0, 0, w, h, Colour::Cream);
    window.fillRect(2, 2, w - 4, h - 4, Colour::Sky);
    window.line(4, 8, 7, 4, Colour::White);
    // The tower: stone, a red roof, its dial.
    window.fillRect(9, 6, 10, 16, Colour::Grey);
    window.vline(9, 6, 21, Colour::Silver);
    window.vline(18, 6, 21, Colour::Slate);
    for (int y = 9; y < 22; y += 4)
        window.hline(10, 17, y, Colour::Slate);
    for (int row = 0; row < 5; ++row)
        window.hline(8 + row, 19 - row, 6 - row, row == 0 ? Colour::RedDark : Colour::Red);
    window.fillEllipse(9, 7, 10, 10, Colour::BrassDark);
    window.fillEllipse(10, 8, 8, 8, Colour::Cream);
    drawClockHands(window, 14, 12, hour, minute, 3, 2, Colour::Ink);
    window.vline(w / 2 - 4, 2, h - 3, Colour::Cream);
    window.hline(2, w - 3, h - 3, Colour::Blue);
    window.fillRect(-1, h - 1, w + 2, 1, Colour::WoodLight);
    window.outline(Colour::Ink);
    // Standing on the cell's bottom-left corner (160, 32), the window at (164, 5).
    Canvas picture(29, 28);
    picture.blit(window, 4, 1);
    return picture;
}

Canvas annaAtBoard(const Stance& stance)
{
    Canvas anna(16, 30);
    // Dress with a cream collar and a brass brooch, arms at her sides.
    anna.fillRect(2, 13, 12, 17, Colour::Green);
    anna.put(2, 13, Colour::Clear);
    anna.put(13, 13, Colour::Clear);
    anna.vline(12, 14, 29, Colour::GreenDark);
    anna.vline(3, 15, 29, Colour::GreenDark);
    anna.vline(11, 15, 29, Colour::GreenDark);
    anna.hline(5, 10, 13, Colour::Cream);
    anna.hline(6, 9, 14, Colour::Cream);
    anna.put(7, 16, Colour::Gold);
    anna.put(8, 16, Colour::Brass);
    // Head: red hair in a bun, glasses.
    anna.fillRect(6, 12, 4, 1, Colour::SkinShade);
    anna.fillEllipse(2, 1, 12, 12, Colour::RedDark);
    anna.fillEllipse(5, -1, 6, 4, Colour::RedDark);
    anna.fillRect(4, 5, 8, 7, Colour::Skin);
    anna.hline(5, 10, 11, Colour::Skin);
    anna.put(4, 11, Colour::RedDark);
    anna.put(11, 11, Colour::RedDark);
    anna.hline(4, 11, 5, Colour::RedDark);
    anna.put(4, 6, Colour::RedDark);
    anna.put(11, 6, Colour::RedDark);
    anna.hline(5, 7, 1, Colour::Red);
    anna.put(4, 2, Colour::Red);
    anna.frameRect(4, 7, 3, 3, Colour::Ink);
    anna.frameRect(9, 7, 3, 3, Colour::Ink);
    anna.hline(7, 8, 8, Colour::Ink);
    anna.put(5, 8, Colour::Sky);
    anna.put(10, 8, Colour::Sky);
    anna.hline(7, 8, 10, Colour::SkinShade);
    if (stance.eyesShut) {
        anna.put(5, 8, Colour::SkinShade);
        anna.put(10, 8, Colour::SkinShade);
    }
    // A glance aside turns the head (a breath in lifts her whole: see where she is placed).
    moveRows(anna, 0, 12, stance.look, 0);
    return anna;
}

void paintTeacherDesk(Canvas& canvas)
{
    const int x = 80;
    Canvas desk(48, 20);
    // Top (y 0..11) and front (y 12..19): the front covers the upper half of row 3.
    desk.fillRect(0, 0, 48, 12, Colour::Tan);
    desk.hline(0, 47, 0, Colour::Parchment);
    desk.hline(0, 47, 11, Colour::WoodLight);
    desk.fillRect(0, 12, 48, 8, Colour::Wood);
    desk.hline(0, 47, 12, Colour::WoodDark);
    for (int drawer = 0; drawer < 3; ++drawer) {
        const int dx = 3 + drawer * 15;
        desk.frameRect(dx, 13, 12, 6, Colour::WoodDark);
        desk.hline(dx + 1, dx + 10, 14, Colour::WoodLight);
        desk.hline(dx + 5, dx + 6, 16, Colour::Gold);
    }
    // On the desk: a pile of books, papers, an ink pot and a brass bell.
    desk.fillRect(3, 2, 10, 3, Colour::Red);
    desk.hline(3, 12, 4, Colour::RedDark);
    desk.fillRect(4, 5, 9, 3, Colour::Blue);
    desk.hline(4, 12, 7, Colour::SlateDark);
    desk.fillRect(3, 8, 10, 2, Colour::Green);
    desk.vline(12, 2, 9, Colour::Cream);
    desk.fillRect(17, 4, 9, 6, Colour::Cream);
    desk.fillRect(19, 3, 9, 6, Colour::White);
    for (int y = 4; y < 9; y += 2)
        desk.hline(20, 26, y, Colour::Silver);
    desk.fillRect(31, 5, 4, 4, Colour::SlateDark);
    desk.put(32, 5, Colour::Slate);
    desk.line(34, 5, 37, 1, Colour::White);
    desk.fillEllipse(40, 3, 6, 6, Colour::Gold);
    desk.hline(40, 45, 8, Colour::BrassDark);
    desk.put(42, 2, Colour::Brass);
    desk.put(41, 4, Colour::Cream);
    placeOutlined(canvas, desk, x, 36);
    castShadow(canvas, x, 56, 48, 1, false);
    castShadow(canvas, x, 57, 48, 1, true);
}

void paintCornerCabinet(Canvas& canvas)
{
    // The cell's upper-left triangle is solid: the cabinet's front runs along
    // the diagonal, and its top is lifted 6 pixels over the skirting behind it.
    const int x = cellSize;
    const int y = 2 * cellSize;
    const int lift = 6;
    const int top = 10;  // canvas row of the cell's top edge
    Canvas cabinet(18, top + 17);
    for (int py = -lift; py < cellSize; ++py)
        for (int px = 0; px < cellSize; ++px) {
            const int sum = px + py;
            Colour colour = Colour::Clear;
            if (sum <= 8)
                colour = grain(px, py + lift, 2) < 40 ? Colour::WoodLight : Colour::Tan;
            else if (sum <= 14)
                colour = sum == 9 ? Colour::WoodLight : (sum >= 13 ? Colour::WoodDark : Colour::Wood);
            if (colour != Colour::Clear)
                cabinet.put(px + 1, py + top, colour);
        }
    cabinet.put(5, top + 6, Colour::Gold);
    cabinet.put(9, top + 2, Colour::Gold);
    // A globe on its stand.
    cabinet.hline(4, 6, top - 1, Colour::BrassDark);
    cabinet.vline(5, top - 3, top - 2, Colour::Brass);
    cabinet.fillEllipse(2, 1, 7, 7, Colour::Blue);
    cabinet.fillRect(3, 2, 3, 2, Colour::Green);
    cabinet.put(6, 5, Colour::Green);
    cabinet.put(3, 2, Colour::Sky);
    cabinet.put(4, 1, Colour::Sky);
    cabinet.outline(Colour::Ink);
    canvas.blit(cabinet, x - 1, y - top);
    // Its shadow on the floor along the diagonal.
    for (int py = 0; py < cellSize; ++py)
        for (int px = 0; px < cellSize; ++px)
            if (px + py == 16 || (px + py == 17 && (px & 1) == 0))
                canvas.put(x + px, y + py, darker(canvas.at(x + px, y + py)));
}

// The cabinet on cell (12, 2) with the oil can on it, and the apple basket on
// the floor of cell (11, 2), the cell of its spot, right of the window.
void paintCabinetWithBasket(Canvas& canvas)
{
    const int x = 11 * cellSize;
    const int cabinetX = 12 * cellSize;
    Canvas cabinet(16, 21);
    cabinet.fillRect(0, 0, 16, 9, Colour::Tan);
    cabinet.hline(0, 15, 0, Colour::Parchment);
    cabinet.hline(0, 15, 8, Colour::WoodLight);
    cabinet.fillRect(0, 9, 16, 12, Colour::Wood);
    cabinet.hline(0, 15, 9, Colour::WoodDark);
    cabinet.frameRect(2, 11, 12, 8, Colour::WoodDark);
    cabinet.hline(3, 12, 12, Colour::WoodLight);
    cabinet.put(3, 15, Colour::Gold);
    placeOutlined(canvas, cabinet, cabinetX, 26);
    castShadow(canvas, cabinetX, 48, 16, 1, false);
    castShadow(canvas, cabinetX, 49, 16, 1, true);

    // The wicker basket full of apples.
    Canvas basket(15, 14);
    basket.line(2, 7, 4, 1, Colour::WoodLight);
    basket.hline(4, 10, 0, Colour::WoodLight);
    basket.line(10, 1, 12, 7, Colour::Wood);
    for (const auto& apple : {std::pair<int, int>{1, 5}, {5, 4}, {9, 5}, {4, 6}})
    {
        basket.fillEllipse(apple.first, apple.second, 5, 5, Colour::Red);
        basket.put(apple.first + 1, apple.second + 1, Colour::Cream);
        basket.put(apple.first + 3, apple.second + 3, Colour::RedDark);
    }
    basket.put(7, 3, Colour::WoodDark);
    basket.put(8, 3, Colour::Leaf);
    basket.fillRect(0, 8, 15, 6, Colour::Tan);
    for (int py = 8; py < 14; ++py)
        for (int px = 0; px < 15; ++px)
            if ((px + py) % 3 == 0)
                basket.put(px, py, Colour::WoodLight);
    basket.hline(0, 14, 8, Colour::WoodLight);
    basket.hline(1, 13, 13, Colour::Wood);
    basket.put(0, 13, Colour::Clear);
    basket.put(14, 13, Colour::Clear);
    castOvalShadow(canvas, x, 2 * cellSize + 11, 16, 5);
    placeOutlined(canvas, basket, x + 1, 2 * cellSize + 1);

    // A brass oil can for the clockwork.
    Canvas can(12, 11);
    can.fillRect(1, 4, 7, 7, Colour::Brass);
    can.vline(1, 4, 10, Colour::Gold);
    can.vline(7, 4, 10, Colour::BrassDark);
    can.fillRect(3, 2, 3, 2, Colour::BrassDark);
    can.line(8, 6, 11, 2, Colour::Brass);
    can.put(11, 1, Colour::BrassDark);
    can.hline(1, 7, 7, Colour::RedDark);
    placeOutlined(canvas, can, cabinetX + 2, 21);
}

void paintShelf(Canvas& canvas)
{
    // Right half of column 12, rows 3 to 6: a bookcase seen from above.
    const int x = 12 * cellSize + 8;
    const int top = 3 * cellSize;
    const int height = 4 * cellSize;
    Canvas shelf(8, height);
    shelf.fillRect(0, 0, 8, height, Colour::Wood);
    const Colour spines[] = {Colour::Red,  Colour::Blue,  Colour::Green, Colour::Brass,
                             Colour::RedDark, Colour::Sky, Colour::Parchment, Colour::GreenDark};
    int y = 2;
    int book = 0;
    while (y < height - 6) {
        const int thickness = 2 + grain(book, 0, 8) % 2;
        const Colour colour = spines[grain(book, 1, 8) % 8];
        const int depth = 4 + grain(book, 2, 8) % 2;
        shelf.fillRect(1, y, depth, thickness, colour);
        shelf.hline(1, depth, y + thickness - 1, darker(colour));
        y += thickness;
        ++book;
        if ((y - 2) % 16 > 13) {
            shelf.hline(0, 7, y, Colour::WoodDark);
            y += 2;
        }
    }
    shelf.vline(6, 0, height - 1, Colour::WoodDark);
    shelf.vline(0, 0, height - 1, Colour::WoodLight);
    shelf.fillRect(0, height - 5, 8, 5, Colour::WoodDark);
    shelf.hline(0, 7, height - 5, Colour::Wood);
    canvas.blit(shelf, x, top);
    canvas.frameRect(x, top, 9, height, Colour::Ink);
    castShadow(canvas, x - 2, top + 1, 2, height, true);
}

// A desk of a double desk with its chair; the joined edge has no outline.
// Milo's desk (`milosDesk`) has its chair pulled out, with Milo on it when `milo` says how he sits.
void paintDesk(Canvas& canvas, int column, int row, bool joinedLeft, bool joinedRight, bool milosDesk,
               const Stance* milo)
{
    const int x = column * cellSize;
    const int y = row * cellSize;
    Canvas desk(18, 18);
    desk.fillRect(1, 1, 16, 7, Colour::Tan);
    desk.hline(1, 16, 1, Colour::Parchment);
    desk.fillRect(1, 8, 16, 2, Colour::Wood);
    desk.hline(1, 16, 8, Colour::WoodDark);
    desk.vline(2, 10, 11, Colour::WoodDark);
    desk.vline(15, 10, 11, Colour::WoodDark);
    // An exercise book or an ink pot on some desks.
    const int item = grain(column, row, 1) % 3;
    if (item == 0) {
        desk.fillRect(5, 3, 6, 4, Colour::Cream);
        desk.vline(8, 3, 6, Colour::Silver);
    } else if (item == 1) {
        desk.fillRect(11, 3, 3, 3, Colour::SlateDark);
        desk.put(12, 3, Colour::Slate);
    }
    // The chair, its back towards us.
    desk.fillRect(4, 12, 10, 2, Colour::WoodLight);
    desk.fillRect(3, 14, 12, 3, Colour::Wood);
    desk.hline(3, 14, 14, Colour::WoodLight);
    desk.hline(3, 14, 16, Colour::WoodDark);
    desk.outline(Colour::Ink);
    if (joinedLeft)
        for (int py = 0; py < 9; ++py)
            desk.put(0, py, Colour::Clear);
    if (joinedRight)
        for (int py = 0; py < 9; ++py)
            desk.put(17, py, Colour::Clear);
    // Desk outlines of the neighbours meet at the cell edge.
    canvas.blit(desk, x - 1, y - 1);
    if (joinedRight) {
        canvas.vline(x + 15, y + 1, y + 7, Colour::Tan);
        canvas.vline(x + 15, y + 8, y + 9, Colour::Wood);
    }
    if (milo) {
        // Milo, seen from behind, bent over his desk: spiky blond hair, blue coat.
        Canvas pupil(12, 13);
        pupil.fillRect(0, 7, 12, 6, Colour::Blue);
        pupil.put(0, 7, Colour::Clear);
        pupil.put(11, 7, Colour::Clear);
        pupil.vline(10, 8, 12, Colour::SlateDark);
        pupil.vline(11, 8, 12, Colour::SlateDark);
        pupil.hline(4, 7, 7, Colour::White);
        pupil.fillEllipse(2, 0, 8, 8, Colour::Brass);
        pupil.put(3, 0, Colour::Brass);
        pupil.put(6, 0, Colour::Brass);
        pupil.put(8, 0, Colour::Brass);
        pupil.hline(3, 6, 1, Colour::Gold);
        pupil.hline(3, 4, 2, Colour::Gold);
        pupil.vline(7, 3, 6, Colour::BrassDark);
        pupil.put(1, 4, Colour::Skin);
        pupil.put(10, 4, Colour::Skin);
        // He looks up from his copybook, or round at the window; his shoulders rise as he breathes.
        moveRows(pupil, 0, 6, milo->look, milo->nod);
        placeOutlined(canvas, pupil, x + 2, y + 1 - milo->rise);
    }
    if (milosDesk) {
        canvas.fillRect(x + 3, y + 13, 10, 3, Colour::Wood);
        canvas.hline(x + 3, x + 12, y + 13, Colour::WoodLight);
        canvas.hline(x + 3, x + 12, y + 15, Colour::WoodDark);
        canvas.vline(x + 2, y + 13, y + 15, Colour::Ink);
        canvas.vline(x + 13, y + 13, y + 15, Colour::Ink);
    }
    castShadow(canvas, x, y + 17, 16, 1, true);
}

void paintDesks(Canvas& canvas, const RoomGrid& classroom, const Stance* milo)
{
    for (int row = 0; row < classroom.height(); ++row)
        for (int column = 0; column < classroom.width(); ++column) {
            const int here = classroom.codeAt(column, row);
            if (!isDesk(here))
                continue;
            const bool milosDesk = here == miloDeskCode;
            paintDesk(canvas, column, row, isDesk(classroom.codeAt(column - 1, row)),
                      isDesk(classroom.codeAt(column + 1, row)), milosDesk, milosDesk ? milo : nullptr);
        }
}

void paintDoorway(Canvas& canvas)
{
    // The door passage in the bottom wall below cell (10, 9), with a door mat.
    const int x = 10 * cellSize;
    const int y = 10 * cellSize;
    canvas.fillRect(x, y, cellSize, cellSize, Colour::Shadow);
    paintTileFloor(canvas, x, y, cellSize, 6);
    castShadow(canvas, x, y + 3, cellSize, 3, true);
    canvas.fillRect(x, y + 6, cellSize, 10, Colour::Shadow);
    canvas.dither(x, y + 6, cellSize, 4, Colour::SlateDark);
    canvas.hline(x, x + cellSize - 1, y, Colour::Brass);
    for (int side = 0; side < 2; ++side) {
        const int px = side == 0 ? x - 2 : x + cellSize;
        canvas.fillRect(px, y - 2, 2, cellSize + 2, Colour::Wood);
        canvas.vline(side == 0 ? px : px + 1, y - 2, y + cellSize - 1, Colour::WoodDark);
        canvas.vline(side == 0 ? px - 1 : px + 2, y - 2, y + cellSize - 1, Colour::Ink);
        canvas.hline(px - 1, px + 2, y - 3, Colour::Ink);
    }
    Canvas mat(14, 8);
    mat.fillRect(0, 0, 14, 8, Colour::RedDark);
    mat.frameRect(1, 1, 12, 6, Colour::Gold);
    mat.hline(3, 10, 3, Colour::Red);
    mat.hline(3, 10, 4, Colour::Red);
    placeOutlined(canvas, mat, x + 1, y - 10);
}

// Cell (2, 6), under Milo's desk: his satchel, dropped on the floor.
void paintSatchel(Canvas& canvas)
{
    const int x = 2 * cellSize;
    const int y = 6 * cellSize;
    castOvalShadow(canvas, x + 1, y + 10, 14, 5);
    Canvas bag(14, 11);
    bag.fillRect(0, 3, 14, 8, Colour::WoodLight);
    bag.fillRect(0, 3, 14, 4, Colour::Wood);
    bag.hline(0, 13, 7, Colour::WoodDark);
    bag.fillRect(6, 5, 2, 3, Colour::Gold);
    bag.line(2, 3, 5, 0, Colour::WoodDark);
    bag.hline(5, 8, 0, Colour::WoodDark);
    bag.line(8, 0, 11, 3, Colour::WoodDark);
    // A drawing of a bird sticks out.
    bag.fillRect(9, 1, 4, 3, Colour::Cream);
    bag.put(10, 2, Colour::Ink);
    placeOutlined(canvas, bag, x + 1, y + 3);
}

Canvas drawRug()
{
    Canvas rug(64, 48);
    rug.fillRect(3, 3, 58, 42, Colour::RedDark);
    rug.fillRect(6, 6, 52, 36, Colour::Red);
    rug.frameRect(5, 5, 54, 38, Colour::Gold);
    rug.frameRect(8, 8, 48, 32, Colour::RedDark);
    // A brass gear woven in the middle, and little diamonds around it.
    drawGear(rug, 32, 24, 9, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, false, Colour::Red);
    for (const auto& spot : {std::pair<int, int>{14, 14}, {50, 14}, {14, 34}, {50, 34}})
    {
        rug.put(spot.first, spot.second - 1, Colour::Gold);
        rug.put(spot.first - 1, spot.second, Colour::Gold);
        rug.put(spot.first + 1, spot.second, Colour::Gold);
        rug.put(spot.first, spot.second + 1, Colour::Gold);
    }
    for (int x = 4; x < 60; x += 4) {
        rug.put(x, 4, Colour::Brass);
        rug.put(x + 2, 43, Colour::Brass);
    }
    // Tassels on the short ends.
    for (int y = 4; y < 44; y += 2) {
        rug.hline(0, 2, y, Colour::Cream);
        rug.hline(61, 63, y, Colour::Cream);
    }
    rug.frameRect(3, 3, 58, 42, Colour::WoodDark);
    return rug;
}

Canvas drawPlant()
{
    // A tall fern in a clay pot; it stands on its cell and reaches over the one above.
    Canvas plant(16, 32);
    Canvas leaves(16, 26);
    const int tips[][2] = {{1, 6}, {4, 1}, {8, 0}, {12, 2}, {15, 7}, {0, 14}, {15, 15}, {6, 4}, {10, 5}};
    for (const auto& tip : tips) {
        leaves.line(8, 22, tip[0], tip[1], Colour::Green);
        leaves.line(8, 21, tip[0] + (tip[0] < 8 ? 1 : -1), tip[1] + 1, Colour::Leaf);
        leaves.fillEllipse(tip[0] - 1, tip[1], 3, 4, Colour::Leaf);
    }
    leaves.fillEllipse(3, 10, 10, 12, Colour::Green);
    leaves.fillEllipse(5, 8, 6, 8, Colour::Leaf);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 16; ++x)
            if (leaves.at(x, y) == Colour::Green && grain(x, y, 3) < 60)
                leaves.put(x, y, Colour::GreenDark);
    plant.blit(leaves, 0, 0);
    plant.fillRect(3, 21, 10, 10, Colour::WoodLight);
    plant.hline(2, 13, 21, Colour::Tan);
    plant.hline(2, 13, 22, Colour::Wood);
    plant.vline(11, 23, 30, Colour::Wood);
    plant.vline(4, 23, 29, Colour::Tan);
    plant.hline(4, 11, 30, Colour::Wood);
    plant.outline(Colour::Ink);
    return plant;
}

Canvas drawDeskNote()
{
    // A folded note lying on the desk top.
    Canvas note(16, 16);
    Canvas paper(7, 5);
    paper.fillRect(0, 0, 7, 5, Colour::Cream);
    paper.vline(3, 0, 4, Colour::Parchment);
    paper.hline(1, 2, 2, Colour::Silver);
    paper.hline(4, 5, 1, Colour::Silver);
    paper.put(6, 0, Colour::Parchment);
    paper.outline(Colour::Ink);
    note.blit(paper, 3, 1);
    return note;
}

// The room as the picture shows it, with Anna and Milo in the given stances,
// or without them (nullptr): they are pictures of their own, standing on their cells.
Canvas paintClassroom(const RoomGrid& classroom, const Stance* anna, const Stance* milo)
{
    Canvas canvas(classroom.width() * cellSize, classroom.height() * cellSize);
    paintWallsAndFloor(canvas);
    paintBlackboard(canvas);
    // A castle and tower map pinned up beside the board.
    {
        Canvas map(12, 11);
        map.fillRect(0, 0, 12, 11, Colour::Parchment);
        map.line(1, 8, 10, 3, Colour::Blue);
        map.fillRect(3, 2, 3, 4, Colour::WoodLight);
        map.put(4, 1, Colour::RedDark);
        map.put(8, 7, Colour::Red);
        map.put(0, 0, Colour::Red);
        placeOutlined(canvas, map, 150, 7);
    }
    paintCornerCabinet(canvas);
    // Anna stands right behind her desk, low enough that the first view of a
    // new game (the player at (5, 6), the view's top 21 pixels down) shows her whole.
    if (anna)
        placeOutlined(canvas, annaAtBoard(*anna), 96, 22 - anna->rise);
    paintTeacherDesk(canvas);
    paintCabinetWithBasket(canvas);
    paintShelf(canvas);
    paintDesks(canvas, classroom, milo);
    paintSatchel(canvas);
    paintDoorway(canvas);
    // The plant's shadow: the plant itself is a picture placed on the cell.
    castOvalShadow(canvas, 12 * cellSize + 1, 9 * cellSize + 10, 15, 6);
    return canvas;
}

} // namespace

bool drawClassroom(const std::string& files, const std::string& into)
{
    RoomGrid classroom;
    if (!classroom.load(files, "quorvin_classroom"))
        return false;
    const std::string folder = into + "rooms/" + classroom.id() + "/";
    bool good = paintClassroom(classroom, nullptr, nullptr).save(folder + "image.png");
    // Anna breathes, blinks (once, or twice in a row) and glances at the class;
    // Milo bends over his copybook, looks up at the window and back.
    const Stance still;
    Stance blink;
    blink.eyesShut = true;
    Stance breath;
    breath.rise = 1;
    Stance glance;
    glance.look = 1;
    const std::vector<IdleStep> anna = {{still, 26}, {blink, 1}, {still, 14}, {breath, 9}, {still, 11},
                                        {glance, 7}, {still, 3}, {blink, 1}, {still, 2}, {blink, 1}, {still, 5}};
    const PaintRoom paintAnna = [&](const Stance* stance) { return paintClassroom(classroom, stance, nullptr); };
    good = saveIdleStrip(folder + "anna.png", paintAnna, anna, 5, 2) && good;
    Stance nodding;
    nodding.nod = 1;
    Stance window;
    window.look = -1;
    Stance sigh;
    sigh.rise = 1;
    const std::vector<IdleStep> milo = {{still, 18}, {nodding, 4}, {still, 3}, {nodding, 4}, {still, 12},
                                        {window, 10}, {still, 6}, {sigh, 5}, {still, 9}};
    const PaintRoom paintMilo = [&](const Stance* stance) { return paintClassroom(classroom, nullptr, stance); };
    good = saveIdleStrip(folder + "milo.png", paintMilo, milo, 2, 5) && good;
    good = drawRug().save(folder + "rug.png") && good;
    good = drawPlant().save(folder + "plant.png") && good;
    good = drawDeskNote().save(folder + "desk_note.png") && good;
    good = drawWallClock(9, 40).save(folder + "clock_stopped.png") && good;
    {
        // Running: the little pendulum's swing as a strip of four frames.
        Canvas strip(16 * 4, 30);
        const int swing[] = {-2, 0, 2, 0};
        for (int frame = 0; frame < 4; ++frame)
            strip.blit(drawWallClock(10, 0, swing[frame]), 16 * frame, 0);
        good = strip.save(folder + "clock_running.png") && good;
    }
    good = drawTowerWindow(9, 40).save(folder + "window_stopped.png") && good;
    good = drawTowerWindow(10, 0).save(folder + "window_running.png") && good;
    return good;
}
