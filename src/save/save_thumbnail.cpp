#include "save/save_thumbnail.hpp"

#include "save/save_list.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/OpenGL.hpp>

bool SaveThumbnail::take(const sf::Drawable* world, std::vector<sf::Uint8>& pixels)
{
    if (!made)
        made = surface.create(thumbnailWidth, thumbnailHeight);
    if (!made) {
        pixels.clear();
        return false;
    }
    surface.clear(sf::Color(0, 0, 0, 255));
    if (world)
        surface.draw(*world);
    surface.display();
    // The surface's own frame buffer, read straight into the kept buffer: the
    // graphics library's copyToImage() would make, flip and copy a picture of
    // its own for every save.
    if (!surface.setActive(true)) {
        pixels.clear();
        return false;
    }
    pixels.resize(static_cast<std::size_t>(thumbnailWidth) * thumbnailHeight * 4);
    // Errors left over from earlier drawing are not this read's (a lost context
    // repeats its error, so the clearing stops after a few).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
    glReadPixels(0, 0, static_cast<GLsizei>(thumbnailWidth), static_cast<GLsizei>(thumbnailHeight), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    const bool read = glGetError() == GL_NO_ERROR;
    surface.setActive(false);
    if (!read)
        pixels.clear();
    return read;
}
