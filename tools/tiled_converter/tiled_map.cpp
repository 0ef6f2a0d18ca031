/*
 * Reads a Tiled map, given as a file path or as XML text, into tilesets, tile layers and objects,
 * checking along the way that it can become a room. readMap checks the map's shape and tile size,
 * reads every tileset (inline or from its own file), sorts them and rejects overlaps, then walks
 * the layers depth-first. Each reader reports the first problem through MapError with a file and
 * line and returns false, so a half-read map is never used. The order matters: folder_ must be set
 * before tilesets are read, and all tilesets must be read and sorted before layers call tilesetOf.
 */
#include "tiled_map.hpp"

#include "layer_data.hpp"
#include "xml_file.hpp"

#include "world/cell_shape.hpp"
#include "world/room.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

// Linear search that returns the first property with this name, or nullptr. readObject rejects
// repeated names, so a loaded object has at most one match.
const MapProperty* MapObject::property(const std::string& propertyName) const
{
    for (const MapProperty& candidate : properties)
        if (candidate.name == propertyName)
            return &candidate;
    return nullptr;
}

namespace {

// Reads an integer attribute within [low, high]; a missing one gives `fallback`
// unless it is required.
bool intAttribute(const XmlFile& file, const pugi::xml_node& node, const char* name, int low, int high,
                  bool required, int fallback, int& value, MapError& error)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    // A missing attribute is an error only when required; otherwise `fallback` is stored and
    // reading goes on.
    if (!attribute) {
        if (required) {
            error.set(file.path(), file.lineOf(node),
                      "<" + std::string(node.name()) + "> lacks its attribute '" + name + "'");
            return false;
        }
        value = fallback;
        return true;
    }
    const char* text = attribute.value();
    char* end = nullptr;
    // strtol reports overflow only through errno, so it is cleared first; a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // Rejects empty text, trailing characters ("12px" stops at 'p'), overflow and anything outside
    // [low, high]. Leading spaces pass, since strtol skips them.
    if (*text == '\0' || *end != '\0' || errno != 0 || number < low || number > high) {
        error.set(file.path(), file.lineOf(node),
                  "<" + std::string(node.name()) + "> attribute " + name + "=\"" + std::string(text).substr(0, 20) +
                      "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    // The range check above keeps the number within int, so the cast cannot truncate.
    value = static_cast<int>(number);
    return true;
}

bool numberAttribute(const XmlFile& file, const pugi::xml_node& node, const char* name, double& value,
                     MapError& error)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    // Zeroed first, so a missing attribute reads as 0 and is not an error.
    value = 0;
    if (!attribute)
        return true;
    const char* text = attribute.value();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    // Rejects empty text, trailing characters, NaN or infinity (strtod overflow gives HUGE_VAL,
    // which isfinite catches) and anything beyond ±1e7.
    if (*text == '\0' || *end != '\0' || !std::isfinite(number) || std::fabs(number) > 1e7) {
        error.set(file.path(), file.lineOf(node),
                  "<" + std::string(node.name()) + "> attribute " + name + "=\"" + std::string(text).substr(0, 20) +
                      "\" is not a number");
        return false;
    }
    value = number;
    return true;
}

// Layers and groups shifted from the grid or drawn see-through cannot become a room picture.
bool checkPlainLayer(const XmlFile& file, const pugi::xml_node& node, MapError& error)
{
    const std::string name = node.attribute("name").as_string();
    double offsetX = 0, offsetY = 0, opacity = 1;
    if (!numberAttribute(file, node, "offsetx", offsetX, error) || !numberAttribute(file, node, "offsety", offsetY, error))
        return false;
    // Opacity is parsed only when present: numberAttribute reads a missing one as 0, which would
    // fail the `opacity != 1` test.
    if (node.attribute("opacity") && !numberAttribute(file, node, "opacity", opacity, error))
        return false;
    // Compared exactly, so even an offset of 0.5 is rejected.
    if (offsetX != 0 || offsetY != 0) {
        error.set(file.path(), file.lineOf(node), "layer '" + name + "' is offset from the grid: set its offset to 0, 0");
        return false;
    }
    if (opacity != 1) {
        error.set(file.path(), file.lineOf(node),
                  "layer '" + name + "' has opacity " + node.attribute("opacity").as_string() +
                      ": a room picture is opaque layers only (set it to 1)");
        return false;
    }
    return true;
}

// Gives the parent folder with a trailing slash, to be used as a prefix: "maps/a.tmx" gives
// "maps/", a bare "a.tmx" gives "".
std::string folderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string() : parent.string() + "/";
}

} // namespace

bool TiledMap::load(const std::string& path, MapError& error)
{
    XmlFile file;
    // Stored before loading, so path_ names the file even when loading fails.
    path_ = path;
    if (!file.load(path, error))
        return false;
    // Set before readMap, which joins external tileset sources to this folder.
    folder_ = folderOf(path);
    return readMap(file, error);
}

bool TiledMap::read(const std::string& text, const std::string& path, MapError& error)
{
    XmlFile file;
    path_ = path;
    // `path` does not have to exist here: it names the text in errors and anchors relative tileset
    // files.
    if (!file.parse(text, path, error))
        return false;
    folder_ = folderOf(path);
    return readMap(file, error);
}

const Tileset* TiledMap::tilesetOf(std::uint32_t gid) const
{
    // Keeps the last tileset whose firstGid is at most gid, which is the right one only because
    // checkTilesetOrder sorted tilesets_. With tilesets at 1 (100 tiles) and 101 (50 tiles), gid
    // 120 finds 101 and 19 < 50 returns it; gid 160 gives 59 ≥ 50 and nullptr; gid 0 finds none.
    const Tileset* found = nullptr;
    for (const Tileset& tileset : tilesets_)
        if (tileset.firstGid <= gid)
            found = &tileset;
    if (found && gid - found->firstGid < static_cast<std::uint32_t>(found->tileCount))
        return found;
    return nullptr;
}

bool TiledMap::readMap(const XmlFile& file, MapError& error)
{
    const pugi::xml_node map = file.root();
    if (std::string(map.name()) != "map") {
        error.set(file.path(), file.lineOf(map), "not a Tiled map: the file starts with <" + std::string(map.name()) +
                                                     "> instead of <map>");
        return false;
    }
    const std::string orientation = map.attribute("orientation").as_string();
    if (orientation != "orthogonal") {
        error.set(file.path(), file.lineOf(map),
                  "the map is '" + orientation + "': rooms are made from orthogonal maps only");
        return false;
    }
    // as_int gives 0 for a missing attribute, so a map without "infinite" counts as finite.
    if (map.attribute("infinite").as_int() != 0) {
        error.set(file.path(), file.lineOf(map), "the map is infinite: make it finite (Map > Map Properties)");
        return false;
    }
    int tileWidth = 0, tileHeight = 0;
    if (!intAttribute(file, map, "width", 1, largestSide, true, 0, width_, error) ||
        !intAttribute(file, map, "height", 1, largestSide, true, 0, height_, error) ||
        !intAttribute(file, map, "tilewidth", 1, 4096, true, 0, tileWidth, error) ||
        !intAttribute(file, map, "tileheight", 1, 4096, true, 0, tileHeight, error))
        return false;
    // One map tile must be exactly one room cell, so tile layers map cell for cell onto the room
    // grid.
    if (tileWidth != Room::pixelsPerCell || tileHeight != Room::pixelsPerCell) {
        const std::string cell = std::to_string(Room::pixelsPerCell);
        error.set(file.path(), file.lineOf(map),
                  "the map's tiles are " + std::to_string(tileWidth) + " x " + std::to_string(tileHeight) +
                      " pixels: a room cell is " + cell + " x " + cell);
        return false;
    }
    // Every tileset is read before any layer, since tile layers and tile objects check their gids
    // against tilesetOf.
    for (pugi::xml_node node = map.child("tileset"); node; node = node.next_sibling("tileset"))
        if (!readTilesetElement(file, node, error))
            return false;
    return checkTilesetOrder(file, error) && readLayers(file, map, true, error);
}

bool TiledMap::readTilesetElement(const XmlFile& file, const pugi::xml_node& node, MapError& error)
{
    Tileset tileset;
    int firstGid = 0;
    // firstgid is required and at least 1, because gid 0 means an empty cell.
    if (!intAttribute(file, node, "firstgid", 1, 0x0FFFFFFF, true, 0, firstGid, error))
        return false;
    tileset.firstGid = static_cast<std::uint32_t>(firstGid);
    const pugi::xml_attribute source = node.attribute("source");
    // An inline tileset is located in the map file; its picture path is then resolved from the
    // map's folder.
    if (!source) {
        tileset.file = file.path();
        tileset.line = file.lineOf(node);
        if (!readTileset(file, node, tileset, error))
            return false;
        tilesets_.push_back(tileset);
        return true;
    }
    // External tileset sources are relative to the map's folder.
    const std::string path = folder_ + source.value();
    if (!std::filesystem::is_regular_file(path)) {
        error.set(file.path(), file.lineOf(node), "the tileset file '" + path + "' does not exist");
        return false;
    }
    XmlFile external;
    if (!external.load(path, error))
        return false;
    const pugi::xml_node root = external.root();
    if (std::string(root.name()) != "tileset") {
        error.set(path, external.lineOf(root), "not a Tiled tileset: the file starts with <" + std::string(root.name()) +
                                                   "> instead of <tileset>");
        return false;
    }
    // Errors and the picture path now refer to the tileset's own file, not the map.
    tileset.file = path;
    tileset.line = external.lineOf(root);
    if (!readTileset(external, root, tileset, error))
        return false;
    tilesets_.push_back(tileset);
    return true;
}

bool TiledMap::readTileset(const XmlFile& file, const pugi::xml_node& node, Tileset& tileset, MapError& error)
{
    const std::string name = node.attribute("name").as_string();
    const int line = file.lineOf(node);
    // Columns may be 0 here so that an image-collection tileset gets the clearer message below
    // instead of a range error.
    if (!intAttribute(file, node, "tilewidth", 1, 1024, true, 0, tileset.tileWidth, error) ||
        !intAttribute(file, node, "tileheight", 1, 1024, true, 0, tileset.tileHeight, error) ||
        !intAttribute(file, node, "tilecount", 1, 65536, true, 0, tileset.tileCount, error) ||
        !intAttribute(file, node, "columns", 0, 4096, true, 0, tileset.columns, error) ||
        !intAttribute(file, node, "margin", 0, 1024, false, 0, tileset.margin, error) ||
        !intAttribute(file, node, "spacing", 0, 1024, false, 0, tileset.spacing, error))
        return false;
    const pugi::xml_node image = node.child("image");
    if (tileset.columns == 0 || !image) {
        error.set(file.path(), line,
                  "tileset '" + name + "' is a collection of images: rooms are painted from tilesets cut from one picture");
        return false;
    }
    const pugi::xml_node offset = node.child("tileoffset");
    // Any non-zero tile offset is rejected; a missing attribute reads as 0.
    if (offset && (offset.attribute("x").as_int() != 0 || offset.attribute("y").as_int() != 0)) {
        error.set(file.path(), file.lineOf(offset), "tileset '" + name + "' draws its tiles offset: set the offset to 0, 0");
        return false;
    }
    const std::string source = image.attribute("source").as_string();
    if (source.empty()) {
        error.set(file.path(), file.lineOf(image), "the picture of tileset '" + name + "' names no file");
        return false;
    }
    // Resolved from the folder of the file that holds the tileset, which for an external tileset
    // may differ from the map's.
    tileset.imagePath = folderOf(file.path()) + source;
    tileset.imageLine = file.lineOf(image);
    for (pugi::xml_node tile = node.child("tile"); tile; tile = tile.next_sibling("tile")) {
        int id = 0;
        // The id range keeps every shape keyed to a tile that exists in the tileset.
        if (!intAttribute(file, tile, "id", 0, tileset.tileCount - 1, true, 0, id, error))
            return false;
        if (tile.child("image")) {
            error.set(file.path(), file.lineOf(tile), "tile " + std::to_string(id) + " of tileset '" + name +
                                                          "' has a picture of its own: rooms are painted from one picture");
            return false;
        }
        for (pugi::xml_node property = tile.child("properties").child("property"); property;
             property = property.next_sibling("property")) {
            // Only "shape" properties are taken from tiles; all others are skipped.
            if (std::string(property.attribute("name").as_string()) != "shape")
                continue;
            int shape = 0;
            if (!intAttribute(file, property, "value", CellShapes::lowest, CellShapes::highest, true, 0, shape, error))
                return false;
            // If a tile gives "shape" twice, the later value wins.
            tileset.shapes[id] = shape;
        }
    }
    return true;
}

bool TiledMap::checkTilesetOrder(const XmlFile& file, MapError& error)
{
    // Stable, so tilesets with the same firstGid keep document order; the overlap test below then
    // catches them, as tileCount is at least 1.
    std::stable_sort(tilesets_.begin(), tilesets_.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    for (std::size_t i = 1; i < tilesets_.size(); ++i) {
        const Tileset& before = tilesets_[i - 1];
        // A tileset covers firstGid to firstGid + tileCount − 1, summed in 64 bits. A tileset at 1
        // with 100 tiles ends at 100, so a next one at 100 overlaps (101 > 100) and one at 101
        // does not.
        if (static_cast<std::uint64_t>(before.firstGid) + static_cast<std::uint64_t>(before.tileCount) >
            tilesets_[i].firstGid) {
            error.set(file.path(), tilesets_[i].file == file.path() ? tilesets_[i].line : 0,
                      "the tile numbers of two tilesets overlap (first gid " + std::to_string(tilesets_[i].firstGid) +
                          ")");
            return false;
        }
    }
    return true;
}

bool TiledMap::readLayers(const XmlFile& file, const pugi::xml_node& parent, bool visible, MapError& error)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        const std::string kind = node.name();
        // "visible" defaults to 1, and a hidden group hides everything in it through `visible`.
        const bool shown = visible && node.attribute("visible").as_int(1) != 0;
        if (kind == "layer") {
            // Hidden tile layers are skipped entirely: not checked, not decoded and not counted
            // against the cell budget.
            if (shown && (!checkPlainLayer(file, node, error) || !readTileLayer(file, node, error)))
                return false;
        } else if (kind == "objectgroup") {
            // Objects act whether their layer is shown in the editor or not.
            if (!checkPlainLayer(file, node, error) || !readObjectGroup(file, node, error))
                return false;
        } else if (kind == "group") {
            // Groups are checked for offset and opacity even when hidden, since their object
            // layers are still read.
            if (!checkPlainLayer(file, node, error) || !readLayers(file, node, shown, error))
                return false;
        } else if (kind == "imagelayer" && shown) {
            error.set(file.path(), file.lineOf(node), "image layer '" + std::string(node.attribute("name").as_string()) +
                                                          "' is not supported: paint the room with tiles");
            return false;
        }
    }
    return true;
}

bool TiledMap::readTileLayer(const XmlFile& file, const pugi::xml_node& node, MapError& error)
{
    TileLayer layer;
    layer.name = node.attribute("name").as_string();
    layer.line = file.lineOf(node);
    int width = 0, height = 0;
    if (!intAttribute(file, node, "width", 1, largestSide, true, 0, width, error) ||
        !intAttribute(file, node, "height", 1, largestSide, true, 0, height, error))
        return false;
    // Every tile layer must match the map's size, so all layers share one cell indexing.
    if (width != width_ || height != height_) {
        error.set(file.path(), layer.line, "layer '" + layer.name + "' is " + std::to_string(width) + " x " +
                                               std::to_string(height) + " cells, the map " + std::to_string(width_) +
                                               " x " + std::to_string(height_));
        return false;
    }
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // tileCount_ adds up the cells of all shown tile layers read so far; cells is never 0, as both
    // sides are at least 1, so the division in the message is defined.
    if (tileCount_ + cells > largestTileCount) {
        error.set(file.path(), layer.line,
                  "layer '" + layer.name + "' takes the map's tile layers past " + std::to_string(largestTileCount) +
                      " cells in all (" + std::to_string(largestTileCount / cells) + " layers of " +
                      std::to_string(width_) + " x " + std::to_string(height_) +
                      "): merge layers or hide the ones the room does not need");
        return false;
    }
    // Counted before decoding; if decoding fails, the whole load fails anyway.
    tileCount_ += cells;
    const pugi::xml_node data = node.child("data");
    if (!data) {
        error.set(file.path(), layer.line, "layer '" + layer.name + "' has no <data>");
        return false;
    }
    std::string problem;
    std::size_t problemCell = 0;
    // A cell's line: where the data starts, plus the line breaks of CSV data before the cell.
    const int dataLine = file.lineOf(data);
    // Lines are counted only when an error needs one.
    auto lineOfCell = [&](std::size_t cell) { return dataLine + LayerData::linesBefore(data, cell); };
    // On success, layer.gids holds `cells` entries in row order; a problemCell of npos means the
    // problem is not tied to one cell, so the data's own line is reported.
    if (!LayerData::decode(data, cells, width_, layer.gids, problem, problemCell)) {
        error.set(file.path(), problemCell != std::string::npos ? lineOfCell(problemCell) : dataLine,
                  "layer '" + layer.name + "': " + problem);
        return false;
    }
    for (std::size_t i = 0; i < layer.gids.size(); ++i) {
        const std::uint32_t gid = layer.gids[i];
        // Tiled keeps flip and rotation flags in the high bits of a gid; any set bit rejects the
        // cell.
        if (gid & flipBits) {
            error.set(file.path(), lineOfCell(i),
                      "layer '" + layer.name + "', " + cellName(i, width_) +
                          ": the tile is flipped or rotated, which rooms do not support: paint it unflipped");
            return false;
        }
        // Gid 0 is an empty cell; any other gid must fall inside one tileset's range.
        if (gid != 0 && !tilesetOf(gid)) {
            error.set(file.path(), lineOfCell(i), "layer '" + layer.name + "', " + cellName(i, width_) + ": tile " +
                                                          std::to_string(gid) + " belongs to no tileset of the map");
            return false;
        }
    }
    // layers_ holds only shown tile layers, in depth-first document order, which is the order they
    // are painted in.
    layers_.push_back(std::move(layer));
    return true;
}

bool TiledMap::readObjectGroup(const XmlFile& file, const pugi::xml_node& node, MapError& error)
{
    const std::string layer = node.attribute("name").as_string();
    // Objects keep document order and the name of their layer, which later decide the order of
    // their records.
    for (pugi::xml_node object = node.child("object"); object; object = object.next_sibling("object"))
        if (!readObject(file, object, layer, error))
            return false;
    return true;
}

bool TiledMap::readObject(const XmlFile& file, const pugi::xml_node& node, const std::string& layer, MapError& error)
{
    MapObject object;
    object.layer = layer;
    object.line = file.lineOf(node);
    object.name = node.attribute("name").as_string();
    if (!intAttribute(file, node, "id", 0, 0x7FFFFFFF, true, 0, object.id, error))
        return false;
    const std::string where = "object " + std::to_string(object.id) + " in layer '" + layer + "'";
    // The "class" attribute wins over "type"; either names the object's kind.
    object.kind = node.attribute("class") ? node.attribute("class").as_string() : node.attribute("type").as_string();
    if (node.attribute("template")) {
        error.set(file.path(), object.line, where + " comes from a template: detach it (or export with --detach-templates)");
        return false;
    }
    double rotation = 0;
    // Missing position or size attributes read as 0, so a point object has width and height 0.
    if (!numberAttribute(file, node, "x", object.x, error) || !numberAttribute(file, node, "y", object.y, error) ||
        !numberAttribute(file, node, "width", object.width, error) ||
        !numberAttribute(file, node, "height", object.height, error) ||
        !numberAttribute(file, node, "rotation", rotation, error))
        return false;
    if (rotation != 0) {
        error.set(file.path(), object.line, where + " is rotated: rooms take upright objects only");
        return false;
    }
    if (const pugi::xml_attribute gid = node.attribute("gid")) {
        // as_ullong keeps values above 32 bits visible, so they can be rejected instead of
        // wrapping.
        const unsigned long long value = gid.as_ullong();
        // A gid of 0 or one beyond 32 bits is rejected before it is narrowed.
        if (value == 0 || value > 0xFFFFFFFFull) {
            error.set(file.path(), object.line, where + ": gid '" + std::string(gid.value()).substr(0, 20) +
                                                    "' is no tile number");
            return false;
        }
        object.gid = static_cast<std::uint32_t>(value);
        if (object.gid & flipBits) {
            error.set(file.path(), object.line, where + ": the tile is flipped, which rooms do not support");
            return false;
        }
        if (!tilesetOf(object.gid)) {
            error.set(file.path(), object.line,
                      where + ": tile " + std::to_string(object.gid) + " belongs to no tileset of the map");
            return false;
        }
    }
    // Only rectangles, points and tile objects are accepted; the first of these child elements
    // found ends the read.
    for (const char* shape : {"ellipse", "polygon", "polyline", "text"})
        if (node.child(shape)) {
            error.set(file.path(), object.line, where + " is a " + shape +
                                                    ": actions are rectangles, points or tile objects");
            return false;
        }
    object.point = static_cast<bool>(node.child("point"));
    for (pugi::xml_node property = node.child("properties").child("property"); property;
         property = property.next_sibling("property")) {
        MapProperty entry;
        entry.name = property.attribute("name").as_string();
        // A property without a type counts as a string.
        entry.type = property.attribute("type").as_string("string");
        // Falls back to the element's text when there is no value attribute.
        entry.value = property.attribute("value") ? property.attribute("value").as_string() : property.text().get();
        entry.line = file.lineOf(property);
        if (entry.type == "class") {
            error.set(file.path(), entry.line, where + ": property '" + entry.name +
                                                   "' is a class: write the record's lines as plain properties");
            return false;
        }
        // Checked against the properties already stored, so a repeated name fails on its second
        // occurrence.
        if (object.property(entry.name)) {
            error.set(file.path(), entry.line, where + ": property '" + entry.name + "' is given twice");
            return false;
        }
        object.properties.push_back(std::move(entry));
    }
    // objects_ collects the objects of every object layer in document order.
    objects_.push_back(std::move(object));
    return true;
}
