#include "world/walking_scene.hpp"

#include "save/save_game.hpp"
#include "support/test_environment.hpp"
#include "unit/script/action_test_support.hpp"
#include "unit/world/world_test_support.hpp"
#include "world/player.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// A room picture with a pattern (so a picture placed one pixel off shows), and
// render pictures with see-through parts in front of and behind the player.
class RoomPictureDrawingTest : public ::testing::Test {
protected:
    RoomPictureDrawingTest()
    {
        borrowBuiltPictures(dir);
        CapturedStream quiet(std::cerr);  // the empty save reports its missing files
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
    }
    ~RoomPictureDrawingTest() override { currentSave = nullptr; }

    void writeRoom(const std::string& id, int width, int height, bool oneSeeThroughPixel)
    {
        std::map<std::pair<int, int>, int> codes;
        for (int column = 1; column < width; column += 3)
            for (int row = 1; row < height; row += 2)
                codes[{column, row}] = 1 + (column + row) % 2;
        dir.writeFile("Files/rooms/" + id + "/format.txt",
                      gridText(width, height, codes,
                               "0 0 0\n1 0 1\n2 i\nbush.png\nfront\n2 0 1\n2 i\nrug.png\nback\n"));
        sf::Image picture;
        picture.create(static_cast<unsigned>(width) * 16, static_cast<unsigned>(height) * 16);
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            for (unsigned y = 0; y < picture.getSize().y; ++y)
                picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 3), static_cast<sf::Uint8>(y * 5),
                                                 static_cast<sf::Uint8>((x ^ y) & 0xff)));
        if (oneSeeThroughPixel)
            picture.setPixel(40, 40, sf::Color(200, 100, 50, 128));
        ASSERT_TRUE(picture.saveToFile("Files/rooms/" + id + "/image.png"));
        for (const char* file : {"bush.png", "rug.png"}) {
            sf::Image small;
            small.create(16, 24);
            for (unsigned x = 0; x < 16; ++x)
                for (unsigned y = 0; y < 24; ++y)
                    small.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 16), file[0] == 'b' ? 200 : 40,
                                                   static_cast<sf::Uint8>(y * 10),
                                                   static_cast<sf::Uint8>((x + y) % 3 == 0 ? 0 : 150)));
            ASSERT_TRUE(small.saveToFile("Files/rooms/" + id + "/" + file));
        }
    }

    TempGameDir dir{false};
    FakeKeyboard keys;
    std::unique_ptr<SaveGame> save;
};

sf::Image frameOf(const WalkingScene& scene, sf::Vector2u window, bool clear)
{
    sf::RenderTexture target;
    target.create(window.x, window.y);
    // The window keeps the view it opened with; the scene's transform fits the design area into it.
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    // What the previous frame left behind.
    target.clear(sf::Color(255, 0, 255));
    if (clear)
        target.clear(sf::Color::Black);
    target.draw(scene, sf::RenderStates(scene.transform));
    target.display();
    return target.getTexture().copyToImage();
}

bool samePixels(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}

// An opaque room picture is drawn without blending, and the frame skips the
// clear (and the scenes beneath) when the picture hides the whole window: the
// frame must show the very pixels of the old way, a clear and a blended picture.
TEST_F(RoomPictureDrawingTest, AnOpaquePictureThatHidesTheWindowDrawsTheSameFrameWithoutAClear)
{
    writeRoom("big", 30, 20, false);
    writeRoom("seethrough", 30, 20, true);
    writeRoom("small", 8, 6, false);
    struct Case {
        const char* room;
        sf::Vector2f player;
        sf::Vector2u window;
        bool covers;
    };
    const Case cases[] = {
        {"big", {15.3f, 10.6f}, {800, 600}, true},     {"big", {0.5f, 0.5f}, {800, 600}, true},
        {"big", {29.5f, 19.5f}, {800, 600}, true},     {"big", {15.3f, 10.6f}, {1600, 600}, true},
        {"big", {0.5f, 10.f}, {1600, 600}, false},     {"big", {15.f, 10.f}, {600, 1000}, false},
        {"big", {17.77f, 9.1f}, {1024, 768}, true},    {"seethrough", {15.3f, 10.6f}, {800, 600}, false},
        {"small", {4.f, 3.f}, {800, 600}, false},
    };
    for (const Case& c : cases) {
        WalkingScene scene(c.room);
        scene.onResize(c.window.x, c.window.y);
        scene.currentPlayer().x = c.player.x;
        scene.currentPlayer().y = c.player.y;
        scene.update(1.f / 60.f);
        sf::RenderTexture probe;
        probe.create(c.window.x, c.window.y);
        probe.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
        const bool covers = scene.coversWindow(probe);
        EXPECT_EQ(covers, c.covers) << c.room << " at " << c.player.x << ", " << c.player.y;
        const sf::Image now = frameOf(scene, c.window, !covers);
        // The old way: a clear, and the picture blended like any other.
        Room& room = scene.currentRoom();
        const bool opaque = room.pictureOpaque;
        room.pictureOpaque = false;
        const sf::Image before = frameOf(scene, c.window, true);
        room.pictureOpaque = opaque;
        EXPECT_TRUE(samePixels(now, before)) << c.room << " at " << c.player.x << ", " << c.player.y << " in "
                                             << c.window.x << " x " << c.window.y;
    }
}

TEST_F(RoomPictureDrawingTest, OnlyAPictureWithoutSeeThroughPixelsIsOpaque)
{
    writeRoom("big", 30, 20, false);
    writeRoom("seethrough", 30, 20, true);
    EXPECT_TRUE(WalkingScene("big").currentRoom().pictureOpaque);
    EXPECT_FALSE(WalkingScene("seethrough").currentRoom().pictureOpaque);
    CapturedStream errors(std::cerr);
    EXPECT_FALSE(WalkingScene("missing").currentRoom().pictureOpaque);
}

// A picture wider than the graphics card's largest texture cannot be shown: the
// reader says so with the path, and the room plays on without a picture.
TEST_F(RoomPictureDrawingTest, APictureLargerThanTheLargestTextureIsReportedWithItsPath)
{
    dir.writeFile("Files/rooms/wide/format.txt", uniformRoomText(1, 4));
    const unsigned largest = sf::Texture::getMaximumSize();
    sf::Image picture;
    picture.create(largest + 1, 1, sf::Color::Red);
    ASSERT_TRUE(picture.saveToFile("Files/rooms/wide/image.png"));
    CapturedStream errors(std::cerr);
    WalkingScene scene("wide");
    EXPECT_EQ(scene.currentRoom().picture.getSize(), sf::Vector2u(0, 0));
    EXPECT_FALSE(scene.currentRoom().pictureOpaque);
    const std::string report = errors.text();
    EXPECT_NE(report.find("Files/rooms/wide/image.png"), std::string::npos) << report;
    EXPECT_NE(report.find(std::to_string(largest + 1) + " x 1 pixels, larger than the " + std::to_string(largest)),
              std::string::npos)
        << report;
}

} // namespace
