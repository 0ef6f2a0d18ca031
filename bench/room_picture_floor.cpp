/*
 * Loads a PNG picture into a texture by reading the file whole, decoding it to RGBA with
 * PngReader, then creating the texture and filling it with a single update. run does this once and
 * drops the result, and samePixels compares the result with another texture.
 */
#include "room_picture_floor.hpp"

#include "base/png_reader.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

RoomPictureFloor::RoomPictureFloor(std::string picturePath) : path(std::move(picturePath)) {}

bool RoomPictureFloor::makeTexture(sf::Texture& texture) const
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, which is passed to the reader as it is.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sf::Vector2u size;
    std::vector<sf::Uint8> pixels;
    if (!PngReader::readRgba(bytes, size, pixels) || !texture.create(size.x, size.y))
        return false;
    texture.update(pixels.data());
    return true;
}

void RoomPictureFloor::run() const
{
    sf::Texture texture;
    // The result is ignored; only the work counts.
    makeTexture(texture);
}

bool RoomPictureFloor::samePixels(const sf::Texture& shown) const
{
    sf::Texture floor;
    if (!makeTexture(floor) || floor.getSize() != shown.getSize())
        return false;
    const sf::Image a = floor.copyToImage();
    const sf::Image b = shown.copyToImage();
    // RGBA takes four bytes per pixel, so a 640 by 480 picture compares 1,228,800 bytes.
    return std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}
