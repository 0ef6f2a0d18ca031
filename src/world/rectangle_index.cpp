/*
 * Finds which of a fixed list of rectangles meet an area. Each rectangle is filed under every
 * square block of the picture it overlaps, in one flat members array whose block ranges blockStart
 * marks. build must run before find. A query visits only the blocks the area touches and returns
 * each matching index once, in increasing order.
 */
#include "world/rectangle_index.hpp"

#include <algorithm>
#include <numeric>

bool RectangleIndex::blocksOf(const sf::IntRect& area, int& firstColumn, int& lastColumn, int& firstRow,
                              int& lastRow) const
{
    // In long long: a rectangle far outside the picture must not wrap around into it.
    const long long left = std::max<long long>(area.left, 0);
    const long long top = std::max<long long>(area.top, 0);
    const long long right = std::min<long long>(static_cast<long long>(area.left) + area.width, pictureWidth);
    const long long bottom = std::min<long long>(static_cast<long long>(area.top) + area.height, pictureHeight);
    // A query that is empty or lies wholly outside the picture touches no block. A rectangle like
    // that is filed nowhere and is never found.
    if (area.width <= 0 || area.height <= 0 || left >= right || top >= bottom)
        return false;
    firstColumn = static_cast<int>(left / blockSide);
    // right and bottom are exclusive, hence the -1: with blocks of side B, an area from B - 4 that
    // is 8 wide spans columns 0 and 1.
    lastColumn = static_cast<int>((right - 1) / blockSide);
    firstRow = static_cast<int>(top / blockSide);
    lastRow = static_cast<int>((bottom - 1) / blockSide);
    return true;
}

void RectangleIndex::build(std::vector<sf::IntRect> filed, unsigned width, unsigned height)
{
    rectangles = std::move(filed);
    // The cap keeps the sizes within int.
    pictureWidth = static_cast<int>(std::min(width, 1u << 30));
    pictureHeight = static_cast<int>(std::min(height, 1u << 30));
    blockColumns = (pictureWidth + blockSide - 1) / blockSide;
    blockRows = (pictureHeight + blockSide - 1) / blockSide;
    blockStart.assign(static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows) + 1, 0);
    members.clear();
    // Counting sort, twice over the same walk: first the sizes of the blocks, then their members.
    const auto visit = [this](auto&& file) {
        for (std::size_t i = 0; i < rectangles.size(); ++i) {
            int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
            if (!blocksOf(rectangles[i], firstColumn, lastColumn, firstRow, lastRow))
                continue;
            for (int row = firstRow; row <= lastRow; ++row)
                for (int column = firstColumn; column <= lastColumn; ++column)
                    file(static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) +
                             static_cast<std::size_t>(column),
                         static_cast<std::uint32_t>(i));
        }
    };
    visit([this](std::size_t block, std::uint32_t) { ++blockStart[block + 1]; });
    // Counts stored one slot ahead become starts. Counts 2, 1, 3 give 0, 2, 3, 6, so block b holds
    // members blockStart[b] up to blockStart[b + 1].
    std::partial_sum(blockStart.begin(), blockStart.end(), blockStart.begin());
    members.resize(blockStart.back());
    // These are write cursors, one per block. The second walk goes in increasing rectangle order,
    // so each block's members come out increasing.
    std::vector<std::uint32_t> next(blockStart.begin(), blockStart.end() - 1);
    visit([this, &next](std::size_t block, std::uint32_t number) { members[next[block]++] = number; });
}

void RectangleIndex::find(const sf::IntRect& area, std::vector<std::uint32_t>& found) const
{
    found.clear();
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!blocksOf(area, firstColumn, lastColumn, firstRow, lastRow))
        return;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t block =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) + static_cast<std::size_t>(column);
            for (std::uint32_t m = blockStart[block]; m < blockStart[block + 1]; ++m) {
                const std::uint32_t number = members[m];
                // A rectangle over several blocks is taken in the first of them the area touches.
                int ownFirstColumn = 0, ownLastColumn = 0, ownFirstRow = 0, ownLastRow = 0;
                blocksOf(rectangles[number], ownFirstColumn, ownLastColumn, ownFirstRow, ownLastRow);
                // Only the block at the top-left corner of the area's and the rectangle's
                // overlapping block ranges takes the rectangle. That block is visited exactly
                // once, so a rectangle spread over several blocks is reported once.
                if (column != std::max(firstColumn, ownFirstColumn) || row != std::max(firstRow, ownFirstRow))
                    continue;
                if (rectangles[number].intersects(area))
                    found.push_back(number);
            }
        }
    // Blocks are visited row by row, so indices from different blocks come out unordered.
    std::sort(found.begin(), found.end());
}
