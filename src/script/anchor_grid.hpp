#pragma once
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// Points in cells (the anchors of a room's pictures) filed by the block of
// cells they stand on, so that those in a rectangle of cells are found without
// looking at the others: a query costs the blocks it touches, whatever the
// size of the room.
class AnchorGrid final {
public:
    // The whole cell a coordinate in cells lies in (rounded down), kept far
    // inside the int range (infinities and NaN included).
    static int cellOf(float value);

    // Files the anchors; anchor i is found as number i.
    void build(const std::vector<sf::Vector2f>& anchors);
    bool builtFor(std::size_t anchorCount) const { return built && count == anchorCount; }
    // The numbers of the anchors whose cell lies in the given column and row
    // ranges (inclusive), in increasing order; none when a range is empty.
    void find(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<std::uint32_t>& found) const;

private:
    struct Member {
        std::uint32_t number;
        int column;
        int row;
    };

    int blockSize = 8;   // cells along each side of a block
    bool built = false;
    std::size_t count = 0;
    int firstBlockColumn = 0;
    int firstBlockRow = 0;
    int blockColumns = 0;
    int blockRows = 0;
    std::vector<std::uint32_t> blockStart;   // per block: where its anchors start in `members`
    std::vector<Member> members;   // block after block, each block in anchor order
};
