#include "core/start_up.hpp"

#include "core/asset_files.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

sf::Font* gameFont = nullptr;
sf::Texture* popupBoxTexture = nullptr;

void loadSharedResources()
{
    if (!gameFont) {
        gameFont = new sf::Font;
        gameFont->loadFromFile(AssetFiles::resolve("Files/other/FFFForward.TTF"));
    }
    if (!popupBoxTexture) {
        popupBoxTexture = new sf::Texture;
        AssetFiles::loadTexture(*popupBoxTexture, "Files/global/basic_popup_box.png");
    }
}

void startUp()
{
    loadSharedResources();
}
