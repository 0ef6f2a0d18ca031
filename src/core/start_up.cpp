#include "core/start_up.hpp"

#include "core/asset_files.hpp"
#include "core/console.hpp"
#include "state/item_database.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <thread>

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

void startUp()
{
    loadSharedResources();
    loadItemDatabase();
    // Started last, so everything the console may read is complete. The thread
    // is never joined: it may be waiting for a line when the game ends.
    new std::thread([] { runConsole(); });
}
