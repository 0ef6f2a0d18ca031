/*
 * Tests ButtonSet's layout and key handling through a subclass that records each onActivate and
 * onSelect call. The layout tests build a set from labels, a left and top corner, a width, a
 * height and a ratio, then check where each button lands, how a button cuts three pieces from the
 * shared buttons picture for each highlight state, and when a caption shrinks. The key tests call
 * onKeyPressed directly and read selected, highlighted and the recorded calls. Tests that watch
 * held keys reset the shared Keyboard source before and after, so key state from one test cannot
 * reach another.
 */
#include "scene/button_set.hpp"

#include "base/keyboard.hpp"
#include "scene/shared_resources.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

// Indices are appended in call order, so a test can tell whether a callback fired, how often it
// fired, and with which index.
class RecordingButtons : public ButtonSet {
public:
    using ButtonSet::ButtonSet;
    void onActivate(int index) override { activated.push_back(index); }
    void onSelect(int index) override { selectedCalls.push_back(index); }
    std::vector<int> activated;
    std::vector<int> selectedCalls;
};

TEST(ButtonSetLayout, ColumnFillsTheGivenHeight)
{
    // Reading the ratio as a gap of half a button height gives 3h + 2 × 0.5h = 300, so h = 75 and
    // the step is 75 + 37.5 = 112.5. The last button then ends at 400 + 75 = 475, which is 175 +
    // 300.
    RecordingButtons set({"Continue", "New Game", "Quit"}, 225, 175, 350, 300, 0.5f);
    ASSERT_EQ(set.buttons.size(), 3u);
    const float ys[] = {175.f, 287.5f, 400.f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(set.buttons[i].position.x, 225.f);
        EXPECT_FLOAT_EQ(set.buttons[i].position.y, ys[i]);
        EXPECT_FLOAT_EQ(set.buttons[i].size.x, 350.f);
        EXPECT_FLOAT_EQ(set.buttons[i].size.y, 75.f);
        // 22 is 0.3 × 75 = 22.5 truncated, the same standard size that the caption test computes.
        EXPECT_EQ(set.buttons[i].label.getCharacterSize(), 22u);
    }
    // The first button starts selected and highlighted, yet no onSelect is recorded, so building
    // the set does not report a selection.
    EXPECT_EQ(set.selected, 0);
    EXPECT_EQ(set.buttons[0].highlighted, 1);
    EXPECT_EQ(set.buttons[1].highlighted, 0);
    EXPECT_TRUE(set.selectedCalls.empty());
}

TEST(ButtonSetLayout, PiecesAreCutAndStretchedFromThePicture)
{
    Button probe;  // makes sure the shared picture exists
    // buttonsTexture is shared, so it is copied here and restored at the end. Later tests would
    // otherwise see the 100 × 40 texture.
    sf::Texture saved = *buttonsTexture;
    // The 40-pixel height holds two 20-pixel rows: the highlighted row at y 20 and the plain row
    // at y 0.
    ASSERT_TRUE(buttonsTexture->create(100, 40));  // r = 20

    Button button;
    button.position = {10, 20};
    button.size = {350, 75};
    button.highlighted = 1;
    button.updateLayout();
    // k stretches the 20-pixel row to the 75-pixel button height, so k = 3.75.
    const float k = 75.f / 20.f;
    // In the highlighted row the edges are 3 and 9 wide, and the middle takes the remaining 100 −
    // 3 − 9 = 88. The edges scale by k to 11.25 and 33.75, and the middle stretches over 350 − 45
    // = 305.
    EXPECT_EQ(button.leftPiece.getTextureRect(), sf::IntRect(0, 20, 3, 20));
    EXPECT_EQ(button.rightPiece.getTextureRect(), sf::IntRect(91, 20, 9, 20));
    EXPECT_EQ(button.middlePiece.getTextureRect(), sf::IntRect(3, 20, 88, 20));
    EXPECT_FLOAT_EQ(button.leftPiece.getGlobalBounds().width, 11.25f);
    EXPECT_FLOAT_EQ(button.rightPiece.getGlobalBounds().width, 33.75f);
    EXPECT_FLOAT_EQ(button.middlePiece.getScale().x, (350.f - 45.f) / 88.f);
    EXPECT_FLOAT_EQ(button.middlePiece.getScale().y, k);
    EXPECT_FLOAT_EQ(button.middlePiece.getPosition().x, 10.f + 3.f * k);
    EXPECT_FLOAT_EQ(button.rightPiece.getPosition().x, 10.f + 350.f - 9.f * k);

    button.highlighted = 0;
    button.updateLayout();
    // The plain row has edges of other widths (7 and 5), so changing the highlight must run
    // updateLayout again to recut the pieces.
    EXPECT_EQ(button.leftPiece.getTextureRect(), sf::IntRect(0, 0, 7, 20));
    EXPECT_EQ(button.rightPiece.getTextureRect(), sf::IntRect(95, 0, 5, 20));

    *buttonsTexture = saved;
}

TEST(ButtonSetKeys, SelectionMovesOverEnabledButtonsWithoutWrapping)
{
    RecordingButtons set({"a", "b", "c"}, 0, 0, 100, 100, 0.5f);
    // Up on the first button neither wraps to the last nor reports anything.
    set.onKeyPressed(sf::Keyboard::Up);
    EXPECT_EQ(set.selected, 0);
    EXPECT_TRUE(set.selectedCalls.empty());

    // With button 1 disabled, S moves like Down and skips over it: 0 goes straight to 2, the
    // highlight moves, and one onSelect(2) is recorded.
    set.buttons[1].enabled = false;
    set.onKeyPressed(sf::Keyboard::S);
    EXPECT_EQ(set.selected, 2);
    EXPECT_EQ(set.buttons[0].highlighted, 0);
    EXPECT_EQ(set.buttons[2].highlighted, 1);
    EXPECT_EQ(set.selectedCalls, (std::vector<int>{2}));

    // Down on the last button stays put and adds no report.
    set.onKeyPressed(sf::Keyboard::Down);
    EXPECT_EQ(set.selected, 2);
    EXPECT_EQ(set.selectedCalls.size(), 1u);

    // W moves like Up and skips the disabled button on the way back to 0.
    set.onKeyPressed(sf::Keyboard::W);
    EXPECT_EQ(set.selected, 0);
}

TEST(ButtonSetKeys, UpFromTheOnlyEnabledButtonDoesNothing)
{
    RecordingButtons set({"a", "b"}, 0, 0, 100, 100, 0.5f);
    // With only button 1 enabled, Up finds no enabled button above it. The selection and the
    // record are left unchanged.
    set.buttons[0].enabled = false;
    set.select(1);
    set.selectedCalls.clear();
    set.onKeyPressed(sf::Keyboard::Up);
    EXPECT_EQ(set.selected, 1);
    EXPECT_TRUE(set.selectedCalls.empty());
}

TEST(ButtonSetKeys, ActivationReportsTheSelectedIndex)
{
    RecordingButtons set({"a", "b", "c"}, 0, 0, 100, 100, 0.5f);
    set.onKeyPressed(sf::Keyboard::Down);
    // Three activating-looking keys are pressed, but only two activations are expected, each with
    // index 1.
    set.onKeyPressed(sf::Keyboard::Z);
    set.onKeyPressed(sf::Keyboard::Enter);
    set.onKeyPressed(sf::Keyboard::Space);
    EXPECT_EQ(set.activated, (std::vector<int>{1, 1}));

    // With no selection (−1), Z activates nothing. The Down that follows runs with no button
    // selected, and the activation count stays at two.
    set.selected = -1;
    set.onKeyPressed(sf::Keyboard::Z);
    set.onKeyPressed(sf::Keyboard::Down);
    EXPECT_EQ(set.activated.size(), 2u);
}

// A menu that appears under a held Z or Enter: the key's repeats pick nothing,
// a new press does; moving keys repeat as before.
TEST(ButtonSetKeys, RepeatsOfAHeldKeyPickNothing)
{
    Keyboard::setSource({});
    RecordingButtons set({"a", "b", "c"}, 0, 0, 100, 100, 0.5f);
    // Each event goes to Keyboard before the set sees it, so Keyboard already knows whether a
    // press is a repeat. Releases reach only Keyboard.
    const auto handOver = [&](sf::Keyboard::Key key, sf::Event::EventType type = sf::Event::KeyPressed) {
        Keyboard::noteEvent(keyEvent(key, type));
        if (type == sf::Event::KeyPressed)
            set.onKeyPressed(key);
    };
    handOver(sf::Keyboard::Enter);
    EXPECT_EQ(set.activated, (std::vector<int>{0}));
    handOver(sf::Keyboard::Enter);   // auto-repeat
    handOver(sf::Keyboard::Down);
    // Repeats of the moving keys still move, so the second Down goes from 1 to 2. A repeated Enter
    // is ignored until a release is noted.
    handOver(sf::Keyboard::Down);    // auto-repeat of Down moves on
    EXPECT_EQ(set.selected, 2);
    handOver(sf::Keyboard::Enter);
    EXPECT_EQ(set.activated, (std::vector<int>{0}));
    handOver(sf::Keyboard::Enter, sf::Event::KeyReleased);
    handOver(sf::Keyboard::Enter);
    EXPECT_EQ(set.activated, (std::vector<int>{0, 2}));
    Keyboard::setSource({});
}

// The save screen's column: a caption of 24 of the widest letters shrinks until
// it ends inside the button; a short one keeps the standard size.
TEST(ButtonSetLayout, ACaptionShrinksOnlyWhenItWouldNotFit)
{
    loadSharedResources();
    ASSERT_NE(gameFont, nullptr);
    // A shared font that reports no family name is treated as not loaded, and the game's font file
    // is loaded into it directly.
    if (gameFont->getInfo().family.empty())
        ASSERT_TRUE(gameFont->loadFromFile(std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF"));
    Button probe;   // makes sure the shared picture exists
    if (buttonsTexture->getSize().x == 0)
        ASSERT_TRUE(buttonsTexture->loadFromFile(std::string(QP_GAME_DIR) + "/Files/global/buttons.png"));
    // Finds the printable ASCII character (33 to 126) with the largest advance at size 24,
    // starting from 'W', so the long caption is as wide as this font can make it.
    char widest = 'W';
    for (char c = 33; c < 127; ++c)
        if (gameFont->getGlyph(static_cast<std::uint32_t>(c), 24, false).advance >
            gameFont->getGlyph(static_cast<std::uint32_t>(widest), 24, false).advance)
            widest = c;
    // Under the same gap rule, 3h + 2 × 0.25h = 480 gives h ≈ 137.14, so the standard size is 41.
    RecordingButtons set({"Ada", std::string(24, widest), std::string(6, widest)}, 50, 60, 300, 480, 0.25f);
    const unsigned standard = static_cast<unsigned>(0.3f * set.buttons[0].size.y);
    const bool shrinks[] = {false, true, false};
    // Both highlight states are checked because their edge pieces differ in width, which changes
    // the middle piece the caption must fit inside.
    for (std::uint8_t highlighted : {0, 1}) {
        for (std::size_t i = 0; i < 3; ++i) {
            Button& button = set.buttons[i];
            button.highlighted = highlighted;
            button.updateLayout();
            const sf::FloatRect caption = button.label.getGlobalBounds();
            const sf::FloatRect middle = button.middlePiece.getGlobalBounds();
            EXPECT_GE(caption.left, middle.left) << i;
            EXPECT_LE(caption.left + caption.width, middle.left + middle.width) << i;
            EXPECT_EQ(button.label.getCharacterSize() < standard, shrinks[i]) << i;
        }
    }
}
}
