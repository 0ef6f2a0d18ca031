#include "world/room.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "base/integer_scan.hpp"
#include "script/action.hpp"
#include "script/action_reader.hpp"
#include "world/cell_shape.hpp"
#include "world/room_ids.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace {
// Half the view in cells: the view is 800 x 600 design units, 64 units a cell.
constexpr float halfViewWidth = 6.25f;
constexpr float halfViewHeight = 4.6875f;
constexpr float viewWidth = 12.5f;
constexpr float viewHeight = 9.375f;

// A grid larger than this, or a code above the highest code allowed, would ask
// for memory no room needs: such a file is refused rather than believed.
constexpr std::int64_t maxCellCount = 4096 * 4096;
constexpr int maxCellCode = 65535;

std::string text(long long value)
{
    return std::to_string(value);
}

// The cell index of a coordinate: its integer part (towards zero); a value
// too large to be a cell, or not a number, gives -1, a cell outside every grid.
int integerPart(float value)
{
    if (!(value > -1.0e8f && value < 1.0e8f))
        return -1;
    return static_cast<int>(value);
}

bool crossesMiddle(float oldFraction, float newFraction)
{
    return (newFraction > 0.5f && oldFraction < 0.5f) || (newFraction < 0.5f && oldFraction > 0.5f);
}

// One origin coordinate of the view. A room smaller than the view along this
// axis stands still, centred in it, wherever the player walks; a larger one
// follows the focus and stops at its edges.
float viewOrigin(float focus, int roomSize, float halfView, float view)
{
    if (static_cast<float>(roomSize) < view)
        return (static_cast<float>(roomSize) - view) / 2.f;
    if (focus <= halfView)
        return 0.f;
    if (focus >= static_cast<float>(roomSize) - halfView)
        return static_cast<float>(roomSize) - view;
    return focus - halfView;
}
}

Room::Room(const std::string& roomId) : folder("files/rooms/" + roomId + "/"), id(roomId)
{
    // An id that is no folder name of the rooms folder would read from outside it: nothing is read.
    if (!RoomIds::isRoomId(roomId)) {
        DataErrors::report(folder, 0, "\"" + roomId + "\" is not a room id (" + RoomIds::rule +
                                          "); the room is one solid cell");
        becomeSolid();
        return;
    }
    const std::string formatPath = folder + "format.txt";
    std::istringstream format;
    if (AssetFiles::open(format, formatPath, AssetFiles::maxRoomBytes)) {
        readFormat(format, AssetFiles::resolve(formatPath));
    } else {
        DataErrors::report(formatPath, 0, "cannot be read; the room is one solid cell");
        becomeSolid();
    }
    loadPicture();
}

Room::Room(const std::string& roomId, std::istream& format, const std::string& origin)
    : folder("files/rooms/" + roomId + "/"), id(roomId)
{
    readFormat(format, origin);
}

Room::~Room()
{
    // Cells and actions go before the picture, as the room was built the other way round.
    cells.clear();
    cellTypes.clear();
}

void Room::becomeSolid()
{
    width = 1;
    height = 1;
    cells.assign(1, 0);
    cellTypes.clear();
    cellTypes.resize(1);
    cellTypes[0].shape = CellShapes::number(CellShape::Solid);
}

bool Room::everyPixelOpaque(const sf::Image& picture)
{
    // Without an early exit, so that the loop stays a plain sweep over the bytes.
    const sf::Uint8* pixels = picture.getPixelsPtr();
    const std::size_t count = static_cast<std::size_t>(picture.getSize().x) * picture.getSize().y;
    sf::Uint8 lowestAlpha = 255;
    for (std::size_t i = 0; i < count; ++i)
        lowestAlpha &= pixels[i * 4 + 3];
    return count > 0 && lowestAlpha == 255;
}

void Room::loadPicture()
{
    // Read through an image first, to know whether it fits a texture and
    // whether it has a see-through pixel. It is read through the checked
    // layer: a folder, a pipe or a giant in its place is reported and the room
    // is drawn without it.
    const std::string path = AssetFiles::resolve(folder + "image.png");
    sf::Texture& texture = picture.make();
    sf::Image image;
    if (AssetFiles::loadImage(image, path)) {
        const sf::Vector2u size = image.getSize();
        const unsigned largest = sf::Texture::getMaximumSize();
        if (size.x > largest || size.y > largest) {
            DataErrors::report(path, 0, "the room picture is " + text(size.x) + " x " + text(size.y) +
                                            " pixels, larger than the " + text(largest) + " x " + text(largest) +
                                            " this graphics card can show; the room is drawn without it");
        } else if (texture.loadFromImage(image)) {
            pictureOpaque = everyPixelOpaque(image);
        }
    }
    pictureSprite.setTexture(texture);
    pictureSprite.setScale(pictureScale, pictureScale);
    pictureSprite.setPosition(0.f, 0.f);
}

namespace {
// The blanks that formatted input skips in the classic locale, as a table: the
// grid reader asks for every byte of the grid.
struct Blanks {
    bool table[256] = {};
    constexpr Blanks()
    {
        for (const unsigned char c : {' ', '\n', '\t', '\r', '\v', '\f'})
            table[c] = true;
    }
};
constexpr Blanks blanks;

bool isFormatSpace(char c)
{
    return blanks.table[static_cast<unsigned char>(c)];
}

// The whole format text, taken from its stream in large blocks and then read
// from memory: the grid straight through pointers, everything else (and the
// line numbers of reports) through an ordinary stream over it.
class FormatText final : public std::streambuf {
public:
    explicit FormatText(std::istream& source)
    {
        if (source.good()) {
            takeAll(*source.rdbuf());
            source.setstate(std::ios::eofbit);
        }
        setg(content.data(), content.data(), content.data() + content.size());
    }

    const char* position() const { return gptr(); }
    const char* end() const { return egptr(); }
    void moveTo(const char* at) { setg(eback(), eback() + (at - eback()), egptr()); }

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override
    {
        const off_type base = from == std::ios::beg ? 0 : from == std::ios::cur ? gptr() - eback() : egptr() - eback();
        const off_type target = base + offset;
        if (!(which & std::ios::in) || target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type at, std::ios::openmode which) override
    {
        return seekoff(off_type(at), std::ios::beg, which);
    }

private:
    // Block by block to the end, never sized from a seek: a folder seeks to
    // 2^63 - 1 and a sparse file to any size. What the stream says it holds
    // ready is only a hint for the first reservation, and a bounded one.
    void takeAll(std::streambuf& from)
    {
        constexpr std::streamsize largestHint = std::streamsize(64) << 20;
        const std::streamsize ready = from.in_avail();
        if (ready > 0)
            content.reserve(static_cast<std::size_t>(std::min(ready, largestHint)));
        char block[65536];
        while (true) {
            // Into the room already reserved while there is some, else through a block.
            const std::size_t before = content.size();
            const std::size_t spare = content.capacity() - before;
            std::streamsize got = 0;
            if (spare > 0) {
                content.resize(content.capacity());
                got = from.sgetn(content.data() + before, static_cast<std::streamsize>(spare));
                content.resize(before + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
            } else {
                got = from.sgetn(block, sizeof block);
                if (got > 0)
                    content.append(block, static_cast<std::size_t>(got));
            }
            if (got <= 0)
                return;
        }
    }

    std::string content;
};
}

// The format text being read, with the file's name for reports. A file full
// of faults reports only its first few (action records included) and then how
// many more there were; each report counts only the lines since the last one.
struct Room::FormatReader {
    FormatReader(std::istream& source, const std::string& path)
        : content(source), in(&content), file(path), lines(file)
    {
        if (!source.good() && !source.eof())
            in.setstate(std::ios::failbit);
    }
    FormatReader(const FormatReader&) = delete;
    FormatReader& operator=(const FormatReader&) = delete;

    void report(const std::string& message) { lines.report(in, message); }

    enum class Stop { Done, Failed, OutOfRange };

    // Reads up to `count` whitespace-separated decimal integers into `into`,
    // each exactly as `in >> value` reads it (the same texts accepted, the same
    // stream state left behind), but straight from memory: a grid of a million
    // cells reads many times faster. Stops at the first number that fails
    // (Failed; nothing stored for it) or that lies outside low..high (OutOfRange;
    // stored, and counted in `done`), with the stream right after it.
    Stop readInts(int* into, std::size_t count, std::size_t& done, int low, int high)
    {
        done = 0;
        if (!in.good()) {
            in.setstate(std::ios::failbit);
            return Stop::Failed;
        }
        const char* at = content.position();
        const char* const end = content.end();
        Stop stop = Stop::Done;
        while (done < count) {
            while (at != end && isFormatSpace(*at))
                ++at;
            const IntegerScan scan = IntegerScan::read(at, end, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max());
            at = scan.next;
            if (scan.result != IntegerScan::Result::Number) {
                stop = Stop::Failed;
                break;
            }
            const int value = static_cast<int>(scan.value);
            into[done++] = value;
            if (value < low || value > high) {
                stop = Stop::OutOfRange;
                break;
            }
            // A number that ends the text leaves the stream at its end: the next one fails.
            if (at == end && done < count) {
                stop = Stop::Failed;
                break;
            }
        }
        content.moveTo(at);
        if (at == end)
            in.setstate(std::ios::eofbit);
        if (stop == Stop::Failed)
            in.setstate(std::ios::failbit);
        return stop;
    }

    bool readInt(int& value)
    {
        std::size_t done = 0;
        return readInts(&value, 1, done, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) ==
               Stop::Done;
    }

    FormatText content;
    std::istream in;
    DataSource file;
    DataSource::Lines lines;
};

void Room::readFormat(std::istream& format, const std::string& origin)
{
    FormatReader reader(format, origin);
    if (!readSize(reader)) {
        becomeSolid();
        return;
    }
    const int highestCode = readCells(reader);
    cellTypes.resize(static_cast<std::size_t>(highestCode) + 1);
    // A grid cut short has been reported; no record can follow it.
    if (reader.in.fail())
        return;
    readCellTypes(reader, highestCode);
}

bool Room::readSize(FormatReader& reader)
{
    int rows = 0;
    int columns = 0;
    if (!(reader.readInt(rows) && reader.readInt(columns))) {
        reader.report("the room size (height, width) is missing or not a number; the room is one solid cell");
        return false;
    }
    if (rows <= 0 || columns <= 0) {
        reader.report("room size " + text(rows) + " x " + text(columns) +
                      " (height x width) has no cells; the room is one solid cell");
        return false;
    }
    if (static_cast<std::int64_t>(rows) * columns > maxCellCount) {
        reader.report("room size " + text(rows) + " x " + text(columns) + " is larger than " + text(maxCellCount) +
                      " cells; the room is one solid cell");
        return false;
    }
    height = rows;
    width = columns;
    return true;
}

int Room::readCells(FormatReader& reader)
{
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    cells.assign(count, 0);
    // The codes are read a block at a time and kept in 16 bits, as no code goes above 65535.
    int block[4096];
    int highest = 0;
    for (std::size_t i = 0; i < count;) {
        std::size_t done = 0;
        const std::size_t wanted = std::min(count - i, std::size(block));
        const FormatReader::Stop stop = reader.readInts(block, wanted, done, 0, maxCellCode);
        if (stop == FormatReader::Stop::OutOfRange) {
            reader.report("cell code " + text(block[done - 1]) + " is outside 0.." + text(maxCellCode) +
                          "; the cell gets code 0");
            block[done - 1] = 0;
        }
        for (std::size_t k = 0; k < done; ++k) {
            cells[i + k] = static_cast<CellCode>(block[k]);
            highest = std::max(highest, block[k]);
        }
        i += done;
        if (stop == FormatReader::Stop::Failed) {
            reader.report("the grid ends or holds something that is not a number after " + text(i) + " of " +
                          text(count) + " cell codes; the other cells get code 0");
            break;
        }
    }
    return highest;
}

void Room::readCellTypes(FormatReader& reader, int highestCode)
{
    const int needed = highestCode + 1;
    for (int record = 0; record < needed; ++record) {
        int code = 0;
        int shape = 0;
        int actionCount = 0;
        if (!(reader.readInt(code) && reader.readInt(shape) && reader.readInt(actionCount))) {
            reader.report("cell type record " + text(record + 1) + " of " + text(needed) +
                          " is missing or not three numbers (code, shape, action count)");
            return;
        }
        CellType* target = nullptr;
        if (code < 0 || code > highestCode) {
            reader.report("cell type record names code " + text(code) + ", outside 0.." + text(highestCode) +
                          "; the record is skipped");
        } else {
            target = &cellTypes[static_cast<std::size_t>(code)];
            target->shape = shape;
        }
        if (actionCount < 0) {
            reader.report("negative action count " + text(actionCount) + " for code " + text(code) +
                          "; no actions read");
            actionCount = 0;
        }
        if (!readActions(reader, actionCount, target))
            return;
    }
}

bool Room::readActions(FormatReader& reader, int count, CellType* into)
{
    for (int i = 0; i < count; ++i) {
        // A record that failed has been reported by the record reader.
        if (reader.in.fail())
            return false;
        if ((reader.in >> std::ws).eof()) {
            reader.report("the file ends after " + text(i) + " of " + text(count) + " action records");
            return false;
        }
        std::unique_ptr<Action> action = readAction(reader.in, reader.lines);
        if (into)
            into->actions.push_back(std::move(action));
    }
    return !reader.in.fail();
}

int Room::shapeAt(int column, int row) const
{
    if (column < 0 || column >= width || row < 0 || row >= height)
        return CellShapes::number(CellShape::Solid);
    const int code = cells[static_cast<std::size_t>(column) + static_cast<std::size_t>(width) * row];
    return cellTypes[static_cast<std::size_t>(code)].shape;
}

bool Room::isWalkable(float x, float y) const
{
    // Written so that a point that is not a number is outside too.
    if (!(x >= 0.f && x < static_cast<float>(width) && y >= 0.f && y < static_cast<float>(height)))
        return false;
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    return !CellShapes::blocks(shapeAt(column, row), x - static_cast<float>(column), y - static_cast<float>(row));
}

sf::Vector2f Room::clipMove(float oldX, float oldY, float newX, float newY) const
{
    sf::Vector2f move(newX - oldX, newY - oldY);
    bool leftGrid = false;
    if (!(newX >= 0.f && newX < static_cast<float>(width))) {
        move.x = 0.f;
        leftGrid = true;
    }
    if (!(newY >= 0.f && newY < static_cast<float>(height))) {
        move.y = 0.f;
        leftGrid = true;
    }
    if (leftGrid)
        return move;

    const int newColumn = static_cast<int>(newX);
    const int newRow = static_cast<int>(newY);
    const int oldColumn = integerPart(oldX);
    const int oldRow = integerPart(oldY);
    const int shape = shapeAt(newColumn, newRow);
    const auto is = [shape](CellShape named) { return shape == CellShapes::number(named); };
    if (is(CellShape::Open))
        return move;

    const float oldFx = oldX - static_cast<float>(oldColumn);
    const float oldFy = oldY - static_cast<float>(oldRow);
    const float newFx = newX - static_cast<float>(newColumn);
    const float newFy = newY - static_cast<float>(newRow);
    if ((is(CellShape::LeftHalf) || (is(CellShape::RightHalf) && oldColumn == newColumn)) &&
        crossesMiddle(oldFx, newFx)) {
        move.x = 0.f;
        return move;
    }
    if ((is(CellShape::UpperHalf) || (is(CellShape::LowerHalf) && oldRow == newRow)) && crossesMiddle(oldFy, newFy)) {
        move.y = 0.f;
        return move;
    }
    // Here every shape but Open counts as a solid cell, even a number that names no shape.
    const int open = CellShapes::number(CellShape::Open);
    if (shapeAt(newColumn, oldRow) != open)
        move.x = 0.f;
    if (shapeAt(oldColumn, newRow) != open)
        move.y = 0.f;
    return move;
}

void Room::prepareActions(Player* player)
{
    forEachAction([this, player](Action& action) {
        action.setRoom(this);
        action.setPlayer(player);
    });
    forEachAction([](Action& action) { action.beforeCells(); });
    // Row by row: most cells carry no action, and a large room has millions of them.
    const CellCode* cell = cells.data();
    for (int row = 0; row < height && !cells.empty(); ++row)
        for (int column = 0; column < width; ++column, ++cell)
            for (const std::unique_ptr<Action>& action : cellTypes[*cell].actions)
                action->addCell(column, row);
    forEachAction([](Action& action) { action.afterCells(); });
    forEachAction([](Action& action) { action.ready(); });
}

sf::Vector2f Room::cameraOrigin() const
{
    return {viewOrigin(focusX, width, halfViewWidth, viewWidth), viewOrigin(focusY, height, halfViewHeight, viewHeight)};
}

bool Room::pictureCovers(const sf::RenderTarget& target, const sf::Transform& transform) const
{
    if (!pictureOpaque)
        return false;
    // The target's visible area, brought back into the scene's units: the four
    // corners of what the view shows must all lie on the picture.
    const sf::Transform toScene = transform.getInverse() * target.getView().getInverseTransform();
    const sf::FloatRect bounds = pictureSprite.getGlobalBounds();
    const sf::Vector2f corners[4] = {toScene.transformPoint(-1.f, -1.f), toScene.transformPoint(1.f, -1.f),
                                     toScene.transformPoint(-1.f, 1.f), toScene.transformPoint(1.f, 1.f)};
    for (const sf::Vector2f& corner : corners)
        if (!(corner.x >= bounds.left && corner.x <= bounds.left + bounds.width && corner.y >= bounds.top &&
              corner.y <= bounds.top + bounds.height))
            return false;
    return true;
}

void Room::drawBack(sf::RenderTarget& target, sf::RenderStates states) const
{
    // An opaque picture replaces what lies beneath it: the same pixels as
    // blending, for less work.
    sf::RenderStates pictureStates = states;
    if (pictureOpaque)
        pictureStates.blendMode = sf::BlendNone;
    target.draw(pictureSprite, pictureStates);
    forEachAction([&target, &states](const Action& action) { action.drawBack(target, states); });
}

void Room::drawFront(sf::RenderTarget& target, sf::RenderStates states) const
{
    forEachAction([&target, &states](const Action& action) { action.drawFront(target, states); });
    // The hints come last: a picture in front of the player never hides what Z would answer.
    forEachAction([&target, &states](const Action& action) { action.drawHints(target, states); });
}

void Room::update(float dt)
{
    forEachAction([dt](Action& action) { action.update(dt); });
}
