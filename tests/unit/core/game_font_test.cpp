// The game's font as the build writes it (Files/other/FFFForward.TTF): DotGothic16
// with a capital I that no reader takes for a lower-case l, and with the Romanian
// letters ă, ș, ț (and capitals) that Debian's DotGothic16 lacks.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// One letter drawn alone, white on black, split into its bands of rows: the rows
// holding ink, with empty rows between bands (a letter's body, an accent, a comma).
struct Band {
    int top = 0, bottom = 0;
    std::vector<std::string> rows;  // the lit pixels of each row, as "#" and "."
};

std::vector<Band> bandsOf(const sf::Font& font, sf::Uint32 letter, unsigned size)
{
    sf::RenderTexture canvas;
    canvas.create(2 * size, 2 * size);
    canvas.clear(sf::Color::Black);
    sf::Text text(sf::String(letter), font, size);
    text.setPosition(4.f, 0.f);
    canvas.draw(text);
    canvas.display();
    const sf::Image picture = canvas.getTexture().copyToImage();
    std::vector<Band> bands;
    bool inBand = false;
    for (unsigned y = 0; y < picture.getSize().y; ++y) {
        std::string row;
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            row += picture.getPixel(x, y).r >= 128 ? '#' : '.';
        const bool lit = row.find('#') != std::string::npos;
        if (lit && !inBand)
            bands.push_back(Band{int(y), int(y), {}});
        if (lit) {
            bands.back().bottom = int(y);
            bands.back().rows.push_back(row);
        }
        inBand = lit;
    }
    return bands;
}

struct MarkedLetter {
    sf::Uint32 letter;
    sf::Uint32 plain;  // the letter without its mark
    bool markAbove;    // a breve above, else a comma below
    const char* name;
};

// The marks are tried at the sizes from 20 on, where the dialogues write names (25
// and 26, and 20 when a long line shrinks). Below that a dot of the font is about a
// pixel, and the renderer's hinting rounds rows as it pleases: it may close the empty
// row under the letter or fold a two-row breve into one, as it splits the font's own
// circumflex at size 16. There the letters are only asked to be drawn, at their advance.
constexpr unsigned markedSize = 20;

// Each added letter draws as its plain letter with a mark reaching past it, above
// (a breve) or below (a comma), on the same baseline and with the same advance; the
// mark stands apart, at least two rows of its own.
// Debian's DotGothic16 lacks them: it draws each as the glyph of a code no font has.
TEST(GameFont, RomanianLettersAreTheirLettersWithABreveOrACommaBelow)
{
    sf::Font built, shipped;
    ASSERT_TRUE(built.loadFromFile(builtFont));
    ASSERT_TRUE(shipped.loadFromFile(QP_FONT_SOURCE));
    const MarkedLetter letters[] = {
        {0x103, 'a', true, "a with breve"},        {0x102, 'A', true, "A with breve"},
        {0x219, 's', false, "s with comma below"}, {0x218, 'S', false, "S with comma below"},
        {0x21B, 't', false, "t with comma below"}, {0x21A, 'T', false, "T with comma below"},
    };
    // A failed assertion ends the one letter's check at one size, not the whole test.
    const auto check = [&](unsigned size, const MarkedLetter& marked) {
        SCOPED_TRACE(std::string(marked.name) + " at size " + std::to_string(size));
        const sf::Glyph& nowhere = shipped.getGlyph(0x10FFFF, size, false);
        const sf::Glyph& before = shipped.getGlyph(marked.letter, size, false);
        EXPECT_TRUE(before.advance == nowhere.advance && before.bounds == nowhere.bounds)
            << "Debian's font has the letter already";

        EXPECT_EQ(built.getGlyph(marked.letter, size, false).advance, built.getGlyph(marked.plain, size, false).advance);
        const std::vector<Band> letter = bandsOf(built, marked.letter, size);
        const std::vector<Band> plain = bandsOf(built, marked.plain, size);
        ASSERT_FALSE(letter.empty());
        ASSERT_FALSE(plain.empty());
        if (size < markedSize)
            return;
        const std::size_t markRows = marked.markAbove ? letter.front().rows.size() : letter.back().rows.size();
        ASSERT_EQ(letter.size(), plain.size() + 1) << "the mark stands apart from the letter";
        EXPECT_GE(markRows, 2u) << "a mark of two rows";
        if (marked.markAbove) {
            EXPECT_EQ(letter.back().bottom, plain.back().bottom) << "on the baseline";
            EXPECT_LT(letter.front().top, plain.front().top) << "the breve rises above the letter";
        } else {
            EXPECT_EQ(letter.front().rows, plain.front().rows) << "the letter above the comma is the plain one";
            EXPECT_EQ(letter.front().top, plain.front().top);
            EXPECT_GT(letter.back().top, plain.back().bottom) << "the comma hangs below the letter";
        }
    };
    for (unsigned size : gameSizes)
        for (const MarkedLetter& marked : letters)
            check(size, marked);
}

} // namespace
