// The game's font as the build writes it (Files/other/FFFForward.TTF): DotGothic16
// with a capital I that no reader takes for a lower-case l.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string builtFont = std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF";

// The sizes the game writes in at 800 x 600 (buttons, menus, dialogue, pop-ups), and
// those the same texts take in a window 600 pixels wide.
const unsigned gameSizes[] = {12, 14, 16, 18, 19, 20, 22, 25, 26};

// A letter's ink as "Il" shows it: white on black, a pixel counts from half brightness.
struct Ink {
    int left = 0, right = -1, top = 0, bottom = -1;
    int topRowWidth = 0, bottomRowWidth = 0;
    int width() const { return right - left + 1; }
};

std::ostream& operator<<(std::ostream& out, const Ink& ink)
{
    return out << "ink x " << ink.left << ".." << ink.right << ", y " << ink.top << ".." << ink.bottom
               << ", top row " << ink.topRowWidth << ", bottom row " << ink.bottomRowWidth;
}

Ink inkIn(const sf::Image& picture, int fromX, int toX)
{
    Ink ink;
    ink.left = toX;
    ink.top = static_cast<int>(picture.getSize().y);
    const auto lit = [&](int x, int y) { return picture.getPixel(unsigned(x), unsigned(y)).r >= 128; };
    for (int y = 0; y < static_cast<int>(picture.getSize().y); ++y)
        for (int x = fromX; x < toX; ++x)
            if (lit(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    for (int x = fromX; x < toX; ++x) {
        ink.topRowWidth += ink.bottom >= 0 && lit(x, ink.top);
        ink.bottomRowWidth += ink.bottom >= 0 && lit(x, ink.bottom);
    }
    return ink;
}

struct TwoLetters {
    Ink capitalI, smallL;
    float advanceI = 0.f, advanceL = 0.f;
};

// Draws "Il" at a whole-pixel position, as the game draws its texts, and measures both letters.
TwoLetters drawIl(const sf::Font& font, unsigned size)
{
    TwoLetters letters;
    letters.advanceI = font.getGlyph('I', size, false).advance;
    letters.advanceL = font.getGlyph('l', size, false).advance;
    const int margin = 4;
    sf::RenderTexture canvas;
    canvas.create(unsigned(2 * margin) + 2 * size, 2 * size);
    canvas.clear(sf::Color::Black);
    sf::Text text("Il", font, size);
    text.setPosition(float(margin), 0.f);
    canvas.draw(text);
    canvas.display();
    const sf::Image picture = canvas.getTexture().copyToImage();
    const int split = margin + static_cast<int>(letters.advanceI);
    letters.capitalI = inkIn(picture, 0, split);
    letters.smallL = inkIn(picture, split, static_cast<int>(picture.getSize().x));
    return letters;
}

// Serifs: the I carries bars at its top and its foot that reach at least one pixel past
// each side of the l's stem, so the I is the wider letter at both ends.
bool iHasBars(const TwoLetters& letters)
{
    const int stem = letters.smallL.width();
    return letters.capitalI.width() >= stem + 2 && letters.capitalI.topRowWidth >= stem + 2 &&
           letters.capitalI.bottomRowWidth >= stem + 2;
}

TEST(GameFont, CapitalIAndSmallLDifferAtEverySizeTheGameWrites)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(builtFont));
    for (unsigned size : gameSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const TwoLetters letters = drawIl(font, size);
        ASSERT_GT(letters.smallL.width(), 0) << "the l leaves no ink";
        EXPECT_TRUE(iHasBars(letters)) << "I: " << letters.capitalI << "; l: " << letters.smallL;
        // The bars sit at the ends of the stem, not in its middle: the I stands as tall as before,
        // from the cap height down to the baseline the l stands on.
        EXPECT_EQ(letters.capitalI.bottom, letters.smallL.bottom);
        EXPECT_LT(letters.capitalI.top, letters.smallL.top);
    }
}

// The check above fails on the font as Debian ships it, whose I is the l's bare stem;
// and the redrawn I keeps every measure the screens are laid out by.
TEST(GameFont, OnlyTheShapeOfTheCapitalIDiffersFromTheShippedDotGothic)
{
    sf::Font built, shipped;
    ASSERT_TRUE(built.loadFromFile(builtFont));
    ASSERT_TRUE(shipped.loadFromFile(QP_FONT_SOURCE));
    for (unsigned size : gameSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const TwoLetters before = drawIl(shipped, size);
        EXPECT_FALSE(iHasBars(before)) << "I: " << before.capitalI << "; l: " << before.smallL;
        const TwoLetters after = drawIl(built, size);
        EXPECT_EQ(after.advanceI, before.advanceI);
        EXPECT_EQ(after.advanceL, before.advanceL);
        EXPECT_EQ(after.smallL.left, before.smallL.left);
        EXPECT_EQ(after.smallL.right, before.smallL.right);
        EXPECT_EQ(built.getLineSpacing(size), shipped.getLineSpacing(size));
        const sf::String sample = "Hello, Ilinca! Quorvin Pendulator 0123456789";
        EXPECT_EQ(sf::Text(sample, built, size).getLocalBounds(), sf::Text(sample, shipped, size).getLocalBounds());
        for (sf::Uint32 letter : {'l', 'i', '1', 'J', 'T', 'H', '|'}) {
            const sf::Glyph a = built.getGlyph(letter, size, false), b = shipped.getGlyph(letter, size, false);
            EXPECT_EQ(a.advance, b.advance) << char(letter);
            EXPECT_EQ(a.bounds, b.bounds) << char(letter);
        }
    }
}

} // namespace
