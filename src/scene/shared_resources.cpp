/*
 * Creates the shared font and box texture once each and never frees them; each pointer is set
 * before its load, so a second call never retries a load.
 */
#include "scene/shared_resources.hpp"

#include "base/asset_files.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

sf::Font* gameFont = nullptr;
sf::Texture* popupBoxTexture = nullptr;

void loadSharedResources()
{
    if (!gameFont) {
        gameFont = new sf::Font;
        AssetFiles::loadFont(*gameFont, "Files/other/FFFForward.TTF");
    }
    if (!popupBoxTexture) {
        popupBoxTexture = new sf::Texture;
        AssetFiles::loadTexture(*popupBoxTexture, "Files/global/basic_popup_box.png");
    }
}
