#include "ornaments.hpp"
#include "pictures.hpp"
#include "room_grid.hpp"
#include "room_tiles.hpp"
#include "idle_strip.hpp"

// The school library: bookcases along the back wall with the headmaster's
// portrait between them, the card catalogue and the lectern with the book of
// the great clock, Mrs. Vell behind her counter, two reading tables with
// green lamps, shelves along the right wall, a globe, a palm and a tall
// bookcase near the bottom. The door to the hallway is in the left wall.

namespace {

const Colour spines[] = {Colour::Red,   Colour::Blue,      Colour::Green, Colour::Brass,   Colour::RedDark,
                         Colour::Sky,   Colour::Parchment, Colour::GreenDark, Colour::Slate, Colour::Tan};

// Rows of book spines standing on shelves, in the box (x, y, w, h): shelf
// boards every `pitch` pixels.
void paintBookRows(Canvas& canvas, int x, int y, int w, int h, int pitch, int seed)
{
    canvas.fillRect(x, y, w, h, Colour::WoodDark);
    for (int top = y; top + pitch <= y + h; top += pitch) {
        int px = x + 1;
        int book = 0;
        while (px < x + w - 2) {
            const int thickness = 2 + grain(book, top, seed) % 2;
            const int height = pitch - 3 - grain(book, top, seed + 1) % 3;
            const Colour colour = spines[grain(book, top, seed + 2) % 10];
            const int gap = grain(book, top, seed + 3) % 11 == 0 ? 2 : 0;
            if (px + thickness > x + w - 1)
                break;
            canvas.fillRect(px, top + pitch - 1 - height, thickness, height, colour);
            canvas.vline(px + thickness - 1, top + pitch - 1 - height, top + pitch - 2, darker(colour));
            canvas.put(px, top + pitch - 1 - height + 1, Colour::Gold);
            px += thickness + gap;
            ++book;
        }
        canvas.fillRect(x, top + pitch - 1, w, 1, Colour::Wood);
        canvas.hline(x, x + w - 1, top, Colour::Shadow);
    }
    canvas.frameRect(x, y, w, h, Colour::Ink);
    canvas.vline(x + 1, y + 1, y + h - 2, Colour::Wood);
}

void paintWallsAndFloor(Canvas& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    paintPlankFloor(canvas, cellSize, 2 * cellSize, width - 2 * cellSize, height - 3 * cellSize, 11);
    // Dark panelled back wall, then bookcases over most of it.
    const WallColours colours = {Colour::GreenDark, Colour::Green, Colour::WoodDark, Colour::Shadow, Colour::Wood};
    paintBackWall(canvas, cellSize, 0, width - 2 * cellSize, colours);
    paintBookRows(canvas, cellSize + 1, 2, 78, 30, 10, 3);
    paintBookRows(canvas, 8 * cellSize + 8, 2, 103, 30, 10, 7);
    paintRoomFrame(canvas);
}

void paintPortrait(Canvas& canvas)
{
    // Cells (6, 1) and (7, 1): the headmaster in a gilt frame, his moustache wound like a spring.
    Canvas frame(26, 24);
    frame.fillRect(0, 0, 26, 24, Colour::Brass);
    frame.frameRect(0, 0, 26, 24, Colour::Gold);
    frame.fillRect(3, 3, 20, 18, Colour::SlateDark);
    frame.fillEllipse(8, 5, 10, 11, Colour::Skin);
    frame.fillRect(7, 4, 12, 3, Colour::Shadow);
    frame.put(10, 9, Colour::Ink);
    frame.put(15, 9, Colour::Ink);
    frame.hline(9, 16, 12, Colour::Grey);
    frame.put(8, 11, Colour::Grey);
    frame.put(17, 11, Colour::Grey);
    frame.put(7, 10, Colour::Grey);
    frame.put(18, 10, Colour::Grey);
    frame.fillEllipse(5, 16, 16, 10, Colour::Shadow);
    frame.put(12, 18, Colour::White);
    frame.put(13, 18, Colour::White);
    frame.put(12, 19, Colour::Red);
    frame.fillRect(0, 21, 26, 3, Colour::Brass);
    frame.hline(0, 25, 21, Colour::Gold);
    frame.bevel(9, 21, 8, 3, Colour::Gold, Colour::Brass, Colour::BrassDark);
    placeOutlined(canvas, frame, 6 * cellSize + 3, 3);
}

void paintLeftDoorway(Canvas& canvas, int row)
{
    // The doorway in the left wall beside cell (1, row): the hallway's tiles beyond.
    const int y = row * cellSize;
    paintTileFloor(canvas, 0, y, 10, cellSize);
    canvas.fillRect(0, y, 4, cellSize, Colour::Red);
    canvas.hline(0, 3, y + 2, Colour::Gold);
    canvas.hline(0, 3, y + 13, Colour::Gold);
    castShadow(canvas, 0, y, 10, cellSize, true);
    canvas.vline(cellSize - 1, y, y + cellSize - 1, Colour::Brass);
    for (int side = 0; side < 2; ++side) {
        const int py = side == 0 ? y - 2 : y + cellSize;
        canvas.fillRect(0, py, cellSize + 2, 2, Colour::Wood);
        canvas.hline(0, cellSize + 1, side == 0 ? py : py + 1, Colour::WoodDark);
        canvas.hline(0, cellSize + 1, side == 0 ? py - 1 : py + 2, Colour::Ink);
        canvas.vline(cellSize + 2, py - 1, py + 2, Colour::Ink);
    }
}

void paintCardCatalogue(Canvas& canvas)
{
    // Cells (1, 2) and (2, 2): a cabinet of little drawers with brass pulls.
    Canvas cabinet(30, 24);
    cabinet.fillRect(0, 0, 30, 6, Colour::Tan);
    cabinet.hline(0, 29, 0, Colour::Parchment);
    cabinet.hline(0, 29, 5, Colour::WoodLight);
    cabinet.fillRect(0, 6, 30, 18, Colour::Wood);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const int dx = 1 + column * 7;
            const int dy = 7 + row * 5;
            cabinet.frameRect(dx, dy, 7, 5, Colour::WoodDark);
            cabinet.hline(dx + 1, dx + 5, dy + 1, Colour::WoodLight);
            cabinet.put(dx + 3, dy + 2, Colour::Gold);
            cabinet.put(dx + 2, dy + 3, Colour::Cream);
            cabinet.put(dx + 4, dy + 3, Colour::Cream);
        }
    // A little paper card sticking out of drawer J.
    cabinet.fillRect(17, 1, 4, 3, Colour::White);
    cabinet.hline(0, 29, 23, Colour::WoodDark);
    placeOutlined(canvas, cabinet, cellSize + 1, 24);
    castShadow(canvas, cellSize + 1, 48, 30, 1, false);
    castShadow(canvas, cellSize + 1, 49, 30, 1, true);
}

void paintLectern(Canvas& canvas)
{
    // Cell (4, 2): a slanted reading stand with the great clock's book open on it.
    const int x = 4 * cellSize;
    Canvas lectern(16, 26);
    lectern.fillRect(6, 12, 4, 12, Colour::Wood);
    lectern.vline(6, 12, 23, Colour::WoodLight);
    lectern.fillRect(3, 22, 10, 4, Colour::WoodDark);
    lectern.hline(3, 12, 22, Colour::Wood);
    lectern.fillRect(0, 4, 16, 9, Colour::WoodDark);
    lectern.fillRect(1, 1, 7, 9, Colour::Cream);
    lectern.fillRect(8, 1, 7, 9, Colour::White);
    lectern.vline(8, 1, 9, Colour::Tan);
    for (int y = 3; y < 9; y += 2) {
        lectern.hline(2, 6, y, Colour::Silver);
        lectern.hline(10, 13, y, Colour::Silver);
    }
    // The drawing of a pendulum on the right page.
    lectern.vline(12, 2, 6, Colour::Slate);
    lectern.fillRect(11, 6, 3, 2, Colour::Brass);
    lectern.put(3, 1, Colour::Red);
    placeOutlined(canvas, lectern, x, 22);
    castShadow(canvas, x + 2, 48, 12, 1, true);
}

Canvas librarianAtCounter(const Stance& stance)
{
    Canvas vell(16, 28);
    // Plum cardigan, cream blouse and a string of pearls.
    vell.fillRect(2, 13, 12, 15, Colour::RedDark);
    vell.put(2, 13, Colour::Clear);
    vell.put(13, 13, Colour::Clear);
    vell.vline(12, 14, 27, Colour::Shadow);
    vell.hline(5, 10, 13, Colour::Cream);
    vell.hline(6, 9, 14, Colour::Cream);
    for (int x = 5; x <= 10; ++x)
        if ((x & 1) == 1)
            vell.put(x, 15, Colour::White);
    // Silver hair in a bun, spectacles on a chain.
    vell.fillRect(6, 12, 4, 1, Colour::SkinShade);
    vell.fillEllipse(2, 1, 12, 12, Colour::Silver);
    vell.fillEllipse(5, -1, 6, 4, Colour::Silver);
    vell.hline(6, 9, 0, Colour::White);
    vell.fillRect(4, 5, 8, 7, Colour::Skin);
    vell.hline(5, 10, 11, Colour::Skin);
    vell.hline(4, 11, 5, Colour::Silver);
    vell.put(4, 6, Colour::Silver);
    vell.put(11, 6, Colour::Silver);
    vell.frameRect(4, 7, 3, 3, Colour::Ink);
    vell.frameRect(9, 7, 3, 3, Colour::Ink);
    vell.hline(7, 8, 8, Colour::Ink);
    vell.put(5, 8, Colour::Sky);
    vell.put(10, 8, Colour::Sky);
    vell.put(4, 10, Colour::Gold);
    vell.put(3, 11, Colour::Gold);
    vell.hline(7, 8, 10, Colour::SkinShade);
    if (stance.eyesShut) {
        vell.put(5, 8, Colour::SkinShade);
        vell.put(10, 8, Colour::SkinShade);
    }
    // She looks down at her cards (a nod) or aside at a reader.
    moveRows(vell, 0, 12, stance.look, stance.nod);
    return vell;
}

void paintCounter(Canvas& canvas)
{
    // Row 3, columns 9 to 12: the top is a trapezoid whose front corners are
    // cut along the diagonals of cells (9, 3) and (12, 3).
    const int x = 9 * cellSize;
    const int y = 3 * cellSize;
    const int lift = 8;  // the counter top stands over the floor behind it
    Canvas counter(66, cellSize + lift + 2);
    for (int py = 0; py < cellSize + lift; ++py)
        for (int px = 0; px < 64; ++px) {
            const int fy = py - lift;  // floor row inside row 3
            bool inside = true;
            if (fy >= 0 && px < cellSize)
                inside = fy < px;  // upper-right triangle of the left end
            if (fy >= 0 && px >= 3 * cellSize)
                inside = fy < cellSize - (px - 3 * cellSize);  // upper-left triangle of the right end
            if (!inside)
                continue;
            Colour colour = py < lift ? Colour::Tan : Colour::Wood;
            if (py == 0)
                colour = Colour::Parchment;
            else if (py == lift - 1)
                colour = Colour::WoodLight;
            else if (py >= lift && (px % 12 == 0))
                colour = Colour::WoodDark;
            counter.put(px + 1, py, colour);
        }
    // Cut edges, lit on the left, dark on the right.
    for (int i = 0; i < cellSize; ++i) {
        counter.put(i + 1, lift + i, Colour::WoodLight);
        counter.put(64 - i, lift + i, Colour::WoodDark);
    }
    // On the counter: a stamp, a stack of books to return and a brass bell.
    counter.fillRect(6 + 8, 1, 8, 2, Colour::Blue);
    counter.fillRect(7 + 8, 3, 7, 2, Colour::Red);
    counter.fillRect(40, 2, 5, 4, Colour::WoodDark);
    counter.put(42, 1, Colour::Red);
    counter.fillEllipse(52, 1, 5, 5, Colour::Gold);
    counter.put(53, 2, Colour::Cream);
    counter.outline(Colour::Ink);
    canvas.blit(counter, x - 1, y - lift);
    for (int i = 0; i < cellSize; ++i) {
        canvas.put(x + i + 1, y + i + 1, darker(canvas.at(x + i + 1, y + i + 1)));
        canvas.put(x + 4 * cellSize - i - 2, y + i + 1, darker(canvas.at(x + 4 * cellSize - i - 2, y + i + 1)));
    }
    castShadow(canvas, x + cellSize, y + cellSize, 2 * cellSize, 2, true);
}

void paintCornerShelf(Canvas& canvas)
{
    // Cell (14, 2): its upper-right triangle is solid, the shelf's front runs along the diagonal.
    const int x = 14 * cellSize;
    const int y = 2 * cellSize;
    const int lift = 6;
    Canvas shelf(18, cellSize + lift + 1);
    for (int py = -lift; py < cellSize; ++py)
        for (int px = 0; px < cellSize; ++px) {
            const int d = px - py;  // > 0 above the diagonal
            Colour colour = Colour::Clear;
            if (d >= 8)
                colour = Colour::Tan;
            else if (d >= 2)
                colour = d == 2 ? Colour::WoodDark : (d <= 4 ? Colour::Wood : Colour::WoodLight);
            if (colour != Colour::Clear)
                shelf.put(px + 1, py + lift, colour);
        }
    // Rolled maps on top.
    shelf.fillRect(9, 2, 6, 2, Colour::Parchment);
    shelf.fillRect(11, 5, 4, 2, Colour::Cream);
    shelf.put(14, 2, Colour::Red);
    shelf.outline(Colour::Ink);
    canvas.blit(shelf, x - 1, y - lift);
}

void paintTable(Canvas& canvas, int column, int row, int seed)
{
    const int x = column * cellSize;
    const int y = row * cellSize;
    Canvas table(34, 18);
    table.fillRect(1, 1, 32, 11, Colour::WoodLight);
    table.hline(1, 32, 1, Colour::Tan);
    table.fillRect(1, 12, 32, 3, Colour::Wood);
    table.hline(1, 32, 12, Colour::WoodDark);
    table.fillRect(3, 15, 2, 3, Colour::WoodDark);
    table.fillRect(29, 15, 2, 3, Colour::WoodDark);
    // A green lamp, an open book and a pile.
    table.fillRect(4, 6, 5, 2, Colour::BrassDark);
    table.vline(6, 3, 6, Colour::Brass);
    table.fillRect(3, 1, 8, 3, Colour::Green);
    table.hline(3, 10, 1, Colour::Leaf);
    table.fillRect(4, 4, 6, 1, Colour::Gold);
    const int bookX = 14 + grain(column, row, seed) % 6;
    table.fillRect(bookX, 4, 10, 6, Colour::Cream);
    table.vline(bookX + 5, 4, 9, Colour::Tan);
    table.hline(bookX + 1, bookX + 3, 6, Colour::Silver);
    table.hline(bookX + 6, bookX + 8, 6, Colour::Silver);
    table.fillRect(27, 3, 5, 2, Colour::Blue);
    table.fillRect(27, 5, 5, 2, Colour::Red);
    table.outline(Colour::Ink);
    canvas.blit(table, x - 1, y - 1);
    // The light of the lamp on the table top.
    canvas.dither(x + 1, y + 5, 12, 3, Colour::Tan);
}

void paintBench(Canvas& canvas, int column, int row)
{
    // The upper half of cells (column, row) and (column + 1, row).
    const int x = column * cellSize;
    const int y = row * cellSize;
    Canvas bench(32, 9);
    bench.fillRect(0, 0, 32, 5, Colour::Wood);
    bench.hline(0, 31, 0, Colour::WoodLight);
    bench.hline(0, 31, 4, Colour::WoodDark);
    bench.fillRect(2, 5, 2, 4, Colour::WoodDark);
    bench.fillRect(28, 5, 2, 4, Colour::WoodDark);
    placeOutlined(canvas, bench, x, y);
    castShadow(canvas, x + 1, y + 10, 30, 1, true);
}

void paintWallShelf(Canvas& canvas)
{
    // Right half of column 14, rows 5 to 8: books seen from above.
    const int x = 14 * cellSize + 8;
    const int top = 5 * cellSize;
    const int height = 4 * cellSize;
    Canvas shelf(8, height);
    shelf.fillRect(0, 0, 8, height, Colour::Wood);
    int y = 1;
    int book = 0;
    while (y < height - 3) {
        const int thickness = 2 + grain(book, 3, 12) % 2;
        const Colour colour = spines[grain(book, 4, 12) % 10];
        const int depth = 4 + grain(book, 5, 12) % 2;
        shelf.fillRect(1, y, depth, thickness, colour);
        shelf.hline(1, depth, y + thickness - 1, darker(colour));
        y += thickness;
        ++book;
        if (grain(book, 6, 12) % 9 == 0) {
            shelf.hline(0, 7, y, Colour::WoodDark);
            y += 2;
        }
    }
    shelf.vline(6, 0, height - 1, Colour::WoodDark);
    shelf.vline(0, 0, height - 1, Colour::WoodLight);
    canvas.blit(shelf, x, top);
    canvas.frameRect(x, top, 9, height, Colour::Ink);
    castShadow(canvas, x - 2, top + 1, 2, height, true);
}

void paintGlobe(Canvas& canvas)
{
    // Cell (2, 9): a globe on a brass stand.
    const int x = 2 * cellSize;
    const int y = 9 * cellSize;
    castOvalShadow(canvas, x + 2, y + 11, 12, 5);
    Canvas globe(16, 22);
    globe.fillRect(5, 18, 6, 3, Colour::BrassDark);
    globe.vline(8, 13, 18, Colour::Brass);
    globe.frameEllipse(1, 0, 14, 15, Colour::Brass);
    globe.fillEllipse(3, 2, 10, 11, Colour::Blue);
    globe.fillRect(5, 4, 3, 3, Colour::Green);
    globe.fillRect(9, 7, 2, 3, Colour::Leaf);
    globe.put(6, 9, Colour::Green);
    globe.put(5, 3, Colour::Sky);
    globe.put(4, 4, Colour::Sky);
    placeOutlined(canvas, globe, x, y - 8);
}

Canvas drawPalm()
{
    // A potted palm on cell (1, 9), reaching over the cell above.
    Canvas palm(16, 32);
    const int tips[][2] = {{0, 8}, {2, 2}, {7, 0}, {12, 1}, {15, 6}, {0, 15}, {15, 14}};
    for (const auto& tip : tips) {
        palm.line(8, 18, tip[0], tip[1], Colour::Green);
        palm.line(8, 17, tip[0] + (tip[0] < 8 ? 1 : -1), tip[1] + 1, Colour::Leaf);
        palm.line(8, 19, tip[0], tip[1] + 2, Colour::GreenDark);
    }
    palm.vline(8, 16, 22, Colour::WoodDark);
    palm.fillRect(4, 22, 8, 9, Colour::Brass);
    palm.hline(3, 12, 22, Colour::Gold);
    palm.vline(10, 23, 30, Colour::BrassDark);
    palm.vline(11, 23, 30, Colour::BrassDark);
    palm.hline(4, 11, 26, Colour::BrassDark);
    palm.outline(Colour::Ink);
    return palm;
}

Canvas drawRug()
{
    // A long rug between the reading tables: columns 6 to 8, rows 5 to 8.
    Canvas rug(48, 64);
    rug.fillRect(4, 2, 40, 60, Colour::Blue);
    rug.fillRect(7, 5, 34, 54, Colour::SlateDark);
    rug.frameRect(6, 4, 36, 56, Colour::Gold);
    rug.frameRect(9, 7, 30, 50, Colour::Blue);
    drawGear(rug, 24, 32, 8, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, false, Colour::SlateDark);
    for (int y = 12; y < 56; y += 8) {
        if (y > 22 && y < 42)
            continue;
        rug.put(24, y, Colour::Gold);
        rug.put(23, y + 1, Colour::Gold);
        rug.put(25, y + 1, Colour::Gold);
        rug.put(24, y + 2, Colour::Gold);
    }
    for (int x = 6; x < 42; x += 2) {
        rug.vline(x, 0, 1, Colour::Cream);
        rug.vline(x, 62, 63, Colour::Cream);
    }
    rug.frameRect(4, 2, 40, 60, Colour::Shadow);
    return rug;
}

Canvas drawBookcase()
{
    // A tall bookcase standing on cells (11, 9) and (12, 9), reaching up over row 8.
    Canvas bookcase(32, 40);
    bookcase.fillRect(0, 0, 32, 5, Colour::Tan);
    bookcase.hline(0, 31, 0, Colour::Parchment);
    bookcase.hline(0, 31, 4, Colour::WoodLight);
    paintBookRows(bookcase, 0, 5, 32, 33, 11, 21);
    bookcase.fillRect(0, 38, 32, 2, Colour::WoodDark);
    bookcase.outline(Colour::Ink);
    bookcase.frameRect(0, 0, 32, 40, Colour::Ink);
    return bookcase;
}

// The room as the picture shows it, with Mrs. Vell in the given stance or
// without her (nullptr): she is a picture of her own, standing on her cell.
Canvas paintLibrary(const RoomGrid& library, const Stance* vell)
{
    Canvas canvas(library.width() * cellSize, library.height() * cellSize);
    paintWallsAndFloor(canvas);
    paintPortrait(canvas);
    paintLeftDoorway(canvas, 5);
    paintCardCatalogue(canvas);
    paintLectern(canvas);
    if (vell)
        placeOutlined(canvas, librarianAtCounter(*vell), 10 * cellSize + 8, 22 - vell->rise);
    paintCounter(canvas);
    paintCornerShelf(canvas);
    paintTable(canvas, 4, 6, 1);
    paintTable(canvas, 9, 6, 2);
    paintBench(canvas, 4, 7);
    paintBench(canvas, 9, 7);
    paintWallShelf(canvas);
    paintGlobe(canvas);
    // The shadows of the palm and the bookcase: the pictures stand on their cells.
    castOvalShadow(canvas, cellSize + 1, 9 * cellSize + 11, 14, 5);
    castShadow(canvas, 11 * cellSize, 10 * cellSize - 1, 32, 1, true);
    return canvas;
}

} // namespace

bool drawLibrary(const std::string& files, const std::string& into)
{
    RoomGrid library;
    if (!library.load(files, "quorvin_library"))
        return false;
    const std::string folder = into + "rooms/" + library.id() + "/";
    const PaintRoom paint = [&](const Stance* stance) { return paintLibrary(library, stance); };
    bool good = paint(nullptr).save(folder + "image.png");
    // Mrs. Vell reads her cards, looks up at the room, blinks over her spectacles.
    const Stance still;
    Stance reading;
    reading.nod = 1;
    Stance blink;
    blink.eyesShut = true;
    Stance aside;
    aside.look = -1;
    Stance breath;
    breath.rise = 1;
    const std::vector<IdleStep> vell = {{still, 21}, {blink, 1}, {still, 9}, {reading, 16}, {still, 4},
                                        {breath, 6}, {still, 8}, {aside, 9}, {blink, 1}, {aside, 3}, {still, 6}};
    good = saveIdleStrip(folder + "vell.png", paint, vell, 10, 2) && good;
    good = drawPalm().save(folder + "library_palm.png") && good;
    good = drawRug().save(folder + "library_rug.png") && good;
    good = drawBookcase().save(folder + "bookcase.png") && good;
    return good;
}
