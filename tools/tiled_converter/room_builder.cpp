/*
 * Turns a loaded map into the room's data in three calls that must run in order. build decides
 * each cell's shape from the tile layers and the objects on it, gives every distinct combination
 * of shape and object records a code, and writes the whole room text into format_. paint composes
 * the visible tile layers into one picture and makes the picture files that ObjectRecords
 * collected during build, caching each tileset's image and which of its tiles are fully opaque.
 * write saves the text and the pictures into the room folder.
 */
#include "room_builder.hpp"

#include "tiled_map.hpp"

#include "base/pixel_opacity.hpp"
#include "world/room.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

constexpr int cellPixels = Room::pixelsPerCell;

// A cell's code is identified by its shape followed by the indexes of its objects, so shape 3 with
// objects 4 and 7 gives "3 4 7". Cells with equal keys share one code; object indexes are always
// listed in map order, so equal sets give equal keys.
std::string cellKey(int shape, const std::vector<std::size_t>& objects)
{
    std::string key = std::to_string(shape);
    for (std::size_t object : objects)
        key += ' ' + std::to_string(object);
    return key;
}

// Source over destination, as Tiled draws one layer over another: RGBA pixels.
inline void over(const sf::Uint8* source, sf::Uint8* below)
{
    const int a = source[3];
    if (a == 255 || below[3] == 0) {
        std::memcpy(below, source, 4);
        return;
    }
    if (a == 0)
        return;
    const int rest = below[3] * (255 - a) / 255;
    const int alpha = a + rest;
    for (int channel = 0; channel < 3; ++channel)
        below[channel] = static_cast<sf::Uint8>((source[channel] * a + below[channel] * rest) / alpha);
    below[3] = static_cast<sf::Uint8>(alpha);
}

} // namespace

// Cells an object acts on, as row-major indexes. Tile objects and points take one cell, while
// rectangles may take many. An object reaching outside the map fails rather than being clipped.
bool RoomBuilder::objectCells(const MapObject& object, std::vector<std::size_t>& cells, MapError& error) const
{
    const std::string who = "object " + std::to_string(object.id) + (object.name.empty() ? "" : " '" + object.name + "'") +
                            " in layer '" + object.layer + "'";
    const int width = map_.width();
    const int height = map_.height();
    long firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    if (object.gid != 0) {
        // A tile object stands with its bottom-left corner on its point.
        if (std::fmod(object.x, cellPixels) != 0 || std::fmod(object.y, cellPixels) != 0) {
            error.set(map_.path(), object.line, who + " stands off the grid at (" + std::to_string(object.x) + ", " +
                                                    std::to_string(object.y) + "): snap it to the grid (View > Snapping)");
            return false;
        }
        // y marks the cell's bottom edge, hence the -1: a y of three cells' height gives row 2.
        firstColumn = lastColumn = std::lround(object.x / cellPixels);
        firstRow = lastRow = std::lround(object.y / cellPixels) - 1;
    } else if (object.point || object.width <= 0 || object.height <= 0) {
        // A point, or a rectangle of no area, takes the cell containing it. floor keeps negative
        // coordinates negative, so the bounds test below catches them.
        firstColumn = lastColumn = static_cast<long>(std::floor(object.x / cellPixels));
        firstRow = lastRow = static_cast<long>(std::floor(object.y / cellPixels));
    } else {
        // A rectangle covers every cell whose centre lies in it.
        firstColumn = static_cast<long>(std::ceil(object.x / cellPixels - 0.5));
        // The centre of column c lies at c + 0.5 cells, so in cell units first = ceil(x - 0.5) and
        // last = ceil(x + width - 0.5) - 1. A rectangle from 0.4 to 2.6 cells takes columns 0 to
        // 2, and one from 0.6 to 1.4 takes none. A centre on the left edge counts; one on the
        // right edge does not.
        lastColumn = static_cast<long>(std::ceil((object.x + object.width) / cellPixels - 0.5)) - 1;
        firstRow = static_cast<long>(std::ceil(object.y / cellPixels - 0.5));
        lastRow = static_cast<long>(std::ceil((object.y + object.height) / cellPixels - 0.5)) - 1;
        if (lastColumn < firstColumn || lastRow < firstRow) {
            error.set(map_.path(), object.line, who + " covers the centre of no cell: make it cover the cells it acts on");
            return false;
        }
    }
    if (firstColumn < 0 || firstRow < 0 || lastColumn >= width || lastRow >= height) {
        error.set(map_.path(), object.line, who + " lies outside the map's " + std::to_string(width) + " x " +
                                                std::to_string(height) + " cells");
        return false;
    }
    for (long row = firstRow; row <= lastRow; ++row)
        for (long column = firstColumn; column <= lastColumn; ++column)
            cells.push_back(static_cast<std::size_t>(row * width + column));
    return true;
}

// findOutcomes must run first, because isOutcome and the children of branch records rely on it.
// Shapes come from tiles first, then objects override them. Records are made for all objects, but
// only objects that serve as no outcome are placed on cells.
bool RoomBuilder::build(MapError& error)
{
    if (!records_.findOutcomes(error))
        return false;
    const std::size_t cells = static_cast<std::size_t>(map_.width()) * static_cast<std::size_t>(map_.height());
    std::vector<int> shapes(cells, -1);
    std::vector<bool> painted(cells, false);
    for (const TileLayer& layer : map_.layers())
        for (std::size_t i = 0; i < cells; ++i) {
            const std::uint32_t gid = layer.gids[i];
            if (gid == 0)
                continue;
            painted[i] = true;
            const Tileset* tileset = map_.tilesetOf(gid);
            const auto shape = tileset->shapes.find(static_cast<int>(gid - tileset->firstGid));
            if (shape != tileset->shapes.end())
                shapes[i] = shape->second;
        }
    // Cells whose tiles set no shape become 0 where any layer has a tile and 1 where none does.
    for (std::size_t i = 0; i < cells; ++i)
        if (shapes[i] < 0)
            shapes[i] = painted[i] ? 0 : 1;

    // Every placed object's record once; cells refer to them by index.
    const std::vector<MapObject>& objects = map_.objects();
    std::vector<std::string> objectTexts(objects.size());
    std::vector<int> objectCounts(objects.size(), 0);
    std::vector<std::vector<std::size_t>> cellObjects(cells);
    for (std::size_t o = 0; o < objects.size(); ++o) {
        const MapObject& object = objects[o];
        // An outcome is checked on its own too (a loop of outcomes may hang on no placed branch),
        // but its record goes only into its branch's.
        const int counted = records_.recordCount();
        if (!records_.appendRecord(object, objectTexts[o], error))
            return false;
        // Outcomes are still checked here, but their text is dropped and recordCount is rolled
        // back, so each record is counted once, inside the branch that holds it. Their size stays
        // in the 4 MB total.
        if (records_.isOutcome(object)) {
            objectTexts[o].clear();
            records_.recount(counted);
            continue;
        }
        std::vector<std::size_t> covered;
        int shape = -1;
        if (!records_.shapeOf(object, shape, error) || !objectCells(object, covered, error))
            return false;
        // An object that wrote no text (class "shape") only sets the shape of its cells and joins
        // no cell's list. On shared cells, later objects' shapes override earlier ones.
        objectCounts[o] = objectTexts[o].empty() ? 0 : 1;
        for (std::size_t cell : covered) {
            if (shape >= 0)
                shapes[cell] = shape;
            if (objectCounts[o] > 0)
                cellObjects[cell].push_back(o);
        }
    }

    std::map<std::string, int> codes;
    cellCodes_.assign(cells, 0);
    codeTexts_.clear();
    // Codes are numbered in order of first appearance, scanning row by row, so cell 0 always gets
    // code 0. Each new code's text is "<shape> <record count>\n" followed by the records of its
    // objects; an identical key reuses the existing code.
    for (std::size_t i = 0; i < cells; ++i) {
        const std::string key = cellKey(shapes[i], cellObjects[i]);
        const auto found = codes.find(key);
        if (found != codes.end()) {
            cellCodes_[i] = found->second;
            continue;
        }
        const int code = static_cast<int>(codeTexts_.size());
        codes.emplace(key, code);
        cellCodes_[i] = code;
        std::string text = std::to_string(shapes[i]) + ' ' + std::to_string(cellObjects[i].size()) + '\n';
        for (std::size_t object : cellObjects[i])
            text += objectTexts[object];
        codeTexts_.push_back(text);
    }

    // This is the width of the largest code: 120 codes make 119 the largest, which has 3 digits.
    // Each code is right-aligned in that width, with one more space before every column but the
    // first, so code 7 in column 1 becomes "   7". The file holds "<height> <width>", the grid,
    // then each code's number followed by its text.
    const int digits = static_cast<int>(std::to_string(codeTexts_.size() - 1).size());
    format_ = std::to_string(map_.height()) + ' ' + std::to_string(map_.width()) + '\n';
    for (int row = 0; row < map_.height(); ++row) {
        for (int column = 0; column < map_.width(); ++column) {
            std::string code = std::to_string(cellCodes_[static_cast<std::size_t>(row * map_.width() + column)]);
            format_ += std::string(static_cast<std::size_t>(digits) - code.size() + (column > 0 ? 1 : 0), ' ') + code;
        }
        format_ += '\n';
    }
    for (std::size_t code = 0; code < codeTexts_.size(); ++code)
        format_ += std::to_string(code) + ' ' + codeTexts_[code];
    return true;
}

// Loads each tileset's picture and checks that it can hold tileCount tiles laid in rows of
// `columns`. Each tile's opacity starts as unknown (-1).
bool RoomBuilder::loadTilesetPictures(MapError& error)
{
    for (const Tileset& tileset : map_.tilesets()) {
        sf::Image image;
        if (!std::filesystem::is_regular_file(tileset.imagePath) || !image.loadFromFile(tileset.imagePath)) {
            error.set(tileset.file, tileset.imageLine, "cannot load the tileset picture '" + tileset.imagePath + "'");
            return false;
        }
        // The needed size is both margins, the tiles and the spacing between them; the far margin
        // may be missing, hence need - margin. For example, margin 1, 4 columns of 16 pixels and
        // spacing 2 need 2 + 64 + 6 = 72, and 71 pixels pass.
        const int rows = (tileset.tileCount + tileset.columns - 1) / tileset.columns;
        const long needWidth = 2L * tileset.margin + static_cast<long>(tileset.columns) * tileset.tileWidth +
                               static_cast<long>(tileset.columns - 1) * tileset.spacing;
        const long needHeight = 2L * tileset.margin + static_cast<long>(rows) * tileset.tileHeight +
                                static_cast<long>(rows - 1) * tileset.spacing;
        if (static_cast<long>(image.getSize().x) < needWidth - tileset.margin ||
            static_cast<long>(image.getSize().y) < needHeight - tileset.margin) {
            error.set(tileset.file, tileset.imageLine,
                      "the tileset picture '" + tileset.imagePath + "' is " + std::to_string(image.getSize().x) + " x " +
                          std::to_string(image.getSize().y) + " pixels, too small for its " +
                          std::to_string(tileset.tileCount) + " tiles");
            return false;
        }
        // Keyed by the tileset's address. drawTile looks the picture up with at() using
        // tilesetOf's pointer, so both pointers must refer to the same tilesets() list.
        TilesetPicture& picture = tilesetImages_[&tileset];
        picture.image = image;
        picture.opaque.assign(static_cast<std::size_t>(tileset.tileCount), -1);
    }
    return true;
}

// Caches one value per tile: -1 unknown, 1 every pixel opaque, 0 some are not. The scan stops at
// the first row with a see-through pixel. The caller makes sure the whole tile lies on the
// picture.
bool RoomBuilder::tileOpaque(const Tileset& tileset, TilesetPicture& picture, int id, int sourceX, int sourceY) const
{
    signed char& known = picture.opaque[static_cast<std::size_t>(id)];
    if (known < 0) {
        known = 1;
        const sf::Uint8* pixels = picture.image.getPixelsPtr();
        const std::size_t stride = static_cast<std::size_t>(picture.image.getSize().x) * 4;
        for (int py = 0; py < tileset.tileHeight && known; ++py)
            if (!PixelOpacity::allOpaque(pixels + static_cast<std::size_t>(sourceY + py) * stride +
                                             static_cast<std::size_t>(sourceX) * 4,
                                         static_cast<std::size_t>(tileset.tileWidth)))
                known = 0;
    }
    return known != 0;
}

void RoomBuilder::drawTile(Canvas& target, std::uint32_t gid, int x, int bottom)
{
    const Tileset* tileset = map_.tilesetOf(gid);
    TilesetPicture& picture = tilesetImages_.at(tileset);
    const sf::Image& source = picture.image;
    const int id = static_cast<int>(gid - tileset->firstGid);
    // Tiles are laid out left to right, `columns` per row, so id 9 with 4 columns is column 1, row
    // 2. Each step covers a tile plus the spacing, counted after the margin.
    const int sourceX = tileset->margin + (id % tileset->columns) * (tileset->tileWidth + tileset->spacing);
    const int sourceY = tileset->margin + (id / tileset->columns) * (tileset->tileHeight + tileset->spacing);
    // The tile stands on `bottom`, so a tile taller than a cell reaches up into the rows above.
    const int top = bottom - tileset->tileHeight;
    // Only the part of the tile that lies on the canvas and on the tileset's picture is drawn.
    const int targetWidth = static_cast<int>(target.width), targetHeight = static_cast<int>(target.height);
    const int sourceWidth = static_cast<int>(source.getSize().x), sourceHeight = static_cast<int>(source.getSize().y);
    // Clips to all three ranges: a tile drawn at x = -3 starts from its fourth column (firstX =
    // 3). A picture missing its far margin clips the same way, and nothing is drawn when the
    // ranges do not meet.
    const int firstX = std::max({0, -x, -sourceX});
    const int endX = std::min({tileset->tileWidth, targetWidth - x, sourceWidth - sourceX});
    const int firstY = std::max({0, -top, -sourceY});
    const int endY = std::min({tileset->tileHeight, targetHeight - top, sourceHeight - sourceY});
    if (firstX >= endX || firstY >= endY)
        return;
    const std::size_t targetStride = static_cast<std::size_t>(target.width) * 4;
    const std::size_t sourceStride = static_cast<std::size_t>(sourceWidth) * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(endX - firstX) * 4;
    auto sourceRow = [&](int py) {
        return source.getPixelsPtr() + static_cast<std::size_t>(sourceY + py) * sourceStride +
               static_cast<std::size_t>(sourceX + firstX) * 4;
    };
    auto targetRow = [&](int py) {
        return target.pixels.data() + static_cast<std::size_t>(top + py) * targetStride +
               static_cast<std::size_t>(x + firstX) * 4;
    };
    // A tile without see-through pixels hides what is below it: its rows are copied.
    if (sourceX + tileset->tileWidth <= sourceWidth && sourceY + tileset->tileHeight <= sourceHeight &&
        tileOpaque(*tileset, picture, id, sourceX, sourceY)) {
        // Only the clipped rows and columns are copied. The whole-tile bounds test above keeps
        // tileOpaque's scan within the picture.
        for (int py = firstY; py < endY; ++py)
            std::memcpy(targetRow(py), sourceRow(py), rowBytes);
        return;
    }
    // Otherwise each pixel is blended over what earlier layers left.
    for (int py = firstY; py < endY; ++py) {
        const sf::Uint8* s = sourceRow(py);
        sf::Uint8* d = targetRow(py);
        for (int px = firstX; px < endX; ++px, s += 4, d += 4)
            over(s, d);
    }
}

// Needs build to have run, since it makes the files that records_.pictures() holds. The canvas
// starts fully transparent, and layers are drawn in map order, so later layers cover earlier ones.
bool RoomBuilder::paint(MapError& error)
{
    if (!loadTilesetPictures(error))
        return false;
    const int width = map_.width();
    Canvas room;
    room.width = static_cast<unsigned>(width * cellPixels);
    room.height = static_cast<unsigned>(map_.height() * cellPixels);
    room.pixels.assign(static_cast<std::size_t>(room.width) * room.height * 4, 0);
    // Cell i is drawn at column i % width, with its bottom on the lower edge of row i / width.
    // Cell 5 of a 4-wide map stands on row 1's bottom, at y = 2 cells of pixels.
    for (const TileLayer& layer : map_.layers())
        for (std::size_t i = 0; i < layer.gids.size(); ++i)
            if (layer.gids[i] != 0)
                drawTile(room, layer.gids[i], static_cast<int>(i % static_cast<std::size_t>(width)) * cellPixels,
                         static_cast<int>(i / static_cast<std::size_t>(width) + 1) * cellPixels);
    roomImage_.create(room.width, room.height, room.pixels.data());
    for (const ObjectRecords::PictureFile& picture : records_.pictures()) {
        // A file already made is skipped; pictureLines let duplicate names through only when they
        // share the same source.
        if (pictureImages_.count(picture.file))
            continue;
        sf::Image image;
        if (picture.gid != 0) {
            const Tileset* tileset = map_.tilesetOf(picture.gid);
            // A tile picture is the tile alone on a transparent canvas of its own size, drawn with
            // the same clipping and blending as the room.
            Canvas tile;
            tile.width = static_cast<unsigned>(tileset->tileWidth);
            tile.height = static_cast<unsigned>(tileset->tileHeight);
            tile.pixels.assign(static_cast<std::size_t>(tile.width) * tile.height * 4, 0);
            drawTile(tile, picture.gid, 0, tileset->tileHeight);
            image.create(tile.width, tile.height, tile.pixels.data());
        } else if (!std::filesystem::is_regular_file(picture.imagePath) || !image.loadFromFile(picture.imagePath)) {
            const MapProperty* property = picture.object->property("image");
            // Points at the line of the "image" property when there is one, and otherwise at the
            // object.
            error.set(map_.path(), property ? property->line : picture.object->line,
                      "object " + std::to_string(picture.object->id) + ": cannot load the picture '" +
                          picture.imagePath + "'");
            return false;
        }
        pictureImages_[picture.file] = image;
    }
    return true;
}

// Makes the folder and its parents, then writes format.txt, image.png and each picture, stopping
// at the first failure. Files already written stay in place.
bool RoomBuilder::write(const std::string& folder, MapError& error) const
{
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error.set(folder, 0, "cannot make the room folder: " + failed.message());
        return false;
    }
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Binary mode keeps the '\n' line ends exactly as built, on every platform.
    std::ofstream format(base + "format.txt", std::ios::binary);
    format << format_;
    // Closing before the test also catches failures that happen while flushing.
    format.close();
    if (!format) {
        error.set(base + "format.txt", 0, "cannot write the room file");
        return false;
    }
    if (!roomImage_.saveToFile(base + "image.png")) {
        error.set(base + "image.png", 0, "cannot write the room picture");
        return false;
    }
    for (const auto& picture : pictureImages_)
        if (!picture.second.saveToFile(base + picture.first)) {
            error.set(base + picture.first, 0, "cannot write the picture");
            return false;
        }
    return true;
}
