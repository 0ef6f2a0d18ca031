/*
 * Draws each item and item-type picture on its own square canvas with the shared canvas primitives
 * and ornaments, such as gears and grain noise. Most drawings finish with an ink outline as their
 * last step, so the outline rings every shape already painted. drawItemPictures calls each drawing
 * once and saves it under the items folder. A failed save does not stop the later ones, and the
 * function returns false if any save failed.
 */
#include "ornaments.hpp"
#include "pictures.hpp"

// Item and item-type pictures. The inventory shows them 175 units square, so
// they are drawn 35 pixels square: 5 units per pixel, close to the 4 of the
// rest of the game.

namespace {

// Used for every canvas size and for full-canvas scans. The drawing coordinates are fixed numbers,
// so changing this does not rescale the drawings.
constexpr int iconSize = 35;

Canvas drawApple()
{
    Canvas icon(iconSize, iconSize);
    // A wide body plus two side lobes give the apple its shoulders. The shading scan then darkens
    // red pixels past the tilted line (x-17)+2(y-21) > 14. For example, (25, 25) gives 8+8 = 16
    // and is shaded, while (17, 28) gives exactly 14 and is not.
    icon.fillEllipse(5, 10, 25, 22, Colour::Red);
    icon.fillEllipse(4, 12, 13, 17, Colour::Red);
    icon.fillEllipse(18, 12, 13, 17, Colour::Red);
    // Shade on the lower right, a dip at the stem and a shine.
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            if (icon.at(x, y) == Colour::Red && (x - 17) + 2 * (y - 21) > 14)
                icon.put(x, y, Colour::RedDark);
    icon.fillRect(15, 10, 5, 2, Colour::Clear);
    icon.hline(16, 18, 12, Colour::Clear);
    icon.hline(14, 20, 12, Colour::RedDark);
    icon.fillEllipse(8, 15, 4, 7, Colour::Cream);
    icon.put(9, 23, Colour::Cream);
    icon.put(9, 24, Colour::White);
    icon.put(9, 16, Colour::White);
    // Stem and leaf.
    icon.line(17, 12, 19, 4, Colour::WoodDark);
    icon.line(18, 12, 20, 4, Colour::Wood);
    icon.fillEllipse(20, 3, 10, 6, Colour::Leaf);
    icon.line(21, 7, 28, 4, Colour::Green);
    icon.hline(22, 25, 3, Colour::Green);
    // Comes last so the ink ring also encloses the stem and leaf.
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawCookie()
{
    Canvas icon(iconSize, iconSize);
    icon.fillEllipse(4, 6, 27, 26, Colour::WoodLight);
    icon.fillEllipse(5, 7, 24, 23, Colour::Tan);
    icon.fillEllipse(8, 9, 12, 10, Colour::Parchment);
    icon.fillEllipse(9, 10, 16, 16, Colour::Tan);
    // A bite out of the top right, with crumbs.
    icon.fillEllipse(24, 3, 10, 10, Colour::Clear);
    // The crumbs are placed after the bite is cleared, so the clearing cannot erase them.
    icon.put(30, 14, Colour::Tan);
    icon.put(32, 16, Colour::WoodLight);
    for (const auto& chip : {std::pair<int, int>{10, 12}, {17, 9}, {20, 17}, {12, 21}, {24, 23}, {16, 26},
                             {7, 18}, {25, 14}})
    {
        // Each chip is a 3 by 2 dark block with a lighter top-left pixel and a two-pixel
        // underside.
        icon.fillRect(chip.first, chip.second, 3, 2, Colour::WoodDark);
        icon.put(chip.first, chip.second + 2, Colour::Wood);
        icon.put(chip.first + 1, chip.second + 2, Colour::WoodDark);
        icon.put(chip.first, chip.second, Colour::Wood);
    }
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawBrassKey()
{
    Canvas icon(iconSize, iconSize);
    // The shaft and the bit, then a gear for the bow.
    icon.fillRect(15, 15, 17, 5, Colour::Brass);
    icon.hline(15, 31, 15, Colour::Gold);
    icon.hline(15, 31, 19, Colour::BrassDark);
    icon.fillRect(24, 20, 3, 6, Colour::Brass);
    icon.vline(26, 20, 25, Colour::BrassDark);
    icon.fillRect(29, 20, 3, 4, Colour::Brass);
    icon.vline(31, 20, 23, Colour::BrassDark);
    icon.put(29, 23, Colour::BrassDark);
    // The outline is drawn before the gear, so it rings only the shaft and bit. The gear then lies
    // over the shaft's left end, whose pixels span x 15 to 18 within the gear's reach.
    icon.outline(Colour::Ink);
    drawGear(icon, 10, 17, 8, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Clear);
    icon.put(12, 13, Colour::Cream);
    return icon;
}

Canvas drawLibraryCard()
{
    Canvas icon(iconSize, iconSize);
    icon.fillRounded(2, 7, 31, 22, Colour::Cream);
    icon.fillRect(3, 8, 29, 6, Colour::Blue);
    icon.hline(3, 31, 8, Colour::Sky);
    // A little book on the header band.
    icon.fillRect(5, 9, 5, 4, Colour::Cream);
    icon.vline(7, 9, 12, Colour::Blue);
    // Two-pixel dashes start every 3 columns, at x 12, 15 and so on up to 27, standing in for
    // header text.
    for (int x = 12; x < 30; x += 3)
        icon.hline(x, x + 1, 11, Colour::Cream);
    // Photo, name lines and the library stamp.
    icon.fillRect(5, 16, 8, 10, Colour::Sky);
    icon.fillEllipse(7, 17, 4, 4, Colour::WoodDark);
    icon.fillRect(6, 22, 6, 4, Colour::Blue);
    icon.frameRect(4, 15, 10, 12, Colour::Grey);
    // The third name line stops at x 22, short of the other two.
    for (int y : {17, 20, 23})
        icon.hline(16, y == 23 ? 22 : 29, y, Colour::Grey);
    icon.frameEllipse(22, 20, 9, 8, Colour::Red);
    icon.hline(24, 28, 23, Colour::Red);
    icon.hline(3, 31, 27, Colour::Parchment);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawOldNote()
{
    Canvas icon(iconSize, iconSize);
    icon.fillRect(6, 3, 23, 29, Colour::Parchment);
    // Torn bottom edge, a folded corner, fold creases and faded writing.
    for (int x = 6; x < 29; ++x)
        if (grain(x, 1, 3) % 3 == 0)
            icon.put(x, 31, Colour::Clear);
    // Clears a staircase triangle from the top-right corner: row 3 loses x 23 to 28, and row 8
    // only x 28.
    for (int i = 0; i < 6; ++i)
        icon.hline(23 + i, 28, 3 + i, Colour::Clear);
    // The tan flap mirrors the cleared corner, widening from x 22 on row 3 to x 22 to 28 on row 9.
    for (int i = 0; i < 7; ++i)
        icon.hline(22, 22 + i, 3 + i, Colour::Tan);
    icon.line(22, 3, 28, 9, Colour::WoodLight);
    icon.hline(7, 27, 17, Colour::Tan);
    icon.vline(17, 10, 30, Colour::Tan);
    // Only parchment pixels are speckled, so the fold, the creases and the flap keep their colour.
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            if (icon.at(x, y) == Colour::Parchment && grain(x, y, 7) > 244)
                icon.put(x, y, Colour::Tan);
    for (int row = 0; row < 6; ++row) {
        // Rows fall at y 7, 11 and 15, then jump by 2 extra to 21, 25 and 29, stepping over the
        // crease at y 17.
        const int y = 7 + row * 4 + (row > 2 ? 2 : 0);
        const int end = row == 0 ? 19 : (row == 5 ? 18 : 25);
        for (int x = 9; x < end; ++x)
            if (grain(x, y, 13) % 5 != 0)
                icon.put(x, y + ((x / 3) % 2), Colour::WoodDark);
    }
    icon.fillEllipse(21, 24, 6, 6, Colour::Red);
    icon.put(22, 25, Colour::Cream);
    icon.put(25, 28, Colour::RedDark);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawFoodType()
{
    Canvas icon(iconSize, iconSize);
    icon.fillEllipse(2, 12, 31, 18, Colour::Silver);
    icon.fillEllipse(7, 15, 21, 12, Colour::White);
    icon.hline(9, 25, 26, Colour::Grey);
    icon.fillEllipse(11, 10, 13, 12, Colour::Red);
    icon.fillEllipse(13, 12, 4, 4, Colour::Cream);
    icon.line(18, 10, 19, 6, Colour::WoodDark);
    icon.fillEllipse(19, 5, 6, 4, Colour::Leaf);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawKeyType()
{
    Canvas icon(iconSize, iconSize);
    icon.frameEllipse(8, 2, 14, 14, Colour::Silver);
    icon.frameEllipse(9, 3, 12, 12, Colour::Grey);
    // Two keys hang from the ring, brass at x 9 and silver at x 18. Each is a shaft with two teeth
    // and an oval bow on top.
    for (int key = 0; key < 2; ++key) {
        const int x = key == 0 ? 9 : 18;
        icon.fillRect(x, 14, 3, 16, key == 0 ? Colour::Brass : Colour::Silver);
        icon.vline(x, 14, 29, key == 0 ? Colour::Gold : Colour::White);
        icon.fillRect(x + 3, 24, 3, 2, key == 0 ? Colour::Brass : Colour::Silver);
        icon.fillRect(x + 3, 28, 2, 2, key == 0 ? Colour::Brass : Colour::Silver);
        icon.fillEllipse(x - 2, 12, 7, 6, key == 0 ? Colour::Brass : Colour::Silver);
    }
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawDocumentType()
{
    Canvas icon(iconSize, iconSize);
    icon.fillRect(7, 6, 21, 23, Colour::Parchment);
    // Lines fall at y 10, 13 and so on to 25, and the last one is cut short at x 18.
    for (int y = 10; y < 26; y += 3)
        icon.hline(10, y == 25 ? 18 : 25, y, Colour::WoodLight);
    // The scroll has a rolled end at the top (y 3) and at the bottom (y 27), each with wooden
    // knobs at x 2 and x 31.
    for (int end = 0; end < 2; ++end) {
        const int y = end == 0 ? 3 : 27;
        icon.fillRounded(4, y, 27, 5, Colour::Tan);
        icon.hline(5, 29, y + 1, Colour::Parchment);
        icon.hline(5, 29, y + 3, Colour::WoodLight);
        icon.fillRect(2, y + 1, 2, 3, Colour::Wood);
        icon.fillRect(31, y + 1, 2, 3, Colour::Wood);
    }
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawOilCan()
{
    Canvas icon(iconSize, iconSize);
    // A round brass body, a long spout to the upper right and a handle on the left.
    icon.fillEllipse(5, 14, 20, 18, Colour::Brass);
    // Darkens brass pixels where (x-15)+(y-23) > 9. For example, (22, 26) gives 10 and is shaded.
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            if (icon.at(x, y) == Colour::Brass && (x - 15) + (y - 23) > 9)
                icon.put(x, y, Colour::BrassDark);
    icon.fillEllipse(8, 17, 5, 6, Colour::Gold);
    icon.put(9, 18, Colour::Cream);
    icon.hline(6, 23, 28, Colour::RedDark);
    icon.hline(7, 22, 29, Colour::RedDark);
    icon.fillRect(12, 10, 6, 5, Colour::BrassDark);
    icon.hline(12, 17, 10, Colour::Brass);
    icon.fillRect(13, 8, 4, 2, Colour::Grey);
    // The spout is a two-pixel-thick diagonal from (22, 18) up to (33, 7). Light brass lies over
    // dark.
    for (int i = 0; i < 12; ++i) {
        icon.put(22 + i, 18 - i, Colour::Brass);
        icon.put(22 + i, 19 - i, Colour::BrassDark);
    }
    icon.put(33, 5, Colour::Gold);
    // Two rings, dark outside and light inside, form the handle on the left.
    icon.frameEllipse(0, 15, 9, 12, Colour::BrassDark);
    icon.frameEllipse(1, 16, 7, 10, Colour::Brass);
    // A drop of oil at the spout's tip.
    icon.fillRect(32, 8, 2, 3, Colour::Gold);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawBrassCog()
{
    Canvas icon(iconSize, iconSize);
    // A gear of radius 13 centred at (17, 17) spans roughly x and y 4 to 30. This picture is never
    // outlined.
    drawGear(icon, 17, 17, 13, 12, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Clear);
    // Beak marks of the jackdaw.
    icon.put(9, 20, Colour::BrassDark);
    icon.put(10, 21, Colour::BrassDark);
    icon.put(23, 11, Colour::BrassDark);
    icon.put(13, 10, Colour::Cream);
    return icon;
}

Canvas drawCoin()
{
    Canvas icon(iconSize, iconSize);
    // The dark disc sits offset down and right of the face, showing as the coin's thickness.
    icon.fillEllipse(9, 6, 24, 24, Colour::BrassDark);
    icon.fillEllipse(4, 4, 24, 24, Colour::Brass);
    icon.fillEllipse(5, 5, 21, 21, Colour::Gold);
    icon.frameEllipse(7, 7, 18, 18, Colour::Brass);
    // A tiny pendulum struck on its face.
    icon.hline(12, 20, 10, Colour::BrassDark);
    icon.line(16, 10, 16, 19, Colour::BrassDark);
    icon.fillEllipse(14, 18, 5, 5, Colour::BrassDark);
    icon.put(9, 9, Colour::Cream);
    icon.put(10, 8, Colour::Cream);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawToolType()
{
    Canvas icon(iconSize, iconSize);
    // A spanner and a screwdriver crossed.
    for (int i = 0; i < 24; ++i) {
        icon.fillRect(5 + i, 28 - i, 3, 3, Colour::Silver);
        icon.put(5 + i, 28 - i, Colour::White);
    }
    icon.fillEllipse(24, 1, 10, 10, Colour::Silver);
    // The spanner jaw is opened by clearing a slot in the head.
    icon.fillRect(28, 1, 3, 5, Colour::Clear);
    icon.line(7, 5, 24, 22, Colour::Grey);
    icon.line(8, 5, 25, 22, Colour::Silver);
    // The red handle is drawn last and sits over the screwdriver shaft's lower end.
    icon.fillRect(22, 21, 8, 8, Colour::Red);
    icon.fillRect(23, 22, 3, 3, Colour::Cream);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawPartType()
{
    Canvas icon(iconSize, iconSize);
    drawGear(icon, 13, 14, 10, 9, Colour::Silver, Colour::Grey, Colour::Slate, true, Colour::Clear);
    // The smaller brass gear is drawn second, so it covers the silver gear where they overlap.
    drawGear(icon, 25, 25, 7, 8, Colour::Gold, Colour::Brass, Colour::BrassDark, true, Colour::Clear);
    return icon;
}

Canvas drawMoneyType()
{
    Canvas icon(iconSize, iconSize);
    // A little cloth purse with coins beside it.
    icon.fillEllipse(6, 10, 20, 20, Colour::Red);
    icon.fillEllipse(8, 12, 8, 8, Colour::Red);
    icon.fillRect(11, 6, 10, 6, Colour::Red);
    icon.hline(10, 21, 11, Colour::Gold);
    icon.fillEllipse(9, 14, 4, 5, Colour::Cream);
    // Only red pixels past the line x + y > 40 are darkened. For example, (20, 22) gives 42 and is
    // shaded, while the gold drawstring band is untouched.
    for (int y = 12; y < 30; ++y)
        for (int x = 6; x < 26; ++x)
            if (icon.at(x, y) == Colour::Red && x + y > 40)
                icon.put(x, y, Colour::RedDark);
    // The coins are drawn after the shading so they stay bright, and they are still enclosed by
    // the final outline.
    icon.fillEllipse(24, 24, 9, 9, Colour::Gold);
    icon.fillEllipse(26, 26, 4, 4, Colour::Brass);
    icon.outline(Colour::Ink);
    return icon;
}

Canvas drawUnknownItem()
{
    Canvas icon(iconSize, iconSize);
    icon.bevel(4, 5, 27, 26, Colour::Tan, Colour::WoodLight, Colour::Wood);
    icon.frameRect(6, 7, 23, 22, Colour::WoodDark);
    icon.line(7, 8, 27, 27, Colour::Wood);
    // The question mark is drawn on 5 by 7 canvases and enlarged 3 times to 15 by 21. The ink
    // shadow is blitted one pixel right and down before the cream mark.
    Canvas mark(5, 7);
    mark.text(0, 0, "?", Colour::Cream);
    Canvas shadow(5, 7);
    shadow.text(0, 0, "?", Colour::Ink);
    icon.blitScaled(shadow, 11, 8, 3);
    icon.blitScaled(mark, 10, 7, 3);
    return icon;
}

} // namespace

bool drawItemPictures(const std::string& files)
{
    const std::string folder = files + "items/";
    // Each save is on the left of `&&`, so it runs even after an earlier failure, and `good` keeps
    // any false.
    bool good = drawApple().save(folder + "apple.png");
    good = drawCookie().save(folder + "cookie.png") && good;
    good = drawBrassKey().save(folder + "brass_key.png") && good;
    good = drawLibraryCard().save(folder + "library_card.png") && good;
    good = drawOldNote().save(folder + "old_note.png") && good;
    good = drawOilCan().save(folder + "oil_can.png") && good;
    good = drawBrassCog().save(folder + "brass_cog.png") && good;
    good = drawCoin().save(folder + "coin.png") && good;
    good = drawToolType().save(folder + "tool.png") && good;
    good = drawPartType().save(folder + "part.png") && good;
    good = drawMoneyType().save(folder + "money.png") && good;
    good = drawFoodType().save(folder + "food.png") && good;
    good = drawKeyType().save(folder + "key.png") && good;
    good = drawDocumentType().save(folder + "document.png") && good;
    // The fallback picture is saved under the name item_not_found.
    good = drawUnknownItem().save(folder + "item_not_found.png") && good;
    return good;
}
