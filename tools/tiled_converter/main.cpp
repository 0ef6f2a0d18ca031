// tiled_converter <map.tmx> <room folder>: makes a room folder the game reads
// (format.txt, image.png and the pictures of picture objects) from a map drawn
// in Tiled. The README's author guide tells how a map becomes a room.
// A map may be at most 256 x 256 cells, its visible tile layers at most
// 16777216 cells in all (256 full layers of the largest map), its file 64 MB:
// the time and memory of a conversion grow with these and no further.
// Exit code 0 on success, 1 for a map it cannot convert (the error names the
// file and the line, or the layer and cell), 2 for a wrong command line.
#include "map_error.hpp"
#include "room_builder.hpp"
#include "tiled_map.hpp"

#include <SFML/System/Err.hpp>

#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tiled_converter <map.tmx> <room folder>\n"
                     "  maps of at most " << TiledMap::largestSide << " x " << TiledMap::largestSide
                  << " cells, " << TiledMap::largestTileCount
                  << " cells of visible tile layers in all, and files of at most 64 MB\n";
        return 2;
    }
    // SFML's own reasons for a picture it cannot load would come without the file's place; ours say it.
    std::ostringstream graphicsReasons;
    sf::err().rdbuf(graphicsReasons.rdbuf());

    TiledMap map;
    RoomBuilder builder(map);
    MapError error;
    if (!map.load(argv[1], error) || !builder.build(error) || !builder.paint(error) || !builder.write(argv[2], error)) {
        std::cerr << "tiled_converter: " << error.describe() << "\n";
        return 1;
    }
    std::cout << argv[2] << ": room of " << map.width() << " x " << map.height() << " cells, " << builder.codeCount()
              << " cell codes, " << builder.recordCount() << " records, " << builder.pictureCount() << " pictures\n";
    return 0;
}
