#pragma once
#include "map_error.hpp"
#include "map_model.hpp"

#include <pugixml.hpp>

#include <cstddef>

#include <string>
#include <vector>

class XmlFile;

// A Tiled map as the converter needs it: the grid size, the tilesets (embedded
// or external TSX files, resolved from the map's folder), the visible tile
// layers in drawing order and every object of every object layer. Reading
// checks everything a room needs from the map and stops at the first fault.
class TiledMap final {
public:
    // The largest map, in cells each way, that makes a room.
    static constexpr int largestSide = 256;
    // The most cells of visible tile layers a map may hold, all layers together:
    // 256 full layers of the largest map. Their tile numbers alone take 64 MB.
    static constexpr std::size_t largestTileCount = 256u * 256u * 256u;
    // The bits of a global tile id that flip or rotate the tile.
    static constexpr std::uint32_t flipBits = 0xF0000000u;

    bool load(const std::string& path, MapError& error);
    // The same for TMX text in memory; external tilesets are still read from `path`'s folder.
    bool read(const std::string& text, const std::string& path, MapError& error);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Tileset>& tilesets() const { return tilesets_; }
    const std::vector<TileLayer>& layers() const { return layers_; }
    const std::vector<MapObject>& objects() const { return objects_; }

    // The tileset that holds the global tile id (without flip bits), or null.
    const Tileset* tilesetOf(std::uint32_t gid) const;

private:
    bool readMap(const XmlFile& file, MapError& error);
    bool readTilesetElement(const XmlFile& file, const pugi::xml_node& node, MapError& error);
    bool readTileset(const XmlFile& file, const pugi::xml_node& node, Tileset& tileset, MapError& error);
    bool checkTilesetOrder(const XmlFile& file, MapError& error);
    bool readLayers(const XmlFile& file, const pugi::xml_node& parent, bool visible, MapError& error);
    bool readTileLayer(const XmlFile& file, const pugi::xml_node& node, MapError& error);
    bool readObjectGroup(const XmlFile& file, const pugi::xml_node& node, MapError& error);
    bool readObject(const XmlFile& file, const pugi::xml_node& node, const std::string& layer, MapError& error);

    std::string path_;
    std::string folder_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Tileset> tilesets_;
    std::vector<TileLayer> layers_;
    std::size_t tileCount_ = 0;  // cells of the visible tile layers read so far
    std::vector<MapObject> objects_;
};
