#include "ornaments.hpp"
#include "pictures.hpp"
#include "room_grid.hpp"
#include "room_tiles.hpp"

#include <utility>

// The top of the clock tower: the great dial seen from behind in the back
// wall, the clockwork on its iron frame, the gear train with the gap of the
// stolen cog, the big dry gears, the pendulum in its glass case, the bell
// hanging over the floor, a workbench, and the stairs down to the hallway.

namespace {

// Old attic boards, a shade darker than the floors downstairs.
void paintTowerFloor(Canvas& canvas, int x, int y, int w, int h)
{
    paintPlankFloor(canvas, x, y, w, h, 13);
    canvas.shade(x, y, w, h);
}

void paintWalls(Canvas& canvas)
{
    const int width = canvas.width();
    // The back wall: rough stone courses, darker than the facade outside.
    for (int py = 0; py < 2 * cellSize; ++py)
        for (int px = cellSize; px < width - cellSize; ++px) {
            const int course = py / 6;
            const int shift = (course % 2) * 6;
            const bool mortar = py % 6 == 5 || (px + shift) % 12 == 0;
            Colour colour = grain(px / 12, course, 65) % 3 == 0 ? Colour::Grey : Colour::Slate;
            if (mortar)
                colour = Colour::SlateDark;
            canvas.put(px, py, colour);
        }
    canvas.hline(cellSize, width - cellSize - 1, 0, Colour::Ink);
    canvas.hline(cellSize, width - cellSize - 1, 30, Colour::SlateDark);
    canvas.hline(cellSize, width - cellSize - 1, 31, Colour::Shadow);
    paintRoomFrame(canvas);
}

// The great dial seen from inside: milky glass with its numbers the wrong
// way round, behind the clockwork. Drawn with the room's pixel (originX, 0) at
// the canvas's left edge, so a picture of it can cover the dial of the room.
void paintDial(Canvas& canvas, int originX, int hour, int minute)
{
    const int cx = 7 * cellSize - originX;
    const int cy = 15;
    canvas.fillEllipse(cx - 17, cy - 15, 34, 31, Colour::BrassDark);
    canvas.fillEllipse(cx - 15, cy - 13, 30, 27, Colour::Cream);
    for (int py = cy - 13; py < cy + 14; ++py)
        for (int px = cx - 15; px < cx + 15; ++px)
            if (canvas.at(px, py) == Colour::Cream && grain(px + originX, py, 67) < 50)
                canvas.put(px, py, Colour::Parchment);
    for (int mark = 0; mark < 12; ++mark) {
        static const int marks[12][2] = {{0, -11}, {6, -9}, {10, -5}, {11, 0}, {10, 5}, {6, 9},
                                         {0, 11},  {-6, 9}, {-10, 5}, {-11, 0}, {-10, -5}, {-6, -9}};
        canvas.put(cx - marks[mark][0], cy + marks[mark][1], Colour::Ink);
        canvas.put(cx - marks[mark][0], cy + marks[mark][1] + 1, Colour::Shadow);
    }
    // The hands from behind.
    drawClockHands(canvas, cx, cy, hour, minute, 8, 6, Colour::Shadow, true);
    canvas.frameEllipse(cx - 17, cy - 15, 34, 31, Colour::Ink);
}

// After the bell: the dial at ten, a picture on the wall cell (6, 1).
Canvas drawDialAtTen()
{
    Canvas picture(34, 32);
    paintDial(picture, 6 * cellSize, 10, 0);
    return picture;
}

void paintWindow(Canvas& canvas, int x, int y)
{
    Canvas window(12, 20);
    window.fillRect(0, 4, 12, 16, Colour::Slate);
    window.fillEllipse(0, 0, 12, 10, Colour::Slate);
    window.fillRect(2, 5, 8, 13, Colour::Sky);
    window.fillEllipse(2, 2, 8, 7, Colour::Sky);
    window.vline(6, 2, 17, Colour::Slate);
    window.hline(2, 9, 10, Colour::Slate);
    window.put(3, 4, Colour::White);
    window.fillRect(-1, 18, 14, 2, Colour::Grey);
    placeOutlined(canvas, window, x, y);
}

void paintCornerBeam(Canvas& canvas)
{
    // Cell (1, 2): an oak beam across the corner; its upper-left triangle is solid.
    const int x = cellSize;
    const int y = 2 * cellSize;
    for (int py = 0; py < cellSize; ++py)
        for (int px = 0; px < cellSize; ++px) {
            const int sum = px + py;
            if (sum < 10)
                canvas.put(x + px, y + py, grain(px, py, 69) < 60 ? Colour::Wood : Colour::WoodLight);
            else if (sum < 15)
                canvas.put(x + px, y + py, sum == 10 ? Colour::WoodLight : Colour::WoodDark);
            else if (sum == 15)
                canvas.put(x + px, y + py, Colour::Ink);
            else if (sum < 18)
                canvas.put(x + px, y + py, darker(canvas.at(x + px, y + py)));
        }
    canvas.put(x + 3, y + 3, Colour::Shadow);
    canvas.put(x + 5, y + 2, Colour::Shadow);
}

void paintGearTrain(Canvas& canvas)
{
    // Columns 2 to 4 of row 2: gears on an oak board, with a gap in the middle
    // where the stolen cog belongs.
    const int x = 2 * cellSize;
    Canvas board(48, 26);
    board.fillRect(0, 0, 48, 26, Colour::Wood);
    board.hline(0, 47, 0, Colour::WoodLight);
    board.fillRect(0, 22, 48, 4, Colour::WoodDark);
    board.hline(0, 47, 22, Colour::Wood);
    for (int y = 4; y < 22; y += 6)
        board.hline(1, 46, y, Colour::WoodDark);
    board.outline(Colour::Ink);
    board.frameRect(0, 0, 48, 26, Colour::Ink);
    drawGear(board, 9, 11, 8, 10, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Shadow);
    drawGear(board, 39, 12, 7, 9, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Shadow);
    // The empty axle where the cog belongs, with a dusty ring around it.
    board.frameEllipse(19, 5, 11, 11, Colour::WoodLight);
    board.fillRect(23, 9, 3, 3, Colour::Silver);
    board.put(24, 10, Colour::Ink);
    canvas.blit(board, x, 14);
    castShadow(canvas, x, 40, 48, 1, false);
    castShadow(canvas, x, 41, 48, 1, true);
}

Canvas drawFittedCog()
{
    // Stands on cell (3, 2): the cog on its axle, over the gap of the board.
    Canvas picture(16, 28);
    drawGear(picture, 8, 10, 6, 10, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Silver);
    picture.put(8, 10, Colour::Ink);
    picture.put(5, 6, Colour::Cream);
    return picture;
}

void paintClockwork(Canvas& canvas)
{
    // Columns 5 to 8, rows 2 and 3: an iron frame full of wheels. Its feet in
    // row 3 slant along the diagonals of cells (5, 3) and (8, 3).
    const int x = 5 * cellSize;
    const int y = 2 * cellSize;
    Canvas frame(64, 34);
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 64; ++px) {
            const int fy = py - cellSize;
            bool inside = true;
            if (fy >= 0 && px < cellSize)
                inside = fy < px;
            if (fy >= 0 && px >= 3 * cellSize)
                inside = fy < cellSize - (px - 3 * cellSize);
            if (inside)
                frame.put(px, py, py < 3 ? Colour::Grey : Colour::SlateDark);
        }
    frame.hline(0, 63, 0, Colour::Silver);
    // Wheels inside the frame.
    drawGear(frame, 20, 12, 9, 12, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Shadow);
    drawGear(frame, 42, 10, 7, 10, Colour::Silver, Colour::Grey, Colour::Slate, true, Colour::Shadow);
    drawGear(frame, 33, 22, 5, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Shadow);
    drawGear(frame, 52, 20, 5, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Shadow);
    // The escapement's anchor over the pendulum.
    frame.line(26, 27, 32, 24, Colour::Silver);
    frame.line(38, 27, 32, 24, Colour::Silver);
    frame.vline(32, 24, 31, Colour::Silver);
    frame.outline(Colour::Ink);
    canvas.blit(frame, x, y);
    for (int i = 0; i < cellSize; ++i) {
        canvas.put(x + i + 1, y + cellSize + i + 1, darker(canvas.at(x + i + 1, y + cellSize + i + 1)));
        canvas.put(x + 4 * cellSize - i - 2, y + cellSize + i + 1,
                   darker(canvas.at(x + 4 * cellSize - i - 2, y + cellSize + i + 1)));
    }
}

// Cells (9, 2) and (10, 2): two great iron gears against the wall, dry and
// dusty, or shining with fresh oil once the player has oiled them.
Canvas drawBigGears(bool oiled)
{
    Canvas gears(32, 34);
    if (oiled) {
        drawGear(gears, 11, 14, 10, 12, Colour::White, Colour::Silver, Colour::Slate, true, Colour::Shadow);
        drawGear(gears, 24, 22, 8, 10, Colour::White, Colour::Silver, Colour::SlateDark, true, Colour::Shadow);
        // Glints of oil on the teeth, and a drop on its way down.
        for (const auto& glint : {std::pair<int, int>{6, 8}, {15, 6}, {20, 17}, {28, 19}, {8, 19}})
            gears.put(glint.first, glint.second, Colour::Gold);
        gears.put(22, 31, Colour::BrassDark);
        gears.put(22, 32, Colour::Gold);
    } else {
        drawGear(gears, 11, 14, 10, 12, Colour::Silver, Colour::Grey, Colour::Slate, true, Colour::Shadow);
        drawGear(gears, 24, 22, 8, 10, Colour::Grey, Colour::Slate, Colour::SlateDark, true, Colour::Shadow);
        for (int i = 0; i < 20; ++i)
            gears.put(grain(i, 1, 71) % 32, 4 + grain(i, 2, 71) % 28, Colour::WoodLight);
    }
    return gears;
}

void paintBigGears(Canvas& canvas)
{
    const int x = 9 * cellSize;
    canvas.blit(drawBigGears(false), x, 12);
    castShadow(canvas, x + 2, 46, 28, 1, true);
}

// The oiled gears as a picture standing on cell (9, 2), over the dry ones.
Canvas drawOiledGears()
{
    Canvas picture(32, 36);
    picture.blit(drawBigGears(true), 0, 0);
    return picture;
}

void paintPendulumCase(Canvas& canvas)
{
    // Columns 6 and 7, rows 4 and 5: a tall case with a glass front; the
    // pendulum inside is a picture of its own.
    const int x = 6 * cellSize;
    const int y = 4 * cellSize;
    Canvas box(32, 34);
    box.fillRect(0, 0, 32, 34, Colour::WoodDark);
    box.fillRect(1, 0, 30, 3, Colour::Wood);
    box.fillRect(3, 3, 26, 28, Colour::Shadow);
    box.fillRect(4, 4, 24, 26, Colour::SlateDark);
    box.line(6, 28, 14, 6, Colour::Slate);
    box.line(9, 29, 17, 7, Colour::Slate);
    box.vline(1, 3, 33, Colour::Wood);
    box.vline(30, 3, 33, Colour::Shadow);
    box.fillRect(0, 31, 32, 3, Colour::Wood);
    box.hline(0, 31, 31, Colour::WoodLight);
    box.put(28, 18, Colour::Gold);
    box.outline(Colour::Ink);
    box.frameRect(0, 0, 32, 34, Colour::Ink);
    canvas.blit(box, x, y - 2);
    castShadow(canvas, x + 1, y + 32, 30, 1, false);
    castShadow(canvas, x + 1, y + 33, 30, 1, true);
}

// The pendulum with its bob `offset` pixels aside; stands on cell (6, 5) and
// fills the glass of the case above it.
Canvas drawPendulum(int offset)
{
    Canvas picture(32, 32);
    const int topX = 16;
    const int topY = 1;
    const int bobX = 16 + offset;
    const int bobY = 24 - (offset * offset) / 24;  // the bob rises a little towards the ends of its arc
    picture.line(topX, topY, bobX, bobY - 4, Colour::Silver);
    picture.line(topX + 1, topY, bobX + 1, bobY - 4, Colour::Grey);
    picture.fillEllipse(bobX - 5, bobY - 5, 11, 11, Colour::Brass);
    picture.fillEllipse(bobX - 4, bobY - 4, 7, 7, Colour::Gold);
    picture.put(bobX - 2, bobY - 2, Colour::Cream);
    picture.frameEllipse(bobX - 5, bobY - 5, 11, 11, Colour::BrassDark);
    return picture;
}

// After the bell: the pendulum's swing as a strip of frames shown in turn.
const int pendulumSwing[] = {-7, -5, 0, 5, 7, 5, 0, -5};

Canvas drawPendulumStrip()
{
    const int frames = static_cast<int>(sizeof(pendulumSwing) / sizeof(pendulumSwing[0]));
    Canvas strip(32 * frames, 32);
    for (int frame = 0; frame < frames; ++frame)
        strip.blit(drawPendulum(pendulumSwing[frame]), 32 * frame, 0);
    return strip;
}

void paintWorkbench(Canvas& canvas)
{
    // Right half of column 12, rows 6 to 8: a narrow bench with tools.
    const int x = 12 * cellSize + 8;
    const int top = 6 * cellSize;
    Canvas bench(8, 3 * cellSize);
    bench.fillRect(0, 0, 8, 3 * cellSize, Colour::WoodLight);
    bench.vline(0, 0, 3 * cellSize - 1, Colour::Tan);
    bench.vline(7, 0, 3 * cellSize - 1, Colour::Wood);
    for (int y = 7; y < 3 * cellSize; y += 8)
        bench.hline(0, 7, y, Colour::Wood);
    // A file, a hammer, springs, a bell rope and a sandwich.
    bench.vline(2, 3, 12, Colour::Grey);
    bench.fillRect(4, 16, 3, 2, Colour::Slate);
    bench.vline(5, 18, 23, Colour::WoodDark);
    bench.put(2, 27, Colour::Silver);
    bench.put(3, 28, Colour::Silver);
    bench.put(2, 29, Colour::Silver);
    bench.fillRect(2, 34, 4, 3, Colour::Parchment);
    bench.hline(2, 5, 35, Colour::Green);
    bench.vline(4, 40, 46, Colour::Red);
    canvas.blit(bench, x, top);
    canvas.frameRect(x, top, 9, 3 * cellSize, Colour::Ink);
    castShadow(canvas, x - 2, top + 1, 2, 3 * cellSize, true);
}

void paintStairs(Canvas& canvas)
{
    // Through the bottom wall below cells (6, 10) and (7, 10): steps going down.
    const int x = 6 * cellSize;
    const int y = 11 * cellSize;
    for (int step = 0; step < 4; ++step) {
        const Colour colour = step == 0 ? Colour::Silver : (step == 1 ? Colour::Grey : (step == 2 ? Colour::Slate
                                                                                                 : Colour::SlateDark));
        canvas.fillRect(x, y + step * 4, 32, 4, colour);
        canvas.hline(x, x + 31, y + step * 4 + 3, Colour::Shadow);
    }
    for (int side = 0; side < 2; ++side) {
        const int px = side == 0 ? x - 2 : x + 32;
        canvas.fillRect(px, y - 2, 2, cellSize + 2, Colour::Grey);
        canvas.vline(side == 0 ? px - 1 : px + 2, y - 2, y + cellSize - 1, Colour::Ink);
    }
    canvas.hline(x - 3, x + 34, y - 3, Colour::Ink);
}

Canvas drawBell()
{
    // Stands on cell (11, 3) and hangs over the floor of cells (11..12, 2..3)
    // from a beam in the wall; that floor is solid, so the bell is drawn
    // behind the player, who only ever stands before it.
    Canvas picture(32, 36);
    picture.fillRect(0, 0, 32, 4, Colour::WoodDark);
    picture.hline(0, 31, 0, Colour::Wood);
    picture.vline(16, 4, 8, Colour::Grey);
    Canvas bell(26, 24);
    bell.fillEllipse(7, 0, 12, 10, Colour::Brass);
    bell.fillRect(5, 5, 16, 10, Colour::Brass);
    bell.fillEllipse(1, 10, 24, 10, Colour::Brass);
    bell.hline(2, 23, 16, Colour::BrassDark);
    bell.hline(1, 24, 17, Colour::Gold);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 26; ++x)
            if (bell.at(x, y) == Colour::Brass && x > 16)
                bell.put(x, y, Colour::BrassDark);
    bell.vline(8, 2, 14, Colour::Gold);
    bell.put(9, 3, Colour::Cream);
    bell.fillEllipse(10, 18, 6, 5, Colour::Shadow);
    bell.outline(Colour::Ink);
    picture.blit(bell, 3, 8);
    // The rope hanging down from the clapper.
    picture.vline(13, 30, 35, Colour::Tan);
    picture.vline(14, 30, 35, Colour::WoodLight);
    return picture;
}

} // namespace

bool drawClockTower(const std::string& files, const std::string& into)
{
    RoomGrid tower;
    if (!tower.load(files, "quorvin_clock_tower"))
        return false;
    const std::string folder = into + "rooms/" + tower.id() + "/";
    const int width = tower.width() * cellSize;
    const int height = tower.height() * cellSize;
    Canvas canvas(width, height);
    paintTowerFloor(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, height - 3 * cellSize);
    // Oil stains and a few lost screws on the floor.
    castOvalShadow(canvas, 3 * cellSize, 6 * cellSize, 14, 6);
    castOvalShadow(canvas, 9 * cellSize + 4, 8 * cellSize + 2, 10, 5);
    canvas.put(4 * cellSize + 3, 8 * cellSize + 9, Colour::Brass);
    canvas.put(10 * cellSize + 8, 5 * cellSize + 3, Colour::Brass);
    paintWalls(canvas);
    paintDial(canvas, 0, 9, 40);
    paintWindow(canvas, 11 * cellSize + 2, 5);
    paintCornerBeam(canvas);
    paintGearTrain(canvas);
    paintBigGears(canvas);
    paintClockwork(canvas);
    paintPendulumCase(canvas);
    paintWorkbench(canvas);
    paintStairs(canvas);
    // The bell's shadow on the floor under it.
    castOvalShadow(canvas, 11 * cellSize + 4, 3 * cellSize + 8, 24, 7);

    bool good = canvas.save(folder + "image.png");
    good = drawFittedCog().save(folder + "fitted_cog.png") && good;
    good = drawPendulum(0).save(folder + "pendulum_still.png") && good;
    good = drawPendulumStrip().save(folder + "pendulum_swinging.png") && good;
    good = drawBell().save(folder + "bell.png") && good;
    good = drawDialAtTen().save(folder + "dial_at_ten.png") && good;
    good = drawOiledGears().save(folder + "gears_oiled.png") && good;
    return good;
}
