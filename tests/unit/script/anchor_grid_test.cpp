#include "script/anchor_grid.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct Box {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};

// Every anchor looked at, one by one (its cell as cellOf gives it, pinned down below).
std::vector<sf::Vector2f> bruteForce(const std::vector<sf::Vector2f>& anchors, const Box& box)
{
    std::vector<sf::Vector2f> found;
    for (const sf::Vector2f& anchor : anchors) {
        const int column = AnchorGrid::cellOf(anchor.x);
        const int row = AnchorGrid::cellOf(anchor.y);
        if (column >= box.firstColumn && column <= box.lastColumn && row >= box.firstRow && row <= box.lastRow)
            found.push_back(anchor);
    }
    return found;
}

std::string describe(const Box& box)
{
    return "columns " + std::to_string(box.firstColumn) + ".." + std::to_string(box.lastColumn) + ", rows " +
           std::to_string(box.firstRow) + ".." + std::to_string(box.lastRow);
}

// A room's worth of anchors: a filled patch, a sparse scatter, cells shared by
// two anchors, anchors left of and above the origin, and fractions.
std::vector<sf::Vector2f> roomAnchors()
{
    std::vector<sf::Vector2f> anchors;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 12; ++column)
            anchors.emplace_back(static_cast<float>(column), static_cast<float>(row + 1));
    for (int i = 0; i < 60; ++i)
        anchors.emplace_back(static_cast<float>((i * 37) % 90 - 20), static_cast<float>((i * 53) % 70 - 15));
    anchors.emplace_back(5.f, 6.f);   // a second anchor on a filled cell
    anchors.emplace_back(-0.5f, -0.25f);
    anchors.emplace_back(7.99f, 8.01f);
    return anchors;
}

TEST(AnchorGrid, FindsWhatABruteForceScanFinds)
{
    const std::vector<sf::Vector2f> anchors = roomAnchors();
    AnchorGrid grid;
    grid.build(anchors);
    EXPECT_TRUE(grid.builtFor(anchors.size()));
    EXPECT_FALSE(grid.builtFor(anchors.size() + 1));
    const Box boxes[] = {
        {0, 11, 1, 12},   // exactly the filled patch: its edges are inside
        {3, 3, 4, 4},   // one cell
        {5, 5, 6, 6},   // one cell holding two anchors
        {7, 8, 7, 8},   // a box on a block's edge (blocks are 8 cells)
        {8, 8, 0, 100},   // one column, first of a block
        {-1, -1, -1, -1},   // the fractions below zero
        {-200, 200, -200, 200},   // everything
        {12, 40, 13, 40},   // beside the patch, touching its corner
        {-30, -21, 0, 50},   // left of every anchor
        {200, 300, 200, 300},   // far outside
        {4, 3, 0, 10},   // columns the wrong way round: nothing
        {0, 10, 9, 8},   // rows the wrong way round: nothing
        {std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2, 0, 0},
    };
    std::vector<sf::Vector2f> found = {{99.f, 99.f}};
    for (const Box& box : boxes) {
        grid.find(box.firstColumn, box.lastColumn, box.firstRow, box.lastRow, found);
        EXPECT_EQ(found, bruteForce(anchors, box)) << describe(box);
    }
    // Every one-cell box over the area, so each block edge is crossed.
    for (int row = -16; row <= 72; ++row)
        for (int column = -24; column <= 72; ++column) {
            const Box box{column, column + 1, row, row + 2};
            grid.find(box.firstColumn, box.lastColumn, box.firstRow, box.lastRow, found);
            ASSERT_EQ(found, bruteForce(anchors, box)) << describe(box);
        }
}

// Nothing filed finds nothing; filed again, the grid forgets what it held.
TEST(AnchorGrid, AnEmptyOrRebuiltGridFindsOnlyWhatItHolds)
{
    AnchorGrid grid;
    std::vector<sf::Vector2f> found = {{7.f, 7.f}};
    grid.find(-100, 100, -100, 100, found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(grid.builtFor(0));
    grid.build({});
    EXPECT_TRUE(grid.builtFor(0));
    grid.find(-100, 100, -100, 100, found);
    EXPECT_TRUE(found.empty());

    grid.build({{1.f, 1.f}, {2.f, 2.f}});
    grid.build({{50.f, 50.f}});
    grid.find(-100, 100, -100, 100, found);
    EXPECT_EQ(found, std::vector<sf::Vector2f>{sf::Vector2f(50.f, 50.f)});
    grid.find(0, 10, 0, 10, found);
    EXPECT_TRUE(found.empty());
}

// Anchors spread far wider than any room (larger blocks) and ones at the edge
// of what a float holds are found like any other.
TEST(AnchorGrid, FarSpreadAnchorsAreFoundExactly)
{
    const std::vector<sf::Vector2f> anchors = {
        {0.f, 0.f},    {1.0e6f, 3.f},  {-1.0e6f, -1.0e6f}, {12345.f, -54321.f},
        {1.0e9f, 0.f}, {-1.0e9f, 0.f}, {3.f, 1.0e6f},
    };
    AnchorGrid grid;
    grid.build(anchors);
    const Box boxes[] = {
        {0, 0, 0, 0},
        {-1000000, 1000000, -1000000, 1000000},
        {12345, 12345, -54321, -54321},
        {12346, 20000, -60000, 0},
        {AnchorGrid::cellOf(1.0e9f), AnchorGrid::cellOf(1.0e9f), 0, 0},
        {AnchorGrid::cellOf(-1.0e9f), 0, 0, 0},
    };
    std::vector<sf::Vector2f> found;
    for (const Box& box : boxes) {
        grid.find(box.firstColumn, box.lastColumn, box.firstRow, box.lastRow, found);
        EXPECT_EQ(found, bruteForce(anchors, box)) << describe(box);
    }
}

// A coordinate becomes the cell it lies in, rounded down, and stays far inside int.
TEST(AnchorGrid, CellOfRoundsDownAndStaysInRange)
{
    struct Case {
        float value;
        int cell;
    };
    const Case cases[] = {
        {0.f, 0},
        {0.99f, 0},
        {-0.01f, -1},
        {-1.f, -1},
        {7.f, 7},
        {1.0e9f, 100000000},
        {-1.0e9f, -100000000},
        {std::numeric_limits<float>::infinity(), 100000000},
        {-std::numeric_limits<float>::infinity(), -100000000},
        {std::numeric_limits<float>::quiet_NaN(), -100000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnchorGrid::cellOf(c.value), c.cell) << c.value;
}

// A grid of cell codes, 45 x 37 (blocks of 8 cells do not divide it): code 2
// on a filled patch, on scattered cells, along the last row and column and on
// the last cell; other codes elsewhere.
std::vector<AnchorGrid::CellCode> cellGrid(int columns, int rows)
{
    std::vector<AnchorGrid::CellCode> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const bool patch = column >= 9 && column < 17 && row >= 3 && row < 12;
            const bool scatter = (column * 31 + row * 17) % 11 == 0;
            const bool edge = row == rows - 1 || column == columns - 1;
            cells[static_cast<std::size_t>(row * columns + column)] =
                static_cast<AnchorGrid::CellCode>(patch || scatter || edge ? 2 : (column + row) % 3 == 0 ? 1 : 3);
        }
    return cells;
}

// The anchors of the cells of a code, as a room adds them: row by row.
std::vector<sf::Vector2f> anchorsOfCode(const std::vector<AnchorGrid::CellCode>& cells, int columns,
                                        AnchorGrid::CellCode code)
{
    std::vector<sf::Vector2f> anchors;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == code)
            anchors.emplace_back(static_cast<float>(static_cast<int>(i) % columns),
                                 static_cast<float>(static_cast<int>(i) / columns + 1));
    return anchors;
}

// Derived from the cells, the grid keeps no anchor, and finds what a brute-force
// scan of the anchors finds.
TEST(AnchorGrid, AnchorsDerivedFromTheCellsAreWhatABruteForceScanFinds)
{
    const int columns = 45;
    const int rows = 37;
    const std::vector<AnchorGrid::CellCode> cells = cellGrid(columns, rows);
    const std::vector<sf::Vector2f> anchors = anchorsOfCode(cells, columns, 2);
    ASSERT_GT(anchors.size(), 100u);
    AnchorGrid grid;
    grid.deriveFrom(cells, columns, 2);
    for (const sf::Vector2f& anchor : anchors)
        grid.addCell(static_cast<int>(anchor.x), static_cast<int>(anchor.y) - 1);
    grid.file();
    EXPECT_EQ(grid.count(), anchors.size());
    std::vector<sf::Vector2f> found = {{99.f, 99.f}};
    grid.all(found);
    EXPECT_EQ(found, anchors);
    const Box boxes[] = {
        {9, 16, 4, 12},   // exactly the patch, in anchor rows (a cell's row + 1)
        {0, 44, 0, 0},    // row 0 of anchors: no cell stands there
        {44, 44, 0, 100},   // the last column
        {0, 100, 37, 37},   // the last row
        {-200, 200, -200, 200},
        {45, 60, 0, 40},   // right of the grid
        {7, 8, 7, 8},   // across a block's edge
        {4, 3, 0, 10},   // the wrong way round: nothing
        {std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max()},
    };
    for (const Box& box : boxes) {
        grid.find(box.firstColumn, box.lastColumn, box.firstRow, box.lastRow, found);
        EXPECT_EQ(found, bruteForce(anchors, box)) << describe(box);
    }
    for (int row = -2; row <= rows + 2; ++row)
        for (int column = -3; column <= columns + 2; ++column) {
            const Box box{column, column + 2, row, row + 1};
            grid.find(box.firstColumn, box.lastColumn, box.firstRow, box.lastRow, found);
            ASSERT_EQ(found, bruteForce(anchors, box)) << describe(box);
        }
}

// Cells that cannot be derived (another code, out of the grid's order, outside
// it, or no grid at all) turn the grid to a list of every anchor added, in the
// order added, found as listed anchors are.
TEST(AnchorGrid, CellsThatCannotBeDerivedAreListedInTheOrderAdded)
{
    const int columns = 45;
    const std::vector<AnchorGrid::CellCode> cells = cellGrid(columns, 37);
    // The code's first cells, as a room adds them, then others.
    std::vector<sf::Vector2i> first;
    for (const sf::Vector2f& anchor : anchorsOfCode(cells, columns, 2))
        first.emplace_back(static_cast<int>(anchor.x), static_cast<int>(anchor.y) - 1);
    first.resize(30);
    const auto after = [&first](std::size_t taken, std::vector<sf::Vector2i> more) {
        std::vector<sf::Vector2i> added(first.begin(), first.begin() + static_cast<long>(taken));
        added.insert(added.end(), more.begin(), more.end());
        return added;
    };
    struct Case {
        const char* name;
        bool derive;
        std::vector<sf::Vector2i> added;   // (column, row) of the cells, in the order added
    };
    const Case cases[] = {
        {"a cell of another code", true, after(20, {{1, 0}, first[20], first[21]})},
        {"a cell before the one added last", true, after(20, {first[10], first[20]})},
        {"a cell added twice", true, after(20, {first[19]})},
        {"a cell outside the grid", true, after(20, {{45, 3}, {-1, 0}, first[20]})},
        {"no grid", false, {{3, 4}, {1, 1}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnchorGrid grid;
        if (c.derive)
            grid.deriveFrom(cells, columns, 2);
        std::vector<sf::Vector2f> anchors;
        for (const sf::Vector2i& cell : c.added) {
            grid.addCell(cell.x, cell.y);
            anchors.emplace_back(static_cast<float>(cell.x), static_cast<float>(cell.y + 1));
        }
        EXPECT_EQ(grid.count(), anchors.size());
        std::vector<sf::Vector2f> found;
        grid.all(found);
        EXPECT_EQ(found, anchors);
        // Found before filing (one by one) and after it (through the blocks) alike.
        for (const bool filed : {false, true}) {
            if (filed)
                grid.file();
            for (const Box& box : {Box{-10, 100, -10, 100}, Box{0, 20, 0, 3}, Box{45, 45, 4, 4}, Box{-1, 5, 0, 6}}) {
                grid.find(box.firstColumn, box.lastColumn, box.firstRow, box.lastRow, found);
                EXPECT_EQ(found, bruteForce(anchors, box)) << describe(box) << (filed ? ", filed" : "");
            }
        }
    }
}

}   // namespace

