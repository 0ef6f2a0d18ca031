#include "script/render_action.hpp"

#include "support/test_environment.hpp"
#include "unit/script/action_test_support.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

namespace {

// Writes a plain picture into the folder of the room "here".
void writePicture(const TempGameDir& dir, const std::string& file, unsigned width, unsigned height, sf::Color colour)
{
    sf::Image picture;
    picture.create(width, height, colour);
    std::filesystem::create_directories(dir.path() / "Files" / "rooms" / "here");
    ASSERT_TRUE(picture.saveToFile((dir.path() / "Files" / "rooms" / "here" / file).string()));
}

std::string roomWithPicture(const std::string& layer)
{
    return gridText(8, 8, {{{3, 5}, 1}}, "0 0 0\n1 0 1\n2 i\nstatue.png\n" + layer + "\n");
}

sf::Color pixelAt(const sf::RenderTexture& target, unsigned x, unsigned y)
{
    return target.getTexture().copyToImage().getPixel(x, y);
}

TEST(RenderAction, StandsThePictureOnItsCellAtTheRoomScale)
{
    TempGameDir dir(false);
    writePicture(dir, "statue.png", 16, 32, sf::Color::Green);
    PreparedRoom world(roomWithPicture("front"));
    auto& statue = world.action<RenderAction>(1);
    EXPECT_TRUE(statue.loaded);
    ASSERT_EQ(statue.sprites.size(), 1u);
    EXPECT_EQ(statue.anchors[0], sf::Vector2f(3.f, 6.f));
    statue.reposition();
    const sf::FloatRect bounds = statue.sprites[0].getGlobalBounds();
    EXPECT_EQ(bounds, sf::FloatRect(192.f, 256.f, 64.f, 128.f)) << "covering cells (3, 4) and (3, 5)";

    world.room->focusX = 10.f;   // the camera follows the player
    world.room->focusY = 7.f;
    statue.reposition();
    const sf::Vector2f origin = world.room->cameraOrigin();
    EXPECT_EQ(statue.sprites[0].getPosition(), sf::Vector2f((3.f - origin.x) * 64.f, (6.f - origin.y) * 64.f));
}

TEST(RenderAction, LineTwoChoosesTheLayer)
{
    TempGameDir dir(false);
    writePicture(dir, "statue.png", 16, 32, sf::Color::Green);
    struct Case {
        std::string line;
        bool behind;
    };
    const Case cases[] = {{"back", true}, {"b", true}, {"front", false}, {"", false}, {" back", false}};
    for (const Case& c : cases) {
        PreparedRoom world(roomWithPicture(c.line));
        auto& statue = world.action<RenderAction>(1);
        EXPECT_EQ(statue.behind, c.behind) << c.line;
        statue.reposition();
        sf::RenderTexture back;
        sf::RenderTexture front;
        ASSERT_TRUE(back.create(800, 600));
        ASSERT_TRUE(front.create(800, 600));
        back.clear(sf::Color::Black);
        front.clear(sf::Color::Black);
        statue.drawBack(back, {});
        statue.drawFront(front, {});
        back.display();
        front.display();
        EXPECT_EQ(pixelAt(back, 220, 300) == sf::Color::Green, c.behind) << c.line;
        EXPECT_EQ(pixelAt(front, 220, 300) == sf::Color::Green, !c.behind) << c.line;
    }
}

TEST(RenderAction, OnePictureServesEveryCellAndACodeWithoutCellsLoadsNothing)
{
    TempGameDir dir(false);
    writePicture(dir, "lamp.png", 16, 16, sf::Color::Yellow);
    // Code 2 is carried by no cell; code 3 makes the room read its record.
    PreparedRoom world(gridText(4, 3, {{{0, 0}, 1}, {{2, 1}, 1}, {{3, 2}, 3}},
                                "0 0 0\n1 0 1\n2 i\nlamp.png\nfront\n2 0 1\n2 i\nlamp.png\nback\n3 0 0\n"));
    auto& lamps = world.action<RenderAction>(1);
    EXPECT_EQ(lamps.anchors, (std::vector<sf::Vector2f>{{0.f, 1.f}, {2.f, 2.f}}));
    EXPECT_EQ(lamps.texture.getSize(), sf::Vector2u(16, 16));
    auto& unused = world.action<RenderAction>(2);
    EXPECT_FALSE(unused.loaded);
    EXPECT_TRUE(unused.sprites.empty());
    EXPECT_EQ(unused.texture.getSize(), sf::Vector2u(0, 0));
}

TEST(RenderAction, AMissingPictureDrawsNothingAndPlayGoesOn)
{
    TempGameDir dir(false);
    PreparedRoom world(roomWithPicture("front"));
    auto& statue = world.action<RenderAction>(1);
    EXPECT_TRUE(statue.loaded) << "the load is not retried";
    EXPECT_EQ(statue.texture.getSize(), sf::Vector2u(0, 0));
    statue.reposition();
    EXPECT_EQ(statue.sprites[0].getGlobalBounds().width, 0.f);
}

} // namespace
