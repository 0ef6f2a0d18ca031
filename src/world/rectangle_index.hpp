#pragma once
#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <vector>

// Rectangles of pixels inside a picture (the pictures composed onto a room
// picture) filed by the square blocks of the picture they touch, so that those
// meeting an area are found without looking at the others: a query costs the
// blocks it touches and the rectangles filed there.
class RectangleIndex final {
public:
    // Files the rectangles over a picture of `width` x `height` pixels;
    // rectangle i is found as number i. Parts outside the picture are never
    // found, and a rectangle without pixels is never found.
    void build(std::vector<sf::IntRect> rectangles, unsigned width, unsigned height);
    // The numbers of the rectangles that share at least one pixel with `area`, in increasing order.
    void find(const sf::IntRect& area, std::vector<std::uint32_t>& found) const;
    const sf::IntRect& rectangle(std::uint32_t number) const { return rectangles[number]; }
    std::size_t size() const { return rectangles.size(); }

private:
    // The blocks that `area` touches, clipped to the picture; false when none.
    bool blocksOf(const sf::IntRect& area, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) const;

    static constexpr int blockSide = 64;   // pixels along each side of a block
    int pictureWidth = 0;
    int pictureHeight = 0;
    int blockColumns = 0;
    int blockRows = 0;
    std::vector<sf::IntRect> rectangles;
    std::vector<std::uint32_t> blockStart;   // per block: where its rectangles start in `members`
    std::vector<std::uint32_t> members;      // block after block, each block in increasing order
};
