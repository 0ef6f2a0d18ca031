#include "ornaments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
struct Pixel {
    int x;
    int y;
};

std::string where(const Pixel& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
}

// The little clocks of the school are a few pixels wide: their hands must still
// tell twenty to ten from ten, and ten from nine (the hour hand at ten rises
// towards the top left, at nine it lies flat). Hub at (7, 7), minute hand 3
// pixels, hour hand 2, as the wall clock, the window and the grandfather clock draw them.
TEST(ClockHands, SmallFacesTellTheHourTheStoryNames)
{
    struct Case {
        int hour;
        int minute;
        std::vector<Pixel> inked;
        std::vector<Pixel> bare;
    };
    const Case cases[] = {
        {10, 0, {{7, 4}, {7, 5}, {6, 6}, {5, 5}}, {{5, 7}, {6, 7}, {4, 10}}},
        {9, 0, {{7, 4}, {6, 7}, {5, 7}}, {{5, 5}, {6, 6}}},
        {9, 40, {{6, 7}, {5, 7}, {6, 8}, {5, 9}}, {{7, 4}, {5, 5}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(15, 15);
        drawClockHands(canvas, 7, 7, c.hour, c.minute, 3, 2, Colour::Ink);
        const std::string time = std::to_string(c.hour) + ":" + (c.minute < 10 ? "0" : "") + std::to_string(c.minute);
        for (const Pixel& p : c.inked)
            EXPECT_EQ(canvas.at(p.x, p.y), Colour::Ink) << time << " should ink " << where(p);
        for (const Pixel& p : c.bare)
            EXPECT_EQ(canvas.at(p.x, p.y), Colour::Clear) << time << " should leave " << where(p);
    }
}
