#pragma once

namespace sf {
class Font;
class Texture;
}

// The font of every text in the game, and the picture of the notification box.
// Loaded once (by the start-up, or a test that draws texts) and kept until the
// process ends; null before that.
extern sf::Font* gameFont;
extern sf::Texture* popupBoxTexture;

// Loads the shared font and pop-up picture; a second call changes nothing.
void loadSharedResources();
