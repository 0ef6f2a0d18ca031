#include "base/picture_in_advance.hpp"

#include "base/asset_files.hpp"
#include "base/png_reader.hpp"

#include <SFML/Graphics/Texture.hpp>

PictureInAdvance::PictureInAdvance(std::string path) : file(std::move(path))
{
    worker = std::thread([this] { decode(); });
}

PictureInAdvance::~PictureInAdvance()
{
    if (worker.joinable())
        worker.join();
}

void PictureInAdvance::decode()
{
    std::string bytes;
    if (AssetFiles::readQuietly(file, AssetFiles::maxPictureBytes, bytes))
        decoded = PngReader::readRgba(bytes, size, pixels);
}

bool PictureInAdvance::loadInto(sf::Texture& texture)
{
    if (worker.joinable())
        worker.join();
    if (!decoded)
        return AssetFiles::loadTexture(texture, file);
    decoded = false;
    std::vector<sf::Uint8> taken;
    taken.swap(pixels);
    // A picture the card cannot hold is left to the usual loading, which says so.
    const unsigned largest = sf::Texture::getMaximumSize();
    if (size.x > largest || size.y > largest || !texture.create(size.x, size.y))
        return AssetFiles::loadTexture(texture, file);
    // create() and update() are what loading from an image does, without the image.
    texture.update(taken.data());
    return true;
}
