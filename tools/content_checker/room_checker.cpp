/*
 * Checks one room's format.txt and picture the way the game reads them, and reports each problem
 * to the FindingReport. RoomCheck::run reads the size, then the grid of cell codes, then one cell
 * type record for each code up to the grid's highest code. Each action record goes to a
 * ScriptChecker, which collects the room's interactions and passages into scripts. The picture is
 * checked even when the text stops early. The whole-room checks (codes without a record,
 * interactions that never fire, passages) run only when the file was read whole. They rebuild a
 * shape-only Room from the gathered cells and shapes and ask the game's own Room and Reach rules.
 */
#include "room_checker.hpp"

#include "base/asset_files.hpp"
#include "world/cell_shape.hpp"
#include "world/player.hpp"
#include "world/reach.hpp"
#include "world/room.hpp"
#include "world/room_format_reader.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

namespace {
// Taken from the game's reader and Room, so the checker's limits are the game's limits.
constexpr int maxCellCode = RoomFormatReader::maxCellCode;
constexpr std::int64_t maxCellCount = RoomFormatReader::maxCellCount;
constexpr int pixelsPerCell = Room::pixelsPerCell;

// Holds the state of one room's check. A single run() fills width, height, cells, cellSpots,
// highestCode and shapes in reading order, and the later checks only read them, so each instance
// is built and run once.
class RoomCheck final {
public:
    RoomCheck(const std::string& roomId, FindingReport& findings, ContentIndex& content)
        : id(roomId), report(findings), index(content), scripts{roomId, {}, {}}
    {
    }

    void run()
    {
        const std::string path = index.roomFolder(id) + "format.txt";
        if (!file.load(path)) {
            report.error({path, 0, 0, ""}, "the room file cannot be read");
            return;
        }
        // The lines of the whole file; every Spot in cellSpots indexes into this vector, and
        // checkGridLayout reads it again by line.
        lines = wholeLines(file, 0, file.lines.size());
        TextCursor cursor(lines);
        // The && chain stops at the first failed step, because a failed read leaves the cursor
        // where the following sections cannot be found.
        const bool readWhole = readSize(cursor) && readGrid(cursor) && readRecords(cursor);
        // Leftover text is only meaningful once every record has been read; after a failed step
        // the rest of the file is unread anyway.
        if (readWhole)
            checkTrailingText(cursor);
        // Runs before the early return, so a missing or unreadable picture is reported even when
        // the text fails; checkPicture itself skips the size comparison while width is still 0.
        checkPicture();
        if (!readWhole)
            return;
        checkCodesWithoutRecord();
        checkInteractions();
        checkPassages();
    }

private:
    // Turns the cursor's three outcomes into one report: End is reported at the end of the file,
    // NotNumber at the offending word. The text `what` names the expected value in the message, so
    // a caller only checks the bool.
    bool readNumber(TextCursor& cursor, std::int64_t& value, Spot& spot, const std::string& what)
    {
        switch (cursor.readInt(value, spot)) {
        case TextCursor::Read::Ok:
            return true;
        case TextCursor::Read::End:
            report.error(cursor.endLocation(), "the file ends where " + what + " should stand");
            return false;
        case TextCursor::Read::NotNumber:
            report.error(cursor.locate(spot), what + " must be a whole number");
            return false;
        }
        return false;
    }

    // Reads height, then width, and accepts them only if both are positive and their product fits
    // maxCellCount. The product is taken in int64 before narrowing to int, so the casts at the end
    // only see sizes the game accepts. Example: "0 5" is reported at the height's spot, and "5 0"
    // at the width's spot.
    bool readSize(TextCursor& cursor)
    {
        std::int64_t rows = 0;
        std::int64_t columns = 0;
        Spot rowsAt;
        Spot columnsAt;
        if (!readNumber(cursor, rows, rowsAt, "the room's height (rows)") ||
            !readNumber(cursor, columns, columnsAt, "the room's width (columns)"))
            return false;
        if (rows <= 0 || columns <= 0) {
            report.error(cursor.locate(rows <= 0 ? rowsAt : columnsAt),
                         "room size " + std::to_string(rows) + " x " + std::to_string(columns) +
                             " (height x width) has no cells");
            return false;
        }
        if (rows * columns > maxCellCount) {
            report.error(cursor.locate(rowsAt), "room size " + std::to_string(rows) + " x " + std::to_string(columns) +
                                                    " is larger than the game accepts");
            return false;
        }
        height = static_cast<int>(rows);
        width = static_cast<int>(columns);
        return true;
    }

    // Reads exactly width*height codes in reading order, whatever the line breaks, so cell i
    // stands at column i % width, row i / width. For example, with width 4, cell 9 is column 1,
    // row 2. highestCode decides how many records must follow the grid.
    bool readGrid(TextCursor& cursor)
    {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < count; ++i) {
            std::int64_t code = 0;
            Spot spot;
            const TextCursor::Read read = cursor.readInt(code, spot);
            if (read == TextCursor::Read::End) {
                report.error(cursor.endLocation(), "the grid ends after " + std::to_string(i) + " of " +
                                                       std::to_string(count) + " cell codes (" +
                                                       std::to_string(height) + " rows of " +
                                                       std::to_string(width) + ")");
                return false;
            }
            if (read == TextCursor::Read::NotNumber) {
                report.error(cursor.locate(spot), "a cell code must be a whole number");
                return false;
            }
            if (code < 0 || code > maxCellCode) {
                report.error(cursor.locate(spot), "cell code " + std::to_string(code) + " is outside 0.." +
                                                      std::to_string(maxCellCode));
                // A code outside the range is reported but stored as 0, so the grid keeps its
                // length, reading goes on, and highestCode never exceeds maxCellCode.
                code = 0;
            }
            cells.push_back(static_cast<int>(code));
            cellSpots.push_back(spot);
            highestCode = std::max(highestCode, static_cast<int>(code));
        }
        // The cursor ignores line breaks, so whether the codes were laid out one row per line is
        // only checked after all of them have been read.
        return checkGridLayout();
    }

    // The grid is written one row per line: a line with another number of
    // codes shifts every code after it, and the records are then read from the wrong place.
    bool checkGridLayout()
    {
        // A whole grid on one line is laid out as the author meant it.
        if (!cellSpots.empty() && cellSpots.front().line == cellSpots.back().line &&
            wordsOf(lines[cellSpots.front().line].text, cellSpots.front().column).size() == cellSpots.size())
            return true;
        // lines.size() is a line no spot can stand on, so the first code's line is always checked.
        std::size_t previousLine = lines.size();
        int row = 0;
        for (const Spot& spot : cellSpots) {
            // Only the first code on each line triggers a check; the word count of that line
            // covers the other codes on it.
            if (spot.line == previousLine)
                continue;
            previousLine = spot.line;
            const TextLine& line = lines[spot.line];
            const auto words = wordsOf(line.text);
            if (words.size() != static_cast<std::size_t>(width)) {
                const bool tooMany = words.size() > static_cast<std::size_t>(width);
                // With too many words, the report points at the first extra word (the word at
                // index width); with too few, it points at the end of the line. Example: width 4
                // and the line "1 2 3 4 5" points at the "5".
                report.error(line.at(tooMany ? words[static_cast<std::size_t>(width)].second : line.text.size()),
                             "grid row " + std::to_string(row) + " holds " + std::to_string(words.size()) +
                                 " codes but the room is " + std::to_string(width) + " wide (" +
                                 std::to_string(height) + " rows of " + std::to_string(width) + " are read)");
                // Everything after it is read from the wrong place.
                return false;
            }
            ++row;
        }
        // One row too many reads as the first records.
        const std::size_t next = cellSpots.empty() ? 0 : cellSpots.back().line + 1;
        if (next < lines.size() && width != 3) {
            const auto words = wordsOf(lines[next].text);
            // The line after the grid is flagged only if it has exactly width words and every one
            // of them is a whole number.
            bool allNumbers = words.size() == static_cast<std::size_t>(width);
            for (const auto& word : words)
                allNumbers = allNumbers && isWholeNumber(word.first);
            if (allNumbers) {
                report.error(lines[next].at(), "the grid has more rows than the room's height " +
                                                   std::to_string(height) + ": this row is read as records");
                return false;
            }
        }
        return true;
    }

    // Reads highestCode+1 records. Each record is a code, a shape and an action count, followed by
    // that many action records, which scriptChecker checks. The code is taken from the record
    // itself, not from its position, so records may come in any order. Example: a grid whose
    // highest code is 2 needs 3 records.
    bool readRecords(TextCursor& cursor)
    {
        const int needed = highestCode + 1;
        ScriptChecker scriptChecker(report, index);
        for (int record = 0; record < needed; ++record) {
            // Checked before each record, so the report can say how many records were found before
            // the file ran out.
            if (cursor.onlyBlanksLeft()) {
                report.error(cursor.endLocation(),
                             "the file ends after " + std::to_string(record) + " of " + std::to_string(needed) +
                                 " cell type records (one for each code 0.." + std::to_string(highestCode) + ")");
                return false;
            }
            std::int64_t code = 0;
            std::int64_t shape = 0;
            std::int64_t actionCount = 0;
            Spot codeAt;
            Spot shapeAt;
            Spot countAt;
            if (!readNumber(cursor, code, codeAt, "a cell type record's code") ||
                !readNumber(cursor, shape, shapeAt, "the shape of code " + std::to_string(code)) ||
                !readNumber(cursor, actionCount, countAt, "the action count of code " + std::to_string(code)))
                return false;
            // A record with an out-of-range code is reported but still read through, so the cursor
            // stays in step. Its actions go to code -1, which checkInteractions and checkPassages
            // skip.
            const bool inRange = code >= 0 && code <= highestCode;
            if (!inRange) {
                report.error(cursor.locate(codeAt),
                             "the record names code " + std::to_string(code) + ", but the records are for codes 0.." +
                                 std::to_string(highestCode) + " (the grid's highest code)");
            } else if (shapes.count(static_cast<int>(code))) {
                report.warning(cursor.locate(codeAt), "code " + std::to_string(code) +
                                                          " has a second record: its shape replaces the first, "
                                                          "its actions join the first's");
            }
            // An unknown shape is only a warning; the value is stored as written and goes to the
            // rebuilt Room as it stands.
            if (!CellShapes::isShape(shape))
                report.warning(cursor.locate(shapeAt), "shape " + std::to_string(shape) + " is no shape (" +
                                                           std::to_string(CellShapes::lowest) + ".." +
                                                           std::to_string(CellShapes::highest) +
                                                           "): the cells are walkable");
            if (inRange)
                shapes[static_cast<int>(code)] = static_cast<int>(shape);
            // A negative count reads no action records; the loop goes on with the next record at
            // the cursor.
            if (actionCount < 0) {
                report.error(cursor.locate(countAt), "negative action count " + std::to_string(actionCount));
                continue;
            }
            const ScriptPlace place{&scripts, inRange ? static_cast<int>(code) : -1};
            for (std::int64_t i = 0; i < actionCount; ++i) {
                if (cursor.onlyBlanksLeft()) {
                    report.error(cursor.locate(countAt),
                                 "code " + std::to_string(code) + " has " + std::to_string(actionCount) +
                                     " action records, but the file ends after " + std::to_string(i));
                    return false;
                }
                // Stop ends all record reading, because the cursor can no longer be brought back
                // into step with the records.
                if (scriptChecker.checkRecord(cursor, place) == ScriptChecker::RecordEnd::Stop)
                    return false;
            }
        }
        return true;
    }

    void checkTrailingText(TextCursor& cursor)
    {
        if (cursor.onlyBlanksLeft())
            return;
        // Leftover text is a warning, not an error: the game stops reading before it.
        report.warning(cursor.locate(cursor.here()),
                       "this is never read: the room has " + std::to_string(highestCode + 1) +
                           " cell type records, one for each code 0.." + std::to_string(highestCode));
    }

    void checkPicture()
    {
        const std::string path = index.roomFolder(id) + "image.png";
        if (!fileExists(path)) {
            report.error({file.path, 0, 0, ""}, "the room picture " + path + " is missing");
            return;
        }
        // A width of 0 means the room size was never read, so there is nothing to compare the
        // picture's size with.
        if (width == 0)
            return;
        sf::Image image;
        // SFML's error stream is muted by swapping its buffer for null and restoring it after the
        // load. clear() resets the error flags that writes to a null buffer set on the stream.
        std::streambuf* const errors = sf::err().rdbuf(nullptr);
        // Checked as the game checks it: a folder or a pipe named image.png cannot be read either.
        const bool loaded = AssetFiles::isReadableFile(path, AssetFiles::maxPictureBytes) && image.loadFromFile(path);
        sf::err().rdbuf(errors);
        sf::err().clear();
        if (!loaded) {
            report.error({file.path, 0, 0, ""}, "the room picture " + path + " cannot be read");
            return;
        }
        const sf::Vector2u size = image.getSize();
        // The game shows the room picture as one texture: the graphics card's
        // largest, asked of it when there is a display, else the common 16384.
        const bool display = std::getenv("DISPLAY") != nullptr;
        const unsigned largest = display ? sf::Texture::getMaximumSize() : 16384u;
        if (size.x > largest || size.y > largest)
            report.error({file.path, 0, 0, ""}, "the room picture " + path + " is " + std::to_string(size.x) + " x " +
                                                    std::to_string(size.y) + " pixels, larger than the " +
                                                    std::to_string(largest) + " x " + std::to_string(largest) +
                                                    (display ? " this graphics card can show"
                                                             : " most graphics cards can show") +
                                                    ": the game draws the room without it");
        // Expected pixel size: the cell count times pixelsPerCell in each direction. A mismatch is
        // only a warning, while a picture too large for one texture is an error.
        const unsigned wantedWidth = static_cast<unsigned>(width * pixelsPerCell);
        const unsigned wantedHeight = static_cast<unsigned>(height * pixelsPerCell);
        if (size.x != wantedWidth || size.y != wantedHeight)
            report.warning({file.path, 0, 0, ""}, "the room picture is " + std::to_string(size.x) + " x " +
                                                      std::to_string(size.y) + " pixels; a room of " +
                                                      std::to_string(width) + " x " + std::to_string(height) +
                                                      " cells needs " + std::to_string(wantedWidth) + " x " +
                                                      std::to_string(wantedHeight));
    }

    // emplace never replaces an existing key, so each code keeps the index of its first cell. Each
    // code without a record is then reported once, at that cell, in code order. This happens when
    // records repeat a code or name out-of-range codes, leaving another code uncovered.
    void checkCodesWithoutRecord()
    {
        std::map<int, std::size_t> firstCell;
        for (std::size_t i = 0; i < cells.size(); ++i)
            firstCell.emplace(cells[i], i);
        for (const auto& [code, cell] : firstCell)
            if (shapes.count(code) == 0)
                report.error(lines[cellSpots[cell].line].at(cellSpots[cell].column),
                             "cell code " + std::to_string(code) + " has no cell type record");
    }

    // Indices come out in ascending reading order; checkPassages relies on the last one being the
    // bottom-most, then right-most cell.
    std::vector<std::size_t> cellsWithCode(int code) const
    {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == code)
                found.push_back(i);
        return found;
    }

    // Codes without a record count as shape 0, both here and in the rebuilt Room.
    int shapeOf(int code) const
    {
        const auto found = shapes.find(code);
        return found == shapes.end() ? 0 : found->second;
    }

    // Entries with code -1 come from records with out-of-range codes and are skipped. Otherwise an
    // interaction is warned about when no cell carries its code, or when its shape blocks in no
    // direction, so the player can never face it.
    void checkInteractions()
    {
        for (const auto& [code, where] : scripts.interactions) {
            if (code < 0)
                continue;
            if (cellsWithCode(code).empty()) {
                report.warning(where, "no cell carries code " + std::to_string(code) + ": this interaction never fires");
                continue;
            }
            const int shape = shapeOf(code);
            if (!CellShapes::blocksSomewhere(shape))
                report.warning(where, "an interaction on walkable cells (shape " + std::to_string(shape) +
                                          ") can never be faced: it never fires");
        }
    }

    // The grid and its shapes as the game reads them, without the actions: the
    // game's own rules of where the feet fit and what takes a passage are asked of it.
    std::unique_ptr<Room> gameGrid() const
    {
        // Writes the text in format.txt's own order (height, width, codes, then one record per
        // code with its shape and zero actions) and parses it with Room's constructor, so the grid
        // is built by the game's own reader.
        std::ostringstream text;
        text << height << ' ' << width << '\n';
        for (const int code : cells)
            text << code << ' ';
        text << '\n';
        for (int code = 0; code <= highestCode; ++code)
            text << code << ' ' << shapeOf(code) << " 0\n";
        std::istringstream grid(text.str());
        return std::make_unique<Room>(id, grid, file.path);
    }

    // A passage leads on while the player walks into it with its feet fitting
    // the room and over one of its cells (Reach::pushesThrough). Tried on a fine
    // grid of spots in each cell and the cells around it, as the feet reach over
    // the edge of a cell.
    static bool passageCanBeUsed(const Room& grid, const std::vector<std::size_t>& passageCells, int dx, int dy)
    {
        // The spots are 1/40 of a cell apart. i runs from -40 to 79, so x runs from at.x - 0.9875
        // to at.x + 1.9875: the cell plus one neighbour on each side, 120 x 120 spots per cell.
        // The +0.5 puts each spot in the middle of its small square. The search returns at the
        // first spot that works.
        constexpr int steps = 40;
        const sf::Vector2i exit(dx, dy);
        for (std::size_t cell : passageCells) {
            const sf::Vector2i at(static_cast<int>(cell % static_cast<std::size_t>(grid.width)),
                                  static_cast<int>(cell / static_cast<std::size_t>(grid.width)));
            for (int i = -steps; i < 2 * steps; ++i)
                for (int j = -steps; j < 2 * steps; ++j) {
                    const float x = static_cast<float>(at.x) + (static_cast<float>(i) + 0.5f) / steps;
                    const float y = static_cast<float>(at.y) + (static_cast<float>(j) + 0.5f) / steps;
                    if (Reach::pushesThrough(grid, x, y, exit, at, exit) && Reach::feetFit(grid, x, y))
                        return true;
                }
        }
        return false;
    }

    void checkPassages()
    {
        // The Room is built on first use, so a room whose passages carry no cell code never builds
        // one.
        std::unique_ptr<Room> builtGrid;
        const auto grid = [&]() -> const Room& {
            if (!builtGrid)
                builtGrid = gameGrid();
            return *builtGrid;
        };
        for (const PassageUse& passage : scripts.passages) {
            if (passage.code < 0)
                continue;
            const std::vector<std::size_t> passageCells = cellsWithCode(passage.code);
            if (passageCells.empty()) {
                report.warning(passage.where, "no cell carries code " + std::to_string(passage.code) +
                                                  ": this passage never fires");
                continue;
            }
            bool canFire = false;
            // A passage can fire only if at least one of its cells has a neighbour inside the grid
            // in the exit direction (dx, dy). Example: width 5, the only cell is 4 (column 4, row
            // 0), and dx 1 gives column 5, which is outside the grid, so the passage never fires.
            for (std::size_t cell : passageCells) {
                const int column = static_cast<int>(cell % static_cast<std::size_t>(width)) + passage.dx;
                const int row = static_cast<int>(cell / static_cast<std::size_t>(width)) + passage.dy;
                canFire = canFire || (column >= 0 && column < width && row >= 0 && row < height);
            }
            if (!canFire)
                report.warning(passage.where, "the passage's cells have no grid cell beyond them in its exit "
                                              "direction: it never fires");
            else if (!passageCanBeUsed(grid(), passageCells, passage.dx, passage.dy))
                report.warning(passage.where, "the player can never walk into this passage: its feet never fit "
                                              "on its cells' row (or column) over one of them (shape " +
                                                  std::to_string(shapeOf(passage.code)) + "): it never fires");

            // The arrival cell is the last in reading order. isWalkable is the game's own rule,
            // asked of the rebuilt grid.
            const std::size_t last = passageCells.back();
            const int column = static_cast<int>(last % static_cast<std::size_t>(width));
            const int row = static_cast<int>(last / static_cast<std::size_t>(width));
            // The arrival point (the last cell + the game's arrival offset) lies inside that cell.
            const float x = static_cast<float>(column) + Player::arrivalX;
            const float y = static_cast<float>(row) + Player::arrivalY;
            if (!grid().isWalkable(x, y)) {
                std::ostringstream point, within;
                point << '(' << x << ", " << y << ')';
                within << '(' << Player::arrivalX << ", " << Player::arrivalY << ')';
                report.warning(passage.where, "the arrival point " + point.str() + " of this passage (its last cell + " +
                                                  within.str() + ") is not walkable: shape " +
                                                  std::to_string(shapeOf(passage.code)) + " at cell (" +
                                                  std::to_string(column) + ", " + std::to_string(row) + ")");
            }
        }
    }

    // The field order matters: scripts is built from the id and two empty lists in the
    // constructor, and ScriptChecker appends to it through ScriptPlace pointers.
    std::string id;
    FindingReport& report;
    ContentIndex& index;
    RoomScripts scripts;
    SourceFile file;
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
    // Starts at 0, so even a grid of only zeros needs one record.
    int highestCode = 0;
    // cells and cellSpots are parallel: entry i of each belongs to the same grid cell.
    std::vector<int> cells;
    std::vector<Spot> cellSpots;
    std::map<int, int> shapes;   // code -> shape of its (latest) record
};
}

// A fresh RoomCheck for each call, so no state carries over from one room to the next.
void checkRoom(const std::string& roomId, FindingReport& report, ContentIndex& index)
{
    RoomCheck(roomId, report, index).run();
}
