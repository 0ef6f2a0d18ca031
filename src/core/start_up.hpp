#pragma once

namespace sf {
class Font;
class Texture;
}

// The font of every text in the game, and the picture of the notification box.
// Loaded once by startUp() and kept until the process ends; null before that.
extern sf::Font* gameFont;
extern sf::Texture* popupBoxTexture;

// Loads the shared font and pop-up picture, then the item database, and starts
// the developer console last, once everything it may read is complete.
void startUp();

// Loads only the shared font and pop-up picture (tests that draw texts need them).
void loadSharedResources();
