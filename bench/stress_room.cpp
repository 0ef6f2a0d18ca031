/*
 * Builds a square room as a grid of integer cell codes: 0 floor, 1 wall, then four picture codes,
 * then one code per interaction spot and one per passage. formatText fills the grid with walls,
 * passages, spots and pictures from a generator seeded by the size, then writes it out with one
 * record per code. writeTo writes that text and then the pictures, each picture drawn from a fixed
 * seed, so every run and platform gives the same files.
 */
#include "stress_room.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int floorCode = 0;
constexpr int wallCode = 1;
constexpr int firstPictureCode = 2;
constexpr int pictureCodes = 4;
// Spots take codes from 6; passages follow them, so with the defaults spots are 6..305 and
// passages 306..405.
constexpr int firstSpotCode = firstPictureCode + pictureCodes;

// The cells a benchmark walk may cross: no solid spot or passage lies here.
constexpr int freeLow = 118;
// Inclusive bounds: 22 x 22 cells around (128, 128).
constexpr int freeHigh = 139;

struct Picture {
    const char* file;
    unsigned width;
    unsigned height;
    const char* layer;
};
// Entry i belongs to code firstPictureCode + i.
const Picture pictures[pictureCodes] = {
    {"stress_bush.png", 16, 16, "front"},
    {"stress_pillar.png", 16, 32, "back"},
    {"stress_lamp.png", 16, 32, "front"},
    {"stress_rug.png", 16, 16, "back"},
};

// A small generator of our own, so every platform draws the same room.
class Dice {
public:
    // Xorshift: a state of zero stays zero, so every number would then be 0.
    explicit Dice(std::uint32_t seed) : state(seed) {}
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // n must be at least 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state;
};

bool inFreeArea(int column, int row)
{
    return column >= freeLow && column <= freeHigh && row >= freeLow && row <= freeHigh;
}

bool writePicture(const fs::path& path, unsigned width, unsigned height, std::uint32_t seed)
{
    // An existing file counts as written; its content is not checked.
    if (fs::exists(path))
        return true;
    sf::Image image;
    image.create(width, height);
    Dice dice(seed);
    // Each channel is 60..179.
    const sf::Color base(60 + dice.below(120), 60 + dice.below(120), 60 + dice.below(120));
    // Cell-sized flat tiles with a darker edge: cheap to compress, easy to see moving.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const bool edge = x % 16 == 0 || y % 16 == 0;
            // x = 20, y = 35 gives (1*7 + 2*13) % 40 = 33. Values stay within 20..218, so the
            // casts never wrap.
            const int shade = static_cast<int>(((x / 16) * 7 + (y / 16) * 13) % 40);
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(base.r + (edge ? -40 : shade)),
                                           static_cast<sf::Uint8>(base.g + (edge ? -40 : shade / 2)),
                                           static_cast<sf::Uint8>(base.b + (edge ? -40 : 0))));
        }
    return image.saveToFile(path.string());
}
}

std::string StressRoom::formatText() const
{
    // Row-major, every cell floor to start.
    std::vector<int> cells(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), floorCode);
    const auto at = [this, &cells](int column, int row) -> int& {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) + static_cast<std::size_t>(column)];
    };
    for (int i = 0; i < size; ++i) {
        at(i, 0) = wallCode;
        at(i, size - 1) = wallCode;
        at(0, i) = wallCode;
        at(size - 1, i) = wallCode;
    }

    // Seeded by size alone, so one size always gives the same room.
    Dice dice(static_cast<std::uint32_t>(size) * 2654435761u + 1u);
    // Passages: along row 1 and column 1, spread evenly, each leading out through the wall.
    const int firstPassageCode = firstSpotCode + interactionSpots;
    for (int p = 0; p < passages; ++p) {
        // Defaults: (100+1)/2 = 50 slots, spacing 252/50 = 5, so p = 0,1 sit at 2 and p = 98,99 at
        // 247. The max(1, ...) guards against a zero divisor and a zero step.
        const int along = 2 + (p / 2) * std::max(1, (size - 4) / std::max(1, (passages + 1) / 2));
        const int position = std::min(along, size - 3);
        if (p % 2 == 0)
            at(position, 1) = firstPassageCode + p;
        else
            at(1, position) = firstPassageCode + p;
    }
    // Interaction spots: solid cells scattered over the interior, outside the free area.
    for (int s = 0; s < interactionSpots;) {
        // Picks from 2..size-3. s only advances on a placement, so this loop runs until each spot
        // finds a floor cell outside the free area.
        const int column = 2 + dice.below(size - 4);
        const int row = 2 + dice.below(size - 4);
        if (inFreeArea(column, row) || at(column, row) != floorCode)
            continue;
        at(column, row) = firstSpotCode + s;
        ++s;
    }
    // One interior floor cell in ten (or in pictureOneIn) carries a picture.
    for (int row = 1; row < size - 1; ++row)
        for (int column = 1; column < size - 1; ++column)
            if (at(column, row) == floorCode && dice.below(std::max(pictureOneIn, 1)) == 0)
                at(column, row) = firstPictureCode + dice.below(pictureCodes);

    std::string text;
    // Room for a code and a separator per cell, plus the records.
    text.reserve(cells.size() * 3 + 100000);
    text += std::to_string(size) + " " + std::to_string(size) + "\n";
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            text += std::to_string(at(column, row));
            text += column + 1 < size ? ' ' : '\n';
        }
    }
    text += "0 0 0\n1 1 0\n";
    for (int i = 0; i < pictureCodes; ++i)
        text += std::to_string(firstPictureCode + i) + " 0 1\n2 i a picture\n" + pictures[i].file + "\n" +
                pictures[i].layer + "\n";
    for (int s = 0; s < interactionSpots; ++s)
        text += std::to_string(firstSpotCode + s) + " 1 1\n2 a a marker stone\n* A marker stone, number " +
                std::to_string(s) + ".\n* It hums quietly.\n";
    for (int p = 0; p < passages; ++p)
        text += std::to_string(firstPassageCode + p) + " 0 1\n2 t a passage\nquorvin_hallway\n" +
                (p % 2 == 0 ? "-y" : "-x") + "\n";
    return text;
}

bool StressRoom::writeTo(const std::string& folder) const
{
    std::error_code error;
    // The error is ignored; a missing folder shows as the stream's failure below.
    fs::create_directories(folder, error);
    {
        std::ofstream format(fs::path(folder) / "format.txt", std::ios::binary | std::ios::trunc);
        format << formatText();
        if (!format)
            return false;
    }
    // 16 pixels per cell, at most 256 cells: 4096 for the default size, 1600 for size 100.
    const unsigned pictureSide = static_cast<unsigned>(std::min(size, 256)) * 16u;
    bool ok = writePicture(fs::path(folder) / "image.png", pictureSide, pictureSide, 7u);
    for (int i = 0; i < pictureCodes; ++i)
        ok = writePicture(fs::path(folder) / pictures[i].file, pictures[i].width, pictures[i].height,
                          static_cast<std::uint32_t>(11 + i)) &&
             ok;
    return ok;
}
