#include "world/rectangle_index.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// What the index must answer: every rectangle sharing a pixel with the area on
// the picture, each once, in increasing order.
std::vector<std::uint32_t> meeting(const std::vector<sf::IntRect>& rectangles, const sf::IntRect& area,
                                   sf::Vector2i picture)
{
    const sf::IntRect onPicture(0, 0, picture.x, picture.y);
    sf::IntRect shown;
    std::vector<std::uint32_t> numbers;
    if (!area.intersects(onPicture, shown))
        return numbers;
    for (std::size_t i = 0; i < rectangles.size(); ++i)
        if (rectangles[i].intersects(shown))
            numbers.push_back(static_cast<std::uint32_t>(i));
    return numbers;
}

TEST(RectangleIndexTest, FindsEachRectangleMeetingTheAreaOnceInIncreasingOrder)
{
    const sf::Vector2i picture(300, 200);
    const std::vector<sf::IntRect> rectangles = {
        {0, 0, 16, 16},       // the first block's corner
        {60, 60, 10, 10},     // across four blocks
        {-20, 180, 40, 40},   // past the left and bottom edges
        {290, -30, 48, 56},   // past the top and right edges
        {100, 100, 0, 10},    // no pixels
        {130, 40, 140, 120},  // across many blocks
        {64, 64, 1, 1},       // one pixel on a block's corner
        {400, 300, 16, 16},   // wholly off the picture
    };
    RectangleIndex index;
    index.build(rectangles, 300, 200);
    const sf::IntRect areas[] = {
        {0, 0, 300, 200},   {0, 0, 1, 1},      {63, 63, 2, 2},    {64, 64, 1, 1},   {65, 65, 100, 100},
        {-100, -100, 50, 50}, {250, 150, 500, 500}, {295, 0, 5, 5}, {15, 15, 1, 1}, {16, 16, 44, 44},
        {100, 100, 1, 1},   {0, 190, 20, 10},  {-5, 185, 10, 10}, {400, 300, 16, 16}, {10, 10, 0, 5},
    };
    std::vector<std::uint32_t> found;
    for (const sf::IntRect& area : areas) {
        index.find(area, found);
        EXPECT_EQ(found, meeting(rectangles, area, picture))
            << "area " << area.left << ", " << area.top << ", " << area.width << " x " << area.height;
    }
    EXPECT_EQ(index.size(), rectangles.size());
    EXPECT_EQ(index.rectangle(5), rectangles[5]);
}

TEST(RectangleIndexTest, AnIndexOfNothingFindsNothing)
{
    std::vector<std::uint32_t> found{7};
    RectangleIndex empty;
    empty.find({0, 0, 10, 10}, found);
    EXPECT_TRUE(found.empty());
    RectangleIndex noPicture;
    noPicture.build({{0, 0, 10, 10}}, 0, 0);
    found = {7};
    noPicture.find({0, 0, 10, 10}, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
