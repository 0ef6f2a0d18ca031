#pragma once
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// Points in cells (the anchors of a room's pictures) filed by the block of
// cells they stand on, so that those in a rectangle of cells are found without
// looking at the others: a query costs the blocks it touches, whatever the
// size of the room.
//
// The anchors of a picture action are the bottom-left corners of the cells that
// carry its code, and a large room has millions: those are derived from the
// room's cells rather than kept, the grid holding one bit per block of cells
// (does any of its cells carry the code). Anchors that cannot be derived so
// (given as a list, or cells outside a grid or out of its order) are kept,
// each with its cell, in the grid.
class AnchorGrid final {
public:
    using CellCode = std::uint16_t;

    // The whole cell a coordinate in cells lies in (rounded down), kept far
    // inside the int range (infinities and NaN included).
    static int cellOf(float value);

    // Files the anchors given, kept in the grid; anchor i is found i-th.
    void build(const std::vector<sf::Vector2f>& anchors);
    bool builtFor(std::size_t anchorCount) const { return built && count() == anchorCount; }

    // Starts an empty grid whose anchors stand on cells of `cells` (`width`
    // cells a row, row after row) that carry `code`, for a caller that adds
    // every such cell, row by row (as a room hands its cells to its actions):
    // the anchors are then every cell of the code up to the latest one added.
    // The cells must outlive the grid and keep their codes.
    void deriveFrom(const std::vector<CellCode>& cells, int width, CellCode code);
    // Adds the anchor of cell (column, row), at (column, row + 1). Derived while
    // the cell carries the code and comes after the one added before it;
    // otherwise the grid lists every anchor from then on (this one too), as
    // build() does, filed by the next file().
    void addCell(int column, int row);
    // Files the listed anchors added since the last filing (a derived grid is always filed).
    void file();

    std::size_t count() const;
    // The anchors whose cell lies in the given column and row ranges (inclusive),
    // in anchor order (listed: the order they were added; derived: row by row);
    // none when a range is empty.
    void find(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<sf::Vector2f>& found) const;
    // Every anchor, in anchor order.
    void all(std::vector<sf::Vector2f>& found) const;

private:
    struct Member {
        std::uint32_t number;
        int column;
        int row;
    };

    void listDerived();
    void findDerived(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<sf::Vector2f>& found) const;
    void findListed(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<sf::Vector2f>& found) const;

    bool built = false;
    // Derived anchors: the cells, the code and which blocks hold any of its cells.
    const std::vector<CellCode>* cells = nullptr;
    int cellColumns = 0;
    int cellRows = 0;
    CellCode code = 0;
    std::size_t derivedCount = 0;
    std::size_t lastCell = 0;   // the index of the latest cell added, while derivedCount > 0
    int cellBlockColumns = 0;
    std::vector<std::uint64_t> blocksHolding;   // a bit per block of blockCells x blockCells cells, row by row

    // Listed anchors, and their filing (members() covers the first `filedCount`).
    std::vector<sf::Vector2f> anchors;
    std::size_t filedCount = 0;
    int blockSize = 8;   // cells along each side of a block
    int firstBlockColumn = 0;
    int firstBlockRow = 0;
    int blockColumns = 0;
    int blockRows = 0;
    std::vector<std::uint32_t> blockStart;   // per block: where its anchors start in `members`
    std::vector<Member> members;   // block after block, each block in anchor order
    mutable std::vector<std::uint32_t> numbers;   // scratch of a query, kept to spare allocations
};
