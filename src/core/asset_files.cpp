/*
 * Maps asset paths to files on disk, falling back from a missing "files/" path to its "Files/"
 * spelling, and opens or loads every asset through that mapping.
 */
#include "core/asset_files.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <sys/stat.h>

namespace {
bool exists(const std::string& path)
{
    // stat also succeeds for a folder, so a room folder counts as existing.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}
}

std::string AssetFiles::resolve(const std::string& path)
{
    // A path shorter than six bytes compares unequal and is returned unchanged.
    if (path.compare(0, 6, "files/") == 0 && !exists(path)) {
        std::string upper = "Files/" + path.substr(6);
        if (exists(upper))
            return upper;
    }
    return path;
}

bool AssetFiles::open(std::ifstream& stream, const std::string& path)
{
    stream.open(resolve(path), std::ios::in | std::ios::binary);
    return stream.is_open();
}

bool AssetFiles::loadTexture(sf::Texture& texture, const std::string& path)
{
    return texture.loadFromFile(resolve(path));
}

bool readTextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
