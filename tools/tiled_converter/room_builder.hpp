#pragma once
#include "map_error.hpp"
#include "object_records.hpp"

#include <SFML/Graphics/Image.hpp>

#include <map>
#include <string>
#include <vector>

class TiledMap;

// Makes a room folder from a map: the grid of cell codes with each code's
// shape and records (format.txt), the tile layers composited into the room
// picture (image.png, 16 x 16 pixels a cell) and the picture objects' files.
//
// A cell's shape is the "shape" property of its topmost tile that has one
// (shape 1, solid, where no layer has a tile at all), unless an object on the
// cell gives a "shape" of its own. Its records are those of the objects that
// cover it, in the order of the map's object layers and of the objects in
// them. Cells with the same shape and records share one code.
class RoomBuilder final {
public:
    explicit RoomBuilder(const TiledMap& map) : map_(map), records_(map) {}

    // Works out the grid, shapes and records; needs no picture.
    bool build(MapError& error);
    // The text of format.txt, once built.
    const std::string& formatText() const { return format_; }
    int codeCount() const { return static_cast<int>(codeTexts_.size()); }
    int recordCount() const { return records_.recordCount(); }

    // Paints the room picture and the pictures of picture objects from the tilesets' PNGs.
    bool paint(MapError& error);
    // Writes format.txt, image.png and the pictures into the folder (made if missing).
    bool write(const std::string& folder, MapError& error) const;
    int pictureCount() const { return static_cast<int>(pictureImages_.size()); }

private:
    bool objectCells(const MapObject& object, std::vector<std::size_t>& cells, MapError& error) const;
    // The pixels of a picture being painted: RGBA rows, top to bottom.
    struct Canvas {
        unsigned width = 0, height = 0;
        std::vector<sf::Uint8> pixels;
    };
    // A tileset's picture, and per tile whether all its pixels are opaque (-1: not yet known).
    struct TilesetPicture {
        sf::Image image;
        std::vector<signed char> opaque;
    };

    bool loadTilesetPictures(MapError& error);
    // Draws the tile over the canvas with its bottom-left corner at (x, bottom).
    void drawTile(Canvas& target, std::uint32_t gid, int x, int bottom);
    bool tileOpaque(const Tileset& tileset, TilesetPicture& picture, int id, int sourceX, int sourceY) const;

    const TiledMap& map_;
    ObjectRecords records_;
    std::vector<int> cellCodes_;
    std::vector<std::string> codeTexts_;  // per code: "shape count\nrecords"
    std::string format_;
    std::map<const Tileset*, TilesetPicture> tilesetImages_;
    sf::Image roomImage_;
    std::map<std::string, sf::Image> pictureImages_;
};
