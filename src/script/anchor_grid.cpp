#include "script/anchor_grid.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
int blockOf(int cell, int blockSize)
{
    return cell >= 0 ? cell / blockSize : -((-cell + blockSize - 1) / blockSize);
}
}

int AnchorGrid::cellOf(float value)
{
    if (!(value > -1.0e8f))
        return -100000000;
    if (!(value < 1.0e8f))
        return 100000000;
    return static_cast<int>(std::floor(value));
}

void AnchorGrid::build(const std::vector<sf::Vector2f>& anchors)
{
    built = true;
    count = anchors.size();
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
    for (std::size_t i = 0; i < anchors.size(); ++i)
        members[next[blockNumber(anchors[i])]++] = {static_cast<std::uint32_t>(i), cellOf(anchors[i].x),
                                                    cellOf(anchors[i].y)};
}

void AnchorGrid::find(int firstColumn, int lastColumn, int firstRow, int lastRow,
                      std::vector<std::uint32_t>& found) const
{
    found.clear();
    if (members.empty() || firstColumn > lastColumn || firstRow > lastRow)
        return;
    const int fromColumn = std::max(blockOf(firstColumn, blockSize) - firstBlockColumn, 0);
    const int toColumn = std::min(blockOf(lastColumn, blockSize) - firstBlockColumn, blockColumns - 1);
    const int fromRow = std::max(blockOf(firstRow, blockSize) - firstBlockRow, 0);
    const int toRow = std::min(blockOf(lastRow, blockSize) - firstBlockRow, blockRows - 1);
    for (int row = fromRow; row <= toRow; ++row) {
        for (int column = fromColumn; column <= toColumn; ++column) {
            const std::size_t block = static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) +
                                      static_cast<std::size_t>(column);
            for (std::uint32_t i = blockStart[block]; i < blockStart[block + 1]; ++i) {
                const Member& member = members[i];
                if (member.column >= firstColumn && member.column <= lastColumn && member.row >= firstRow &&
                    member.row <= lastRow)
                    found.push_back(member.number);
            }
        }
    }
    // Blocks were visited row by row: put the anchors back in their own order.
    std::sort(found.begin(), found.end());
}
