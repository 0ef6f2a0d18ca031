#pragma once
#include <SFML/Config.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sf {
class Drawable;
}

// The least a crash-safe save can do when it keeps its buffers for the game's
// run: the thumbnail drawn on a drawing surface made once and read back with
// OpenGL straight into a buffer kept beside it (no picture of the graphics
// library's own, nothing flipped or copied), encoded with libpng at zlib's
// fastest level into bytes that keep their storage too, and the disk steps the
// game's write takes (SaveFolderWriter), as plain system calls in its order:
// the new folder; the picture by temporary file, flush and rename; the three
// small files, each flushed; the folder flushed; the marker; the folder flushed
// again; the swap (two renames); the saves folder flushed; the old copy removed.
// The picture is written without its alpha bytes: a thumbnail is drawn over
// black and has no see-through pixel.
class KeptSaveFloor {
public:
    // Saves into `savesFolder`/floor, with these small files' contents.
    KeptSaveFloor(const std::filesystem::path& savesFolder, std::vector<std::pair<std::string, std::string>> files);
    KeptSaveFloor(const KeptSaveFloor&) = delete;
    KeptSaveFloor& operator=(const KeptSaveFloor&) = delete;

    // One save of `world`'s thumbnail and the small files.
    void operator()(const sf::Drawable& world);
    // Where the last save put its thumbnail.
    std::filesystem::path picturePath() const;

private:
    bool encode();

    std::filesystem::path saves;
    std::filesystem::path folder;
    std::filesystem::path newFolder;
    std::filesystem::path oldFolder;
    std::vector<std::pair<std::string, std::string>> smallFiles;
    sf::RenderTexture surface;
    std::vector<sf::Uint8> pixels;
    std::vector<const sf::Uint8*> rows;
    std::string bytes;
};
