#include "pictures.hpp"

#include "base/png_reader.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Draws the pictures of the game the code owns, for scripts/draw_pictures.sh:
//   asset_generator <Files> <scratch> [--by-hand <list>] [--only <name>] [--check]
// Every picture is drawn into the scratch folder first (the rooms over the
// grids of <Files>/rooms/*/format.txt). Then each one the code owns, or only
// the one named (its path inside Files/, with or without ".png"), is
//   - copied into <Files> when it is missing there or its pixels differ;
//   - with --check, compared with the one in <Files> instead: every picture
//     missing or whose pixels differ is named, and the exit code is 1.
// The list (one path inside Files/ a line, '#' starts a comment) names the
// pictures an artist has taken over: the code no longer owns them, so they are
// neither drawn over nor checked. The drawing is fixed: the same program always
// draws the same pictures.
namespace fs = std::filesystem;

namespace {

struct Options {
    std::string files;
    std::string scratch;
    std::string byHandList;
    std::string only;
    bool check = false;
};

bool parse(int argc, char** argv, Options& options)
{
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--check")
            options.check = true;
        else if ((word == "--only" || word == "--by-hand") && i + 1 < argc)
            (word == "--only" ? options.only : options.byHandList) = argv[++i];
        else if (!word.empty() && word[0] == '-')
            return false;
        else
            plain.push_back(word);
    }
    if (plain.size() != 2)
        return false;
    options.files = plain[0];
    options.scratch = plain[1];
    for (std::string* folder : {&options.files, &options.scratch})
        if (!folder->empty() && folder->back() != '/')
            *folder += '/';
    return true;
}

bool drawEverything(const std::string& files, const std::string& into)
{
    bool good = drawInterfacePictures(into);
    good = drawCharacterPictures(into) && good;
    good = drawItemPictures(into) && good;
    good = drawClassroom(files, into) && good;
    good = drawHallway(files, into) && good;
    good = drawLibrary(files, into) && good;
    good = drawCourtyard(files, into) && good;
    good = drawClockTower(files, into) && good;
    good = drawSchoolTileset(into) && good;
    return good;
}

// The paths (inside Files/) an artist has taken over; false when the list cannot be read.
bool readByHand(const std::string& path, std::set<std::string>& paths)
{
    if (path.empty())
        return true;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "asset_generator: " << path << ": cannot be read\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t comment = line.find('#');
        std::istringstream words(line.substr(0, comment));
        std::string picture;
        if (words >> picture)
            paths.insert(picture);
    }
    return true;
}

bool readBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The picture's RGBA pixels: the game's own reader first, the graphics
// library's for what it refuses (an artist's tool may write other kinds).
bool readPixels(const std::string& path, sf::Vector2u& size, std::vector<sf::Uint8>& pixels)
{
    std::string bytes;
    if (!readBytes(path, bytes))
        return false;
    if (PngReader::readRgba(bytes, size, pixels))
        return true;
    sf::Image image;
    if (!image.loadFromMemory(bytes.data(), bytes.size()))
        return false;
    size = image.getSize();
    pixels.assign(image.getPixelsPtr(), image.getPixelsPtr() + std::size_t(size.x) * size.y * 4);
    return true;
}

// Empty when the committed file shows what was drawn (the same pixels for a
// picture, the same bytes for anything else), else how it differs.
std::string difference(const std::string& drawn, const std::string& committed)
{
    std::error_code error;
    if (!fs::exists(committed, error))
        return "is missing";
    if (fs::path(drawn).extension() != ".png") {
        std::string mine;
        std::string theirs;
        return readBytes(drawn, mine) && readBytes(committed, theirs) && mine == theirs
                   ? ""
                   : "differs from what the code writes";
    }
    sf::Vector2u drawnSize;
    sf::Vector2u committedSize;
    std::vector<sf::Uint8> mine;
    std::vector<sf::Uint8> theirs;
    if (!readPixels(drawn, drawnSize, mine))
        return "cannot be drawn";
    if (!readPixels(committed, committedSize, theirs))
        return "cannot be read as a PNG";
    if (drawnSize != committedSize)
        return "is " + std::to_string(committedSize.x) + " x " + std::to_string(committedSize.y) +
               " pixels, the code draws " + std::to_string(drawnSize.x) + " x " + std::to_string(drawnSize.y);
    for (std::size_t i = 0; i < mine.size(); i += 4)
        if (!std::equal(mine.begin() + static_cast<std::ptrdiff_t>(i),
                        mine.begin() + static_cast<std::ptrdiff_t>(i + 4),
                        theirs.begin() + static_cast<std::ptrdiff_t>(i))) {
            const std::size_t pixel = i / 4;
            return "differs from what the code draws, first at pixel (" + std::to_string(pixel % drawnSize.x) + ", " +
                   std::to_string(pixel / drawnSize.x) + ")";
        }
    return "";
}

bool named(const std::string& path, const std::string& only)
{
    return only.empty() || path == only || path == only + ".png";
}

}   // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: asset_generator <Files folder> <scratch folder> [--by-hand <list>] [--only <name>] "
                     "[--check]\n";
        return 2;
    }
    std::set<std::string> byHand;
    if (!readByHand(options.byHandList, byHand))
        return 2;
    std::error_code error;
    fs::remove_all(options.scratch, error);
    fs::create_directories(options.scratch, error);
    if (error) {
        std::cerr << "asset_generator: cannot make " << options.scratch << ": " << error.message() << '\n';
        return 2;
    }
    if (!drawEverything(options.files, options.scratch))
        return 1;

    std::vector<std::string> drawn;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(options.scratch, error))
        if (entry.is_regular_file())
            drawn.push_back(fs::relative(entry.path(), options.scratch).generic_string());
    std::sort(drawn.begin(), drawn.end());

    bool good = true;
    bool found = false;
    for (const std::string& path : drawn) {
        if (!named(path, options.only) || byHand.count(path) > 0)
            continue;
        found = true;
        const std::string committed = options.files + path;
        const std::string problem = difference(options.scratch + path, committed);
        if (problem.empty())
            continue;
        if (options.check) {
            std::cout << committed << ": " << problem << '\n';
            good = false;
            continue;
        }
        fs::create_directories(fs::path(committed).parent_path(), error);
        if (!fs::copy_file(options.scratch + path, committed, fs::copy_options::overwrite_existing, error)) {
            std::cerr << "asset_generator: cannot write " << committed << ": " << error.message() << '\n';
            good = false;
            continue;
        }
        std::cout << "drew " << committed << '\n';
    }
    if (!options.only.empty() && !found) {
        std::cerr << "asset_generator: the code draws no picture '" << options.only << "'"
                  << (byHand.count(options.only) + byHand.count(options.only + ".png") > 0 ? " (it is painted by hand)"
                                                                                           : "")
                  << '\n';
        return 2;
    }
    for (const std::string& path : byHand)
        if (!std::binary_search(drawn.begin(), drawn.end(), path))
            std::cerr << "asset_generator: " << path << " is listed as painted by hand, but the code draws no such "
                      << "picture\n";
    return good ? 0 : 1;
}
