#include "script/render_action.hpp"

#include "scene/video_like_scene.hpp"
#include "support/test_environment.hpp"
#include "unit/script/action_test_support.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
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
    // Larger than the view, so that a focus at the origin shows the room from its corner.
    return gridText(16, 16, {{{3, 5}, 1}}, "0 0 0\n1 0 1\n2 i\nstatue.png\n" + layer + "\n");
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
    ASSERT_EQ(statue.anchorCount(), 1u);
    EXPECT_EQ(statue.anchorList(), std::vector<sf::Vector2f>{sf::Vector2f(3.f, 6.f)});
    statue.reposition();
    EXPECT_EQ(statue.placeOnScreen({3.f, 6.f}), sf::Vector2f(192.f, 384.f));
    // Covering cells (3, 4) and (3, 5): design units 192..256 by 256..384.
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    target.clear(sf::Color::Black);
    statue.drawFront(target, {});
    target.display();
    const sf::Image shown = target.getTexture().copyToImage();
    EXPECT_EQ(shown.getPixel(192, 256), sf::Color::Green);
    EXPECT_EQ(shown.getPixel(255, 383), sf::Color::Green);
    EXPECT_EQ(shown.getPixel(191, 300), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(256, 300), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(200, 255), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(200, 384), sf::Color::Black);

    world.room->focusX = 10.f;   // the camera follows the player
    world.room->focusY = 7.f;
    statue.reposition();
    const sf::Vector2f origin = world.room->cameraOrigin();
    EXPECT_EQ(statue.placeOnScreen({3.f, 6.f}), sf::Vector2f((3.f - origin.x) * 64.f, (6.f - origin.y) * 64.f));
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
    EXPECT_EQ(lamps.anchorList(), (std::vector<sf::Vector2f>{{0.f, 1.f}, {2.f, 2.f}}));
    EXPECT_EQ(lamps.anchorCount(), 2u);
    EXPECT_EQ(lamps.texture.getSize(), sf::Vector2u(16, 16));
    auto& unused = world.action<RenderAction>(2);
    EXPECT_FALSE(unused.loaded);
    EXPECT_EQ(unused.anchorCount(), 0u);
    EXPECT_TRUE(unused.anchorList().empty());
    EXPECT_EQ(unused.texture.getSize(), sf::Vector2u(0, 0));
}

// A room hands an action every cell of its code, and the action reads its
// anchors off the room's cells; cells given any other way are kept as given.
TEST(RenderAction, CellsGivenOutsideTheRoomsHandingAreKeptAsGiven)
{
    RenderAction loose({"lamp.png", "front"});
    loose.addCell(3, 4);
    loose.addCell(1, 1);
    EXPECT_EQ(loose.anchorList(), (std::vector<sf::Vector2f>{{3.f, 5.f}, {1.f, 2.f}}));

    TempGameDir dir(false);
    writePicture(dir, "lamp.png", 16, 16, sf::Color::Yellow);
    PreparedRoom world(gridText(4, 3, {{{0, 0}, 1}, {{2, 1}, 1}}, "0 0 0\n1 0 1\n2 i\nlamp.png\nfront\n"));
    auto& lamps = world.action<RenderAction>(1);
    lamps.addCell(1, 2);   // a cell of code 0, after the room's handing
    lamps.afterCells();
    EXPECT_EQ(lamps.anchorList(), (std::vector<sf::Vector2f>{{0.f, 1.f}, {2.f, 2.f}, {1.f, 3.f}}));
    EXPECT_EQ(lamps.anchorCount(), 3u);
}

TEST(RenderAction, AMissingPictureDrawsNothingAndPlayGoesOn)
{
    TempGameDir dir(false);
    PreparedRoom world(roomWithPicture("front"));
    auto& statue = world.action<RenderAction>(1);
    EXPECT_TRUE(statue.loaded) << "the load is not retried";
    EXPECT_EQ(statue.texture.getSize(), sf::Vector2u(0, 0));
    statue.reposition();
    statue.update(0.5f);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    target.clear(sf::Color::Blue);
    statue.drawFront(target, {});
    target.display();
    sf::Image blue;
    blue.create(800, 600, sf::Color::Blue);
    const sf::Image shown = target.getTexture().copyToImage();
    EXPECT_EQ(std::memcmp(shown.getPixelsPtr(), blue.getPixelsPtr(), 800 * 600 * 4), 0);
}

// A picture two cells tall with a pattern and see-through parts (or none, for an
// opaque picture), so that neighbouring pictures overlap and the order of drawing shows.
void writePatternPicture(const TempGameDir& dir, const std::string& file, bool opaque = false)
{
    sf::Image picture;
    picture.create(16, 32);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 16; ++x)
            picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 16), static_cast<sf::Uint8>(y * 8),
                                             static_cast<sf::Uint8>((x + y) % 2 * 255),
                                             static_cast<sf::Uint8>(opaque ? 255 : (x * 7 + y * 3) % 4 == 0 ? 0 : 160 + y)));
    std::filesystem::create_directories(dir.path() / "Files" / "rooms" / "here");
    ASSERT_TRUE(picture.saveToFile((dir.path() / "Files" / "rooms" / "here" / file).string()));
}

// What one sprite per cell, drawn one by one, shows: each sprite placed as its
// anchor and the camera say (the way the room drew its pictures before the batch).
sf::Image drawnOneByOne(const RenderAction& pictures, sf::Vector2f origin, bool placed, sf::Vector2u size,
                        const sf::Transform& transform)
{
    sf::RenderTexture target;
    target.create(size.x, size.y);
    target.clear(sf::Color(40, 40, 40));
    const sf::Texture* texture = pictures.texture.get();
    if (!texture) {
        // An action that stands on no cell has no texture and draws nothing.
        EXPECT_EQ(pictures.anchorCount(), 0u) << "the picture action made no texture at its first cell";
        return target.getTexture().copyToImage();
    }
    for (const sf::Vector2f& anchor : pictures.anchorList()) {
        sf::Sprite sprite(*texture, pictures.frameRect());
        sprite.setScale(4.f, 4.f);
        sprite.setOrigin(0.f, static_cast<float>(pictures.texture.getSize().y));
        sprite.setPosition(placed ? sf::Vector2f((anchor.x - origin.x) * 64.f, (anchor.y - origin.y) * 64.f)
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

// A render action draws only the pictures that show, in one batch (an opaque
// picture without blending): the screen must not tell the difference from every
// sprite drawn one by one, blended, wherever the camera stands and whatever the
// window's shape (a wide or tall window shows more of the room).
TEST(RenderAction, DrawsExactlyWhatItsSpritesOneByOneWouldDraw)
{
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque picture" : "see-through picture");
        TempGameDir dir(false);
        writePatternPicture(dir, "statue.png", opaque);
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
            EXPECT_EQ(statues.opaque, opaque);
        }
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

// A strip of four frames, 8 pixels wide each, every frame its own colour with a
// see-through corner.
void writeStrip(const TempGameDir& dir, const std::string& file, unsigned frames, unsigned frameWidth)
{
    sf::Image strip;
    strip.create(frames * frameWidth, 16);
    for (unsigned x = 0; x < frames * frameWidth; ++x)
        for (unsigned y = 0; y < 16; ++y) {
            const unsigned frame = x / frameWidth;
            strip.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(60 * frame + 10), static_cast<sf::Uint8>(x * 5),
                                           static_cast<sf::Uint8>(y * 9), x % frameWidth + y < 3 ? 0 : 255));
        }
    std::filesystem::create_directories(dir.path() / "Files" / "rooms" / "here");
    ASSERT_TRUE(strip.saveToFile((dir.path() / "Files" / "rooms" / "here" / file).string()));
}

// Line 3 "frames <count> <milliseconds>": the picture is a strip of frames shown
// in turn; each frame is drawn as a sprite showing just that part would be.
TEST(RenderAction, AStripOfFramesShowsEachFrameInTurn)
{
    TempGameDir dir(false);
    writeStrip(dir, "flame.png", 4, 8);
    std::map<std::pair<int, int>, int> codes = {{{2, 3}, 1}, {{3, 3}, 1}, {{7, 5}, 1}};
    PreparedRoom world(gridText(12, 9, codes, "0 0 0\n1 0 1\n3 i\nflame.png\nfront\nframes 4 100\n"));
    auto& flames = world.action<RenderAction>(1);
    EXPECT_EQ(flames.frameCount, 4);
    EXPECT_EQ(flames.frameMilliseconds, 100);
    flames.reposition();
    struct Step {
        float dt;
        int frame;
    };
    // 0.25 s is the third frame, a whole round (0.4 s) later the same one, and so on.
    const Step steps[] = {{0.f, 0}, {0.05f, 0}, {0.06f, 1}, {0.14f, 2}, {0.4f, 2}, {0.1f, 3}, {0.1f, 0}, {0.f, 0}};
    sf::Image previous;
    for (const Step& step : steps) {
        flames.update(step.dt);
        EXPECT_EQ(flames.frame, step.frame);
        EXPECT_EQ(flames.frameRect(), sf::IntRect(8 * step.frame, 0, 8, 16));
        const sf::Image batched = drawnByTheAction(flames, {800, 600}, {});
        EXPECT_TRUE(samePixels(batched, drawnOneByOne(flames, world.room->cameraOrigin(), true, {800, 600}, {})))
            << "frame " << step.frame;
        // The frame's own colour shows on the cell (2, 3): its picture covers 128..160 by 192..256.
        EXPECT_EQ(batched.getPixel(150, 240).r, 60 * step.frame + 10) << "frame " << step.frame;
    }
}

TEST(RenderAction, AFramesLineThatCannotBeShownIsReportedAndThePictureStaysWholeAndStill)
{
    TempGameDir dir(false);
    writeStrip(dir, "flame.png", 4, 8);
    struct Case {
        std::string line;
        std::string report;   // empty: nothing to report
        int frameCount;
    };
    const Case cases[] = {
        {"frames 4 100", "", 4},
        {"  frames\t2 250 ", "", 2},
        {"frames 3 100", "32 pixels wide, which does not divide into 3 equal frames", 1},
        {"frames 0 100", "frame count 0 is outside 1..4096", 1},
        {"frames 2 0", "frame time 0 ms is outside 1..3600000", 1},
        {"frames 2", "is not \"frames <count> <milliseconds>\"", 1},
        {"frames two 100", "is not \"frames <count> <milliseconds>\"", 1},
        {"frames 2 100 more", "is not \"frames <count> <milliseconds>\"", 1},
        {"a note for the painter", "", 1},
    };
    for (const Case& c : cases) {
        CapturedStream errors(std::cerr);
        PreparedRoom world(gridText(4, 4, {{{1, 1}, 1}}, "0 0 0\n1 0 1\n3 i\nflame.png\nback\n" + c.line + "\n"));
        auto& flames = world.action<RenderAction>(1);
        EXPECT_EQ(flames.frameCount, c.frameCount) << c.line;
        const std::string report = errors.text();
        if (c.report.empty()) {
            EXPECT_EQ(report, "") << c.line;
        } else {
            EXPECT_NE(report.find("flame.png"), std::string::npos) << c.line << ": " << report;
            EXPECT_NE(report.find(c.report), std::string::npos) << c.line << ": " << report;
        }
        flames.update(1.f);
        EXPECT_EQ(flames.frameRect().width, 32 / c.frameCount) << c.line;
    }
}

} // namespace
