/*
 * Checks a room's format.txt against the picture drawn for it. checkRoomGrid reads the cell codes,
 * then one record per code giving its collision shape, and skips each code's action records with
 * skipRecord. It then compares each code's shape with RoomLayout::shapeAt, which maps the picture
 * character at that cell through the parallel shapeKeys and shapes.
 */
#include "room_layout.hpp"
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

char RoomLayout::at(int column, int row) const
{
    // Cells outside the picture read as '#', so shapeAt looks them up like any other character.
    if (row < 0 || row >= height() || column < 0 || column >= width())
        return '#';
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int RoomLayout::shapeAt(int column, int row) const
{
    // The character's index in shapeKeys selects the entry in shapes at the same index; a
    // character not listed gets shape 0.
    const auto found = shapeKeys.find(at(column, row));
    return found == std::string::npos ? 0 : shapes[found];
}

namespace {

bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // Drops a trailing carriage return so files saved with CRLF line endings parse the same way.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Outcome count of a branching record's condition: one per interval of a
// "var" condition, two for an "inv" condition.
int outcomeCount(const std::string& condition)
{
    std::istringstream words(condition);
    std::string keyword;
    std::string variable;
    words >> keyword;
    if (keyword == "inv")
        return 2;
    words >> variable;
    int count = 0;
    std::string item;
    while (words >> item)
        ++count;
    return count;
}

// Skips one action record (and the child records of a branching one).
bool skipRecord(std::istream& in, int depth)
{
    int count = 0;
    char type = 0;
    std::string line;
    // Nesting deeper than 16 levels, a missing header or a negative line count rejects the record.
    // This also stops a file whose branching records nest without end.
    if (depth > 16 || !(in >> count >> type) || count < 0)
        return false;
    // Consumes the rest of the header line, so the next readLine starts on the record's first body
    // line.
    readLine(in, line);
    std::string first;
    for (int i = 0; i < count; ++i) {
        if (!readLine(in, line))
            return false;
        if (i == 0)
            first = line;
    }
    // The first body line is the condition. For example, "2 b" with a first line starting "inv" is
    // followed by two child records, each skipped recursively.
    if (type == 'b')
        for (int i = outcomeCount(first); i > 0; --i)
            if (!skipRecord(in, depth + 1))
                return false;
    return true;
}

} // namespace

bool checkRoomGrid(const std::string& files, const RoomLayout& layout)
{
    const std::string path = files + "rooms/" + layout.id + "/format.txt";
    std::ifstream in(path);
    // A missing file passes the check.
    if (!in)
        return true;
    auto fail = [&](const std::string& problem) {
        std::cerr << "asset_generator: " << path << ": " << problem << '\n';
        return false;
    };
    int height = 0;
    int width = 0;
    if (!(in >> height >> width))
        return fail("no grid size");
    if (width != layout.width() || height != layout.height())
        return fail("the grid is " + std::to_string(width) + " x " + std::to_string(height) + ", the picture " +
                    std::to_string(layout.width()) + " x " + std::to_string(layout.height()));
    // The codes are read row by row, so cell (column, row) sits at row * width + column.
    std::vector<int> codes(static_cast<std::size_t>(width * height));
    int highest = 0;
    for (int& code : codes) {
        if (!(in >> code) || code < 0)
            return fail("the grid is cut short or holds a negative code");
        highest = std::max(highest, code);
    }
    // One cell type record is expected per code from 0 to the highest used. For example, codes 0
    // and 3 need four records. Records may come in any order, a repeated code overwrites the
    // earlier shape, and a code with no record keeps shape 0.
    std::vector<int> shapes(static_cast<std::size_t>(highest + 1), 0);
    for (int record = 0; record <= highest; ++record) {
        int code = 0;
        int shape = 0;
        int actions = 0;
        if (!(in >> code >> shape >> actions) || code < 0 || code > highest)
            return fail("cell type record " + std::to_string(record) + " is malformed");
        shapes[static_cast<std::size_t>(code)] = shape;
        // A negative action count skips nothing.
        for (int i = 0; i < actions; ++i)
            if (!skipRecord(in, 0))
                return fail("an action record of code " + std::to_string(code) + " is malformed");
    }
    bool good = true;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const int code = codes[static_cast<std::size_t>(row * width + column)];
            const int shape = shapes[static_cast<std::size_t>(code)];
            const int drawn = layout.shapeAt(column, row);
            // Each mismatch is reported, and the scan goes on so that every wrong cell is listed
            // before false is returned.
            if (shape != drawn)
                good = fail("cell (" + std::to_string(column) + ", " + std::to_string(row) + ") has shape " +
                            std::to_string(shape) + ", the picture shows shape " + std::to_string(drawn));
        }
    return good;
}
