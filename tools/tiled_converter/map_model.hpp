#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The parts of a Tiled map that make a room, as read from the TMX and its
// tilesets. Lines are those of the file that holds the element (0 when unknown).

// A custom property of an object: Tiled's name, type ("string", "int",
// "object", "file"...) and value; a multi-line string keeps its line breaks.
struct MapProperty {
    std::string name;
    std::string type;
    std::string value;
    int line = 0;
};

// A map object: a rectangle, a point or a tile object (gid not 0). `kind` is
// the object's class (Tiled 1.9 on) or type (Tiled 1.8 and before).
struct MapObject {
    int id = 0;
    std::string name;
    std::string kind;
    std::string layer;
    double x = 0, y = 0, width = 0, height = 0;
    std::uint32_t gid = 0;
    bool point = false;
    std::vector<MapProperty> properties;
    int line = 0;

    const MapProperty* property(const std::string& propertyName) const;
};

// A visible tile layer: one global tile id per cell, row by row (0: no tile).
struct TileLayer {
    std::string name;
    int line = 0;
    std::vector<std::uint32_t> gids;
};

// A tileset cut from one picture, with the collision shape of the tiles that set one.
struct Tileset {
    std::string file;          // the TMX or TSX it is written in
    int line = 0;
    std::uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0, tileCount = 0, columns = 0, margin = 0, spacing = 0;
    std::string imagePath;     // resolved from the file's folder
    int imageLine = 0;
    std::map<int, int> shapes; // local tile id -> shape 0..9
};
