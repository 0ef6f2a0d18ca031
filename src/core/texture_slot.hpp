#pragma once
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <memory>

// Whether a reader of records that carry pictures (items, item types) loads
// them. The game shows them; a program that shows none, such as the dialogue
// runner, reads without them and so never needs a graphics context.
enum class PictureLoading { Load, Skip };

// A texture that exists only from the moment something asks for it. Merely
// constructing an sf::Texture sets up SFML's shared graphics context (and
// without a display SFML aborts there), so records that hold a picture keep
// it in a slot: read without pictures, they never touch the graphics driver.
// An empty slot reads as a texture of 0 x 0 pixels.
class TextureSlot final {
public:
    TextureSlot() = default;
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;

    // The texture, made (empty) at the first call.
    sf::Texture& make()
    {
        if (!texture)
            texture = std::make_unique<sf::Texture>();
        return *texture;
    }
    // The texture, or null while none was made.
    const sf::Texture* get() const { return texture.get(); }
    bool made() const { return texture != nullptr; }

    sf::Vector2u getSize() const { return texture ? texture->getSize() : sf::Vector2u(0, 0); }
    bool create(unsigned width, unsigned height) { return make().create(width, height); }
    bool loadFromImage(const sf::Image& image) { return make().loadFromImage(image); }
    // An empty slot gives an empty image.
    sf::Image copyToImage() const { return texture ? texture->copyToImage() : sf::Image(); }

private:
    std::unique_ptr<sf::Texture> texture;
};
