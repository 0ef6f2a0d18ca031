#include "ornaments.hpp"
#include "pictures.hpp"

#include <string>

// The screens' pictures: buttons, boards, boxes and the inventory page.
// Boards and boxes are drawn at a quarter of their size and enlarged 4 times
// (5 times for the speech box, which the game shows at 0.8), so one picture
// pixel is always 4 units of the 800 x 600 screen, as in the rooms.

namespace {

// One button row: a horizontally uniform middle between two caps.
// Row 0 (normal) has caps of 7 and 5 pixels, row 1 (selected) 3 and 9.
void drawButtonRow(Canvas& canvas, int top, bool selected)
{
    const int width = canvas.width();
    const int height = 20;
    // The middle's vertical profile, top to bottom.
    const Colour normal[height] = {
        Colour::Ink,       Colour::Gold,      Colour::Brass,     Colour::Ink,       Colour::Cream,
        Colour::Parchment, Colour::Parchment, Colour::Parchment, Colour::Parchment, Colour::Parchment,
        Colour::Parchment, Colour::Parchment, Colour::Parchment, Colour::Parchment, Colour::Parchment,
        Colour::Tan,       Colour::Ink,       Colour::Brass,     Colour::BrassDark, Colour::Ink};
    const Colour lit[height] = {
        Colour::Ink,   Colour::Gold,  Colour::Gold,      Colour::Ink,   Colour::White,
        Colour::Cream, Colour::Cream, Colour::Cream,     Colour::Cream, Colour::Cream,
        Colour::Cream, Colour::Cream, Colour::Cream,     Colour::Cream, Colour::Cream,
        Colour::Parchment, Colour::Ink, Colour::Gold,    Colour::Brass, Colour::Ink};
    const Colour* profile = selected ? lit : normal;
    for (int y = 0; y < height; ++y)
        canvas.hline(0, width - 1, top + y, profile[y]);

    const int left = selected ? 3 : 7;
    const int right = selected ? 9 : 5;
    const Colour plateLight = selected ? Colour::Gold : Colour::Brass;
    const Colour plate = selected ? Colour::Brass : Colour::Brass;
    // Left cap: a brass end plate closed by ink on both sides.
    canvas.fillRect(0, top + 1, left, height - 2, plate);
    canvas.vline(1, top + 1, top + height - 2, plateLight);
    canvas.hline(1, left - 2, top + 1, plateLight);
    canvas.hline(1, left - 2, top + height - 2, Colour::BrassDark);
    canvas.vline(0, top + 1, top + height - 2, Colour::Ink);
    canvas.vline(left - 1, top + 1, top + height - 2, Colour::Ink);
    canvas.put(0, top, Colour::Clear);
    canvas.put(0, top + height - 1, Colour::Clear);
    canvas.hline(1, left - 1, top, Colour::Ink);
    canvas.hline(1, left - 1, top + height - 1, Colour::Ink);
    if (!selected)
        drawRivet(canvas, 2, top + 8);

    // Right cap: a plate, and for the selected button a turning gear on it.
    const int x0 = width - right;
    canvas.fillRect(x0, top + 1, right, height - 2, plate);
    canvas.hline(x0 + 1, width - 2, top + 1, plateLight);
    canvas.hline(x0 + 1, width - 2, top + height - 2, Colour::BrassDark);
    canvas.vline(width - 2, top + 2, top + height - 2, Colour::BrassDark);
    canvas.vline(x0, top + 1, top + height - 2, Colour::Ink);
    canvas.vline(width - 1, top + 1, top + height - 2, Colour::Ink);
    canvas.hline(x0, width - 2, top, Colour::Ink);
    canvas.hline(x0, width - 2, top + height - 1, Colour::Ink);
    canvas.put(width - 1, top, Colour::Clear);
    canvas.put(width - 1, top + height - 1, Colour::Clear);
    if (selected) {
        // A red pointer aimed at the caption.
        Canvas arrow(7, 9);
        for (int row = 0; row < 7; ++row) {
            const int reach = 3 - (row < 3 ? 3 - row : row - 3);
            arrow.hline(4 - reach, 4, row + 1, row < 3 ? Colour::Red : Colour::RedDark);
        }
        arrow.put(3, 3, Colour::Cream);
        arrow.outline(Colour::Ink);
        canvas.blit(arrow, x0 + 1, top + 5);
    }
}

bool drawButtons(const std::string& files)
{
    Canvas canvas(64, 40);
    drawButtonRow(canvas, 0, false);
    drawButtonRow(canvas, 20, true);
    return canvas.save(files + "global/buttons.png");
}

// Riveted dark steel with faint gears behind it.
void drawSteelPlate(Canvas& canvas, int x, int y, int w, int h, int seed)
{
    canvas.fillRect(x, y, w, h, Colour::SlateDark);
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const int value = grain(xx, yy, seed);
            if (value < 10)
                canvas.put(xx, yy, Colour::Shadow);
            else if (value > 251)
                canvas.put(xx, yy, Colour::Slate);
        }
}

void drawFaintGear(Canvas& canvas, int cx, int cy, int radius, int teeth)
{
    drawGear(canvas, cx, cy, radius, teeth, Colour::Slate, Colour::SlateDark, Colour::Shadow, false, Colour::Shadow);
}

void drawPipe(Canvas& canvas, int x0, int x1, int y)
{
    canvas.hline(x0, x1, y, Colour::Ink);
    canvas.hline(x0, x1, y + 1, Colour::Gold);
    canvas.hline(x0, x1, y + 2, Colour::Brass);
    canvas.hline(x0, x1, y + 3, Colour::BrassDark);
    canvas.hline(x0, x1, y + 4, Colour::Ink);
    for (int x = x0 + 6; x < x1 - 3; x += 24) {
        canvas.fillRect(x, y - 1, 3, 7, Colour::Brass);
        canvas.frameRect(x - 1, y - 1, 5, 7, Colour::Ink);
        canvas.vline(x, y, y + 4, Colour::Gold);
    }
}

bool drawMechBoard(const std::string& files)
{
    Canvas canvas(200, 150);
    drawSteelPlate(canvas, 0, 0, 200, 150, 11);
    drawFaintGear(canvas, 24, 112, 30, 12);
    drawFaintGear(canvas, 178, 36, 26, 10);
    drawFaintGear(canvas, 150, 132, 16, 8);
    drawFaintGear(canvas, 40, 30, 14, 8);
    // Plate seams with rivets.
    for (int x : {66, 134}) {
        canvas.vline(x, 6, 143, Colour::Shadow);
        canvas.vline(x + 1, 6, 143, Colour::Slate);
        for (int y = 20; y < 140; y += 30)
            drawRivet(canvas, x - 1, y);
    }
    // The pendulum that gives the game its name swings on the left, over the
    // plate: a picture of its own (menu_pendulum.png), hung from (31.5, 15.5).
    // A pressure gauge on the right.
    canvas.fillEllipse(173, 80, 21, 21, Colour::Ink);
    canvas.fillEllipse(174, 81, 19, 19, Colour::Brass);
    canvas.fillEllipse(176, 83, 15, 15, Colour::Cream);
    for (int tick = 0; tick < 7; ++tick) {
        static const int ticks[7][2] = {{177, 93}, {178, 87}, {181, 85}, {183, 84}, {186, 85}, {189, 87}, {190, 93}};
        canvas.put(ticks[tick][0], ticks[tick][1], Colour::Ink);
    }
    canvas.line(183, 91, 187, 86, Colour::Red);
    canvas.put(183, 91, Colour::Ink);
    canvas.put(176, 84, Colour::White);
    canvas.fillRect(180, 100, 7, 3, Colour::BrassDark);
    // A brass pipe along the bottom and the title plate at the top.
    drawPipe(canvas, 6, 193, 140);
    drawBrassFrame(canvas, 0, 0, 200, 150, 6);
    // Gears turning in the corners, in front of the frame.
    drawGear(canvas, 7, 7, 9, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    drawGear(canvas, 192, 7, 7, 7, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    drawGear(canvas, 7, 142, 7, 7, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    drawGear(canvas, 192, 142, 9, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);

    const std::string title = "QUORVIN PENDULATOR";
    const int titleWidth = Canvas::textWidth(title);
    const int plateX = (200 - titleWidth) / 2 - 5;
    const int plateW = titleWidth + 10;
    canvas.bevel(plateX, 3, plateW, 12, Colour::Gold, Colour::Brass, Colour::BrassDark);
    drawRivet(canvas, plateX + 1, 7);
    drawRivet(canvas, plateX + plateW - 4, 7);
    canvas.text(plateX + 6, 6, title, Colour::BrassDark);
    canvas.text(plateX + 5, 5, title, Colour::Ink);
    // Twelve colours: a palette file, which the menu at start-up decodes fastest.
    return canvas.savePalette(files + "global/mech_board.png", 4);
}

// The main menu's pendulum, hanging straight down: the rivet it hangs from
// (its middle, (13.5, 1.5), is the point it swings about), the brass rod,
// and a gear for a bob. The menu turns it as it swings.
bool drawMenuPendulum(const std::string& files)
{
    Canvas canvas(27, 98);
    const Colour rod[5] = {Colour::Ink, Colour::Gold, Colour::Brass, Colour::BrassDark, Colour::Ink};
    for (int y = 2; y <= 78; ++y)
        for (int i = 0; i < 5; ++i)
            canvas.put(11 + i, y, rod[i]);
    drawGear(canvas, 13, 86, 10, 10, Colour::Gold, Colour::Brass, Colour::BrassDark, true);
    drawRivet(canvas, 12, 0);
    return canvas.save(files + "global/menu_pendulum.png");
}

bool drawSmallBoard(const std::string& files)
{
    Canvas canvas(70, 75);
    // Dark panelled wood, so the white question and the light buttons read well.
    canvas.fillRect(0, 0, 70, 75, Colour::WoodDark);
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 70; ++x) {
            const int value = grain(x, (y + grain(x, 0, 6) % 7) / 7, 5);
            if (value < 26)
                canvas.put(x, y, Colour::Shadow);
            else if (value > 232)
                canvas.put(x, y, Colour::Wood);
        }
    for (int x = 17; x < 70; x += 17)
        canvas.vline(x, 4, 70, Colour::Shadow);
    drawBrassFrame(canvas, 0, 0, 70, 75, 4);
    const std::string title = "PAUSE";
    const int titleX = (70 - Canvas::textWidth(title)) / 2;
    canvas.bevel(titleX - 4, 2, Canvas::textWidth(title) + 8, 10, Colour::Gold, Colour::Brass, Colour::BrassDark);
    canvas.text(titleX, 3, title, Colour::Ink);
    drawGear(canvas, 8, 67, 5, 6, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::WoodDark);
    drawGear(canvas, 61, 67, 5, 6, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::WoodDark);
    return canvas.save(files + "global/small_board.png", 4);
}

bool drawPopupBox(const std::string& files)
{
    Canvas canvas(75, 35);
    drawParchment(canvas, 2, 2, 71, 31, 21);
    drawBrassFrame(canvas, 0, 0, 75, 35, 3);
    // A little clockwork seal on the right: the save is kept.
    drawGear(canvas, 64, 24, 5, 7, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Parchment);
    canvas.hline(5, 52, 18, Colour::Tan);
    return canvas.save(files + "global/basic_popup_box.png", 4);
}

bool drawSpeechBox(const std::string& files)
{
    Canvas canvas(200, 50);
    drawParchment(canvas, 2, 2, 196, 46, 31);
    // Paper lies under the frame: a soft shade along its top and left edges.
    canvas.hline(4, 195, 4, Colour::Tan);
    canvas.vline(4, 4, 45, Colour::Tan);
    drawBrassFrame(canvas, 0, 0, 200, 50, 4);
    for (int x = 24; x < 180; x += 25) {
        canvas.put(x, 1, Colour::Cream);
        canvas.put(x, 48, Colour::BrassDark);
    }
    return canvas.save(files + "global/speech_box.png", 5);
}

bool drawInventoryPage(const std::string& files)
{
    Canvas canvas(200, 150);
    // The world stays visible around the two sheets, dimmed by a checkerboard of shadow.
    canvas.dither(0, 0, 200, 150, Colour::Shadow);

    // Left sheet: the slot list, one ruled line under each of the ten slots.
    canvas.fillRect(21, 13, 74, 127, Colour::Shadow);
    drawParchment(canvas, 19, 11, 74, 127, 41);
    canvas.frameRect(18, 10, 76, 129, Colour::Ink);
    for (int slot = 0; slot < 10; ++slot) {
        const int y = 35 + slot * 10 + 8;
        canvas.hline(24, 88, y, Colour::Tan);
    }
    canvas.vline(27, 31, 134, Colour::Red);
    const std::string title = "INVENTORY";
    const int titleWidth = Canvas::textWidth(title);
    const int titleX = 19 + (74 - titleWidth) / 2;
    canvas.bevel(titleX - 5, 17, titleWidth + 10, 11, Colour::Gold, Colour::Brass, Colour::BrassDark);
    canvas.text(titleX, 19, title, Colour::Ink);

    // Right sheet: picture frame above, description below.
    canvas.fillRect(99, 7, 96, 135, Colour::Shadow);
    drawParchment(canvas, 97, 5, 96, 135, 43);
    canvas.frameRect(96, 4, 98, 137, Colour::Ink);
    drawBrassFrame(canvas, 123, 14, 53, 53, 4);
    canvas.fillRect(127, 18, 45, 45, Colour::Cream);
    canvas.dither(127, 18, 45, 45, Colour::White);
    canvas.hline(100, 188, 65, Colour::Tan);
    // A magnifying glass doodle beside the frame.
    canvas.frameEllipse(103, 22, 13, 13, Colour::Brass);
    canvas.frameEllipse(104, 23, 11, 11, Colour::BrassDark);
    canvas.fillEllipse(105, 24, 9, 9, Colour::Sky);
    canvas.put(107, 26, Colour::White);
    canvas.put(108, 26, Colour::White);
    canvas.put(107, 27, Colour::White);
    for (int i = 0; i < 6; ++i) {
        canvas.put(114 + i, 33 + i, Colour::WoodDark);
        canvas.put(115 + i, 33 + i, Colour::Wood);
    }
    drawRivet(canvas, 98, 6);
    drawRivet(canvas, 189, 6);
    drawRivet(canvas, 98, 136);
    drawRivet(canvas, 189, 136);
    return canvas.save(files + "items/menu.png", 4);
}

// The end screen: a parchment sheet for the title and the credits, framed in
// brass on the menu's steel, gears turning in the corners.
bool drawEndingBoard(const std::string& files)
{
    Canvas canvas(200, 150);
    drawSteelPlate(canvas, 0, 0, 200, 150, 13);
    drawFaintGear(canvas, 18, 120, 24, 10);
    drawFaintGear(canvas, 184, 28, 20, 9);
    canvas.fillRect(16, 10, 170, 134, Colour::Shadow);
    drawParchment(canvas, 14, 8, 172, 134, 51);
    canvas.hline(40, 160, 29, Colour::Tan);
    canvas.hline(40, 160, 100, Colour::Tan);
    drawBrassFrame(canvas, 11, 5, 178, 140, 3);
    drawGear(canvas, 12, 6, 8, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    drawGear(canvas, 187, 6, 6, 7, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    drawGear(canvas, 12, 143, 6, 7, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    drawGear(canvas, 187, 143, 8, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::SlateDark);
    return canvas.save(files + "global/ending_board.png", 4);
}

// The clock at ten, its hour come at last: the game's icon. Drawn once for
// the smallest sizes (16 pixels, and 48 as it enlarged three times) and once in
// more detail (32 pixels, and 64, 128 and 256 as it enlarged).
Canvas drawIcon(int size)
{
    Canvas icon(size, size);
    const int c = size / 2;
    icon.fillEllipse(0, 0, size, size, Colour::BrassDark);
    icon.fillEllipse(1, 1, size - 2, size - 2, Colour::Brass);
    if (size >= 32) {
        icon.frameEllipse(2, 2, size - 4, size - 4, Colour::Gold);
        icon.fillEllipse(4, 4, size - 8, size - 8, Colour::BrassDark);
        icon.fillEllipse(5, 5, size - 10, size - 10, Colour::Cream);
        for (int y = 5; y < size - 5; ++y)
            for (int x = 5; x < size - 5; ++x)
                if (icon.at(x, y) == Colour::Cream && grain(x, y, 71) < 40)
                    icon.put(x, y, Colour::Parchment);
        // The twelve hour marks, the quarters longer.
        static const int marks[12][2] = {{0, -10}, {5, -9}, {9, -5}, {10, 0}, {9, 5}, {5, 9},
                                         {0, 10},  {-5, 9}, {-9, 5}, {-10, 0}, {-9, -5}, {-5, -9}};
        for (int mark = 0; mark < 12; ++mark)
            icon.put(c + marks[mark][0], c + marks[mark][1], Colour::Ink);
        icon.put(c, c - 9, Colour::Ink);
        icon.put(c + 9, c, Colour::Ink);
        icon.put(c, c + 9, Colour::Ink);
        icon.put(c - 9, c, Colour::Ink);
        // Ten o'clock: the minute hand up, the hour hand towards the ten.
        icon.line(c, c, c, c - 8, Colour::Ink);
        icon.line(c - 1, c, c - 1, c - 7, Colour::Shadow);
        icon.line(c, c, c - 5, c - 3, Colour::Ink);
        icon.line(c, c + 1, c - 5, c - 2, Colour::Shadow);
        icon.fillEllipse(c - 2, c - 1, 3, 3, Colour::Red);
        icon.put(c - 1, c, Colour::Gold);
    } else {
        icon.fillEllipse(2, 2, size - 4, size - 4, Colour::Cream);
        icon.put(c, 3, Colour::Ink);
        icon.put(size - 4, c, Colour::Ink);
        icon.put(c, size - 4, Colour::Ink);
        icon.put(3, c, Colour::Ink);
        icon.line(c, c, c, c - 4, Colour::Ink);
        icon.line(c, c, c - 3, c - 2, Colour::Ink);
    }
    icon.frameEllipse(0, 0, size, size, Colour::Ink);
    return icon;
}

bool drawIcons(const std::string& files)
{
    const Canvas small = drawIcon(16);
    const Canvas large = drawIcon(32);
    bool good = small.save(files + "global/icon_16.png");
    good = small.save(files + "global/icon_48.png", 3) && good;
    for (int scale : {1, 2, 4, 8})
        good = large.save(files + "global/icon_" + std::to_string(32 * scale) + ".png", scale) && good;
    return good;
}

} // namespace

bool drawInterfacePictures(const std::string& files)
{
    bool good = drawButtons(files);
    good = drawMechBoard(files) && good;
    good = drawMenuPendulum(files) && good;
    good = drawSmallBoard(files) && good;
    good = drawPopupBox(files) && good;
    good = drawSpeechBox(files) && good;
    good = drawInventoryPage(files) && good;
    good = drawEndingBoard(files) && good;
    good = drawIcons(files) && good;
    return good;
}
