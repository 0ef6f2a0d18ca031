#pragma once
#include <fstream>
#include <istream>
#include <string>

namespace sf { class Texture; }

// The one layer that turns the game's asset paths into files. Room folders are
// addressed as "files/rooms/<id>/" while every other asset lives under
// "Files/"; on a case-sensitive file system a path starting with "files/"
// that does not exist is looked up under "Files/" instead.
class AssetFiles final {
public:
    // The path as it exists on disk (the path itself when neither spelling exists).
    static std::string resolve(const std::string& path);

    // Opens an asset for reading (binary mode: the line readers drop a CR
    // before LF themselves). False, with nothing reported, when it cannot be opened.
    static bool open(std::ifstream& stream, const std::string& path);

    // Loads a picture; on failure the texture is left empty and SFML reports why.
    static bool loadTexture(sf::Texture& texture, const std::string& path);
};

// Reads one line that ends at LF or CR LF; a trailing CR never stays in the line.
bool readTextLine(std::istream& in, std::string& line);
