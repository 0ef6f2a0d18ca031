#include "script/render_action.hpp"

#include "scene/video_like_scene.hpp"
#include "support/test_environment.hpp"
#include "unit/script/action_test_support.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstring>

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

// A picture two cells tall with a pattern and see-through parts, so that
// neighbouring pictures overlap and the order of drawing shows.
void writePatternPicture(const TempGameDir& dir, const std::string& file)
{
    sf::Image picture;
    picture.create(16, 32);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 16; ++x)
            picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 16), static_cast<sf::Uint8>(y * 8),
                                             static_cast<sf::Uint8>((x + y) % 2 * 255),
                                             static_cast<sf::Uint8>((x * 7 + y * 3) % 4 == 0 ? 0 : 160 + y)));
    std::filesystem::create_directories(dir.path() / "Files" / "rooms" / "here");
    ASSERT_TRUE(picture.saveToFile((dir.path() / "Files" / "rooms" / "here" / file).string()));
}

// What the sprites drawn one by one show, each placed as its anchor and the camera say.
sf::Image drawnOneByOne(const RenderAction& pictures, sf::Vector2f origin, bool placed, sf::Vector2u size,
                        const sf::Transform& transform)
{
    sf::RenderTexture target;
    target.create(size.x, size.y);
    target.clear(sf::Color(40, 40, 40));
    for (std::size_t i = 0; i < pictures.sprites.size(); ++i) {
        sf::Sprite sprite = pictures.sprites[i];
        sprite.setPosition(placed ? sf::Vector2f((pictures.anchors[i].x - origin.x) * 64.f,
                                                 (pictures.anchors[i].y - origin.y) * 64.f)
                                  : sf::Vector2f(0.f, 0.f));
        target.draw(sprite, sf::RenderStates(transform));
    }
    target.display();
    return target.getTexture().copyToImage();
}

sf::Image drawnByTheAction(const RenderAction& pictures, sf::Vector2u size, const sf::Transform& transform)
{
    sf::RenderTexture target;
    target.create(size.x, size.y);
    target.clear(sf::Color(40, 40, 40));
    pictures.drawFront(target, sf::RenderStates(transform));
    target.display();
    return target.getTexture().copyToImage();
}

bool samePixels(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}

// A render action draws only the pictures that show, in one batch: the screen must
// not tell the difference from every sprite drawn one by one, wherever the camera
// stands and whatever the window's shape (a wide or tall window shows more of the room).
TEST(RenderAction, DrawsExactlyWhatItsSpritesOneByOneWouldDraw)
{
    TempGameDir dir(false);
    writePatternPicture(dir, "statue.png");
    std::map<std::pair<int, int>, int> codes;
    for (int column = 0; column < 60; column += 3)
        for (int row = 0; row < 40; ++row)
            if ((column + row) % 4 != 1)
                codes[{column, row}] = 1;
    const std::string format = gridText(60, 40, codes, "0 0 0\n1 0 1\n2 i\nstatue.png\nfront\n");
    struct Case {
        sf::Vector2f focus;
        sf::Vector2u window;
    };
    const Case cases[] = {
        {{0.f, 0.f}, {800, 600}},      {{30.3f, 20.7f}, {800, 600}}, {{59.f, 39.f}, {800, 600}},
        {{17.25f, 9.5f}, {1600, 600}}, {{40.f, 30.f}, {600, 1000}},  {{22.f, 14.f}, {1024, 768}},
    };
    for (const Case& c : cases) {
        PreparedRoom world(format);
        auto& statues = world.action<RenderAction>(1);
        const sf::Transform fit =
            VideoLikeScene::centredFit(static_cast<float>(c.window.x), static_cast<float>(c.window.y));
        world.room->focusX = c.focus.x;
        world.room->focusY = c.focus.y;
        statues.reposition();
        const sf::Image batched = drawnByTheAction(statues, c.window, fit);
        const sf::Image single = drawnOneByOne(statues, world.room->cameraOrigin(), true, c.window, fit);
        EXPECT_TRUE(samePixels(batched, single)) << "focus " << c.focus.x << ", " << c.focus.y;
        sf::Image background;
        background.create(c.window.x, c.window.y, sf::Color(40, 40, 40));
        EXPECT_FALSE(samePixels(batched, background)) << "pictures show at focus " << c.focus.x << ", " << c.focus.y;
    }
}

TEST(RenderAction, BeforeTheFirstRepositionEveryPictureStandsAtTheTopLeftCorner)
{
    TempGameDir dir(false);
    writePatternPicture(dir, "statue.png");
    PreparedRoom world(gridText(30, 30, {{{3, 5}, 1}, {{20, 25}, 1}, {{29, 29}, 1}},
                                "0 0 0\n1 0 1\n2 i\nstatue.png\nfront\n"));
    const auto& statues = world.action<RenderAction>(1);
    // A tall window shows the area above the design area, where they stand.
    const sf::Vector2u tall(600, 1400);
    const sf::Transform fit = VideoLikeScene::centredFit(600.f, 1400.f);
    const sf::Image batched = drawnByTheAction(statues, tall, fit);
    EXPECT_TRUE(samePixels(batched, drawnOneByOne(statues, {}, false, tall, fit)));
    EXPECT_TRUE(samePixels(drawnByTheAction(statues, {800, 600}, {}),
                           drawnOneByOne(statues, {}, false, {800, 600}, {})));
}

} // namespace
