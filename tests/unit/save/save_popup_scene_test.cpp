/*
 * Checks that the save pop-up keeps a player's name inside its box in both message kinds. The test
 * finds the font's widest printable character and builds names from it. Only a name of 24 such
 * characters is shrunk below size 25, and the message label keeps 25.
 */
#include "save/save_popup_scene.hpp"

#include "scene/shared_resources.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

// A name of 24 of the widest letters shows whole inside the pop-up's box, in
// every kind of message; a short name keeps the standard size of 25.
TEST(SavePopupScene, ALongNameShrinksUntilItEndsInsideTheBox)
{
    loadSharedResources();
    ASSERT_NE(gameFont, nullptr);
    // If the shared loader left the font or the box texture empty, they are loaded from the game
    // folder, so the box width below is the picture's real width.
    if (gameFont->getInfo().family.empty())
        ASSERT_TRUE(gameFont->loadFromFile(std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF"));
    ASSERT_NE(popupBoxTexture, nullptr);
    if (popupBoxTexture->getSize().x == 0)
        ASSERT_TRUE(popupBoxTexture->loadFromFile(std::string(QP_GAME_DIR) + "/Files/global/basic_popup_box.png"));
    const float boxWidth = static_cast<float>(popupBoxTexture->getSize().x);
    char widest = 'W';
    // Goes through printable ASCII, 33 to 126, starting from 'W', and keeps the character with the
    // largest advance at size 25, so the worst case fits whatever font is on disk.
    for (char c = 33; c < 127; ++c)
        if (gameFont->getGlyph(static_cast<std::uint32_t>(c), 25, false).advance >
            gameFont->getGlyph(static_cast<std::uint32_t>(widest), 25, false).advance)
            widest = c;
    struct Case {
        std::string name;
        bool shrinks;
    };
    const Case cases[] = {{std::string(24, widest), true}, {"Ada", false}, {std::string(12, widest), false}};
    for (int kind : {SavePopupScene::saved, SavePopupScene::deleted}) {
        for (const Case& c : cases) {
            SavePopupScene popup(c.name, kind);
            const sf::FloatRect name = popup.nameLabel().getGlobalBounds();
            EXPECT_GE(name.left, 0.f) << c.name;
            EXPECT_LE(name.left + name.width, boxWidth) << c.name;
            EXPECT_EQ(popup.nameLabel().getCharacterSize() < 25u, c.shrinks) << c.name;
            EXPECT_EQ(popup.messageLabel().getCharacterSize(), 25u);
            EXPECT_EQ(popup.nameLabel().getString().toAnsiString(), c.name);
        }
    }
}

} // namespace
