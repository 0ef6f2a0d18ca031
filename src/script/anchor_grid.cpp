/*
 * Answers which anchors fall in a rectangle of cells, in one of two modes. Listed, it keeps
 * points, and file counting-sorts them into square blocks so that find visits only the blocks it
 * touches, plus the anchors added since then one by one. Derived, after deriveFrom, it stores no
 * points: it reads a cell grid, counts the cells of one code added in ascending index order, and
 * marks their 8 x 8 blocks in a bit set. A cell added out of that order, or of another code, turns
 * it listed. find returns anchors in the order they were added.
 */
#include "script/anchor_grid.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Cells along each side of a block of derived anchors.
constexpr int blockCells = 8;

// Rounds down for negatives too: with size 8, cells -1 and -8 are in block -1 and cell -9 is in
// block -2.
int blockOf(int cell, int blockSize)
{
    return cell >= 0 ? cell / blockSize : -((-cell + blockSize - 1) / blockSize);
}
}

int AnchorGrid::cellOf(float value)
{
    // Values are clamped to ±1e8 so the int conversion stays defined; NaN fails the first test and
    // gives the low end.
    if (!(value > -1.0e8f))
        return -100000000;
    if (!(value < 1.0e8f))
        return 100000000;
    return static_cast<int>(std::floor(value));
}

void AnchorGrid::build(const std::vector<sf::Vector2f>& given)
{
    cells = nullptr;
    derivedCount = 0;
    blocksHolding.clear();
    anchors = given;
    built = false;
    file();
}

void AnchorGrid::deriveFrom(const std::vector<CellCode>& grid, int width, CellCode carried)
{
    anchors.clear();
    blockStart.clear();
    members.clear();
    filedCount = 0;
    built = true;
    // Only the address is kept, so the grid must outlive this mode and keep the size the rows were
    // counted from.
    cells = &grid;
    cellColumns = std::max(width, 0);
    cellRows = cellColumns > 0 ? static_cast<int>(grid.size() / static_cast<std::size_t>(cellColumns)) : 0;
    code = carried;
    derivedCount = 0;
    lastCell = 0;
    cellBlockColumns = (cellColumns + blockCells - 1) / blockCells;
    const std::size_t blocks =
        static_cast<std::size_t>(cellBlockColumns) * static_cast<std::size_t>((cellRows + blockCells - 1) / blockCells);
    // One bit per 8 x 8 block, 64 to a word: a 20 x 10 grid has 3 x 2 blocks, which fit in one
    // word.
    blocksHolding.assign((blocks + 63) / 64, 0);
}

void AnchorGrid::addCell(int column, int row)
{
    if (cells && anchors.empty()) {
        const bool inside = column >= 0 && column < cellColumns && row >= 0 && row < cellRows;
        const std::size_t index =
            inside ? static_cast<std::size_t>(row) * static_cast<std::size_t>(cellColumns) + static_cast<std::size_t>(column)
                   : 0;
        // A cell is taken only when inside, of the code and after the last cell taken, so derived
        // cells stay in ascending index order; only its block bit is stored.
        if (inside && (*cells)[index] == code && (derivedCount == 0 || index > lastCell)) {
            const std::size_t block = static_cast<std::size_t>(row / blockCells) * static_cast<std::size_t>(cellBlockColumns) +
                                      static_cast<std::size_t>(column / blockCells);
            blocksHolding[block / 64] |= std::uint64_t(1) << (block % 64);
            ++derivedCount;
            lastCell = index;
            return;
        }
        // Any other cell ends derived mode, and the cell then becomes a listed anchor.
        listDerived();
    }
    // An anchor is the cell's column and the row below it.
    anchors.emplace_back(static_cast<float>(column), static_cast<float>(row + 1));
}

// From derived to listed: what was derived so far becomes the first anchors of the list.
void AnchorGrid::listDerived()
{
    std::vector<sf::Vector2f> derived;
    // all reads the derived cells from the grid; with filedCount at 0, every anchor is then
    // searched one by one until file runs.
    all(derived);
    cells = nullptr;
    derivedCount = 0;
    blocksHolding.clear();
    anchors = std::move(derived);
    filedCount = 0;
    blockStart.clear();
    members.clear();
}

void AnchorGrid::file()
{
    built = true;
    if (cells)
        return;
    // Anchors added after this are unfiled and are searched one by one until the next call.
    filedCount = anchors.size();
    blockStart.clear();
    members.clear();
    if (anchors.empty())
        return;
    int lowColumn = cellOf(anchors[0].x);
    int highColumn = lowColumn;
    int lowRow = cellOf(anchors[0].y);
    int highRow = lowRow;
    for (const sf::Vector2f& anchor : anchors) {
        lowColumn = std::min(lowColumn, cellOf(anchor.x));
        highColumn = std::max(highColumn, cellOf(anchor.x));
        lowRow = std::min(lowRow, cellOf(anchor.y));
        highRow = std::max(highRow, cellOf(anchor.y));
    }
    // Anchors spread wider than any room get larger blocks, so the grid stays small.
    blockSize = 8;
    const long long span =
        std::max<long long>(static_cast<long long>(highColumn) - lowColumn, static_cast<long long>(highRow) - lowRow);
    // A span of 20000 cells gives 2500 blocks of 8, then 1250 of 16, then 625 of 32, where the
    // doubling stops.
    while (span / blockSize > 1024)
        blockSize *= 2;
    firstBlockColumn = blockOf(lowColumn, blockSize);
    firstBlockRow = blockOf(lowRow, blockSize);
    blockColumns = blockOf(highColumn, blockSize) - firstBlockColumn + 1;
    blockRows = blockOf(highRow, blockSize) - firstBlockRow + 1;

    const auto blockNumber = [this](const sf::Vector2f& anchor) {
        const int column = blockOf(cellOf(anchor.x), blockSize) - firstBlockColumn;
        const int row = blockOf(cellOf(anchor.y), blockSize) - firstBlockRow;
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) +
               static_cast<std::size_t>(column);
    };
    // Counting sort: each block's anchors stay in anchor order.
    blockStart.assign(static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows) + 1, 0);
    for (const sf::Vector2f& anchor : anchors)
        ++blockStart[blockNumber(anchor) + 1];
    std::partial_sum(blockStart.begin(), blockStart.end(), blockStart.begin());
    members.resize(anchors.size());
    std::vector<std::uint32_t> next(blockStart.begin(), blockStart.end() - 1);
    // Each member keeps its anchor number and cell, so a search need not call cellOf again.
    for (std::size_t i = 0; i < anchors.size(); ++i)
        members[next[blockNumber(anchors[i])]++] = {static_cast<std::uint32_t>(i), cellOf(anchors[i].x),
                                                    cellOf(anchors[i].y)};
}

std::size_t AnchorGrid::count() const
{
    return cells ? derivedCount : anchors.size();
}

void AnchorGrid::find(int firstColumn, int lastColumn, int firstRow, int lastRow,
                      std::vector<sf::Vector2f>& found) const
{
    found.clear();
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;
    if (cells)
        findDerived(firstColumn, lastColumn, firstRow, lastRow, found);
    else
        findListed(firstColumn, lastColumn, firstRow, lastRow, found);
}

void AnchorGrid::all(std::vector<sf::Vector2f>& found) const
{
    if (cells) {
        found.clear();
        // Rows start at 1, since each anchor stands one row below its cell.
        findDerived(0, cellColumns - 1, 1, cellRows, found);
    } else {
        found = anchors;
    }
}

// Row by row, and along each row only through the blocks that hold a cell of the code.
void AnchorGrid::findDerived(int firstColumn, int lastColumn, int firstRow, int lastRow,
                             std::vector<sf::Vector2f>& found) const
{
    if (derivedCount == 0)
        return;
    // The cells added are every cell of the code up to the latest one added.
    const int lastAddedRow = static_cast<int>(lastCell / static_cast<std::size_t>(cellColumns));
    const int lastAddedColumn = static_cast<int>(lastCell % static_cast<std::size_t>(cellColumns));
    // An anchor stands on the row below its cell's.
    const int fromRow = static_cast<int>(std::max<long long>(static_cast<long long>(firstRow) - 1, 0));
    const int toRow = static_cast<int>(std::min<long long>(static_cast<long long>(lastRow) - 1, lastAddedRow));
    const int fromColumn = std::max(firstColumn, 0);
    const int toColumn = std::min(lastColumn, cellColumns - 1);
    if (fromColumn > toColumn)
        return;
    for (int row = fromRow; row <= toRow; ++row) {
        const CellCode* line = cells->data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cellColumns);
        const std::size_t blockRow = static_cast<std::size_t>(row / blockCells) * static_cast<std::size_t>(cellBlockColumns);
        // On the last row added, columns after the last cell added are not anchors yet.
        const int rowEnd = row == lastAddedRow ? std::min(toColumn, lastAddedColumn) : toColumn;
        for (int block = fromColumn / blockCells; block <= rowEnd / blockCells && fromColumn <= rowEnd; ++block) {
            const std::size_t bit = blockRow + static_cast<std::size_t>(block);
            // A block with no cell of the code is skipped: columns 5..20 visit blocks 0..2, and
            // block 1 holds columns 8..15.
            if (!(blocksHolding[bit / 64] >> (bit % 64) & 1u))
                continue;
            const int last = std::min(rowEnd, block * blockCells + blockCells - 1);
            for (int column = std::max(fromColumn, block * blockCells); column <= last; ++column)
                if (line[column] == code)
                    found.emplace_back(static_cast<float>(column), static_cast<float>(row + 1));
        }
    }
}

void AnchorGrid::findListed(int firstColumn, int lastColumn, int firstRow, int lastRow,
                            std::vector<sf::Vector2f>& found) const
{
    const auto inside = [&](int column, int row) {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    };
    numbers.clear();
    if (!members.empty()) {
        // The range is clamped to the filed blocks; a range wholly outside leaves the start above
        // the end, and no block is visited.
        const int fromColumn = std::max(blockOf(firstColumn, blockSize) - firstBlockColumn, 0);
        const int toColumn = std::min(blockOf(lastColumn, blockSize) - firstBlockColumn, blockColumns - 1);
        const int fromRow = std::max(blockOf(firstRow, blockSize) - firstBlockRow, 0);
        const int toRow = std::min(blockOf(lastRow, blockSize) - firstBlockRow, blockRows - 1);
        for (int row = fromRow; row <= toRow; ++row) {
            for (int column = fromColumn; column <= toColumn; ++column) {
                const std::size_t block = static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) +
                                          static_cast<std::size_t>(column);
                for (std::uint32_t i = blockStart[block]; i < blockStart[block + 1]; ++i)
                    if (inside(members[i].column, members[i].row))
                        numbers.push_back(members[i].number);
            }
        }
    }
    // Anchors added since the last filing are looked at one by one.
    for (std::size_t i = filedCount; i < anchors.size(); ++i)
        if (inside(cellOf(anchors[i].x), cellOf(anchors[i].y)))
            numbers.push_back(static_cast<std::uint32_t>(i));
    // Blocks were visited row by row: put the anchors back in their own order.
    std::sort(numbers.begin(), numbers.end());
    // Filed and unfiled numbers never overlap, so after the sort each anchor appears once, in the
    // order it was added.
    for (const std::uint32_t number : numbers)
        found.push_back(anchors[number]);
}
