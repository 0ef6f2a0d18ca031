#include "world/composed_room_picture.hpp"

#include "save/save_game.hpp"
#include "script/render_action.hpp"
#include "support/test_environment.hpp"
#include "unit/script/action_test_support.hpp"
#include "unit/world/world_test_support.hpp"
#include "world/player.hpp"
#include "world/room.hpp"
#include "world/walking_scene.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

namespace {

constexpr float frameDt = 1.f / 60.f;

// The pictures of the test room, each with see-through and half see-through
// pixels, so a picture drawn twice, in the wrong order or one pixel off shows.
struct PictureFile {
    const char* name;
    unsigned width;
    unsigned height;
};
const PictureFile pictureFiles[] = {
    {"rug.png", 16, 24},  {"bush.png", 16, 24}, {"wheel.png", 32, 16}, {"stone.png", 32, 16},
    {"lamp.png", 16, 32}, {"tall.png", 16, 40}, {"tree.png", 48, 56},
};

// Codes of the room: 1 a rug behind the player; 2 a bush in front; 3 a wheel
// behind, turning (two frames); 4 a stone behind, wider than its cell, so it
// reaches over the wheel to its right and must be drawn after it; 5 a lamp in
// front while "lamp_out" is 0, nothing when it is 1 (the tall posts below the
// lamps reach over them); 6 a tall post in front; 7 a tree in front.
const char* const records = "0 0 0\n"
                            "1 0 1\n2 i\nrug.png\nback\n"
                            "2 0 1\n2 i\nbush.png\nfront\n"
                            "3 0 1\n3 i\nwheel.png\nback\nframes 2 100\n"
                            "4 0 1\n2 i\nstone.png\nback\n"
                            "5 0 1\n1 b the lamp\nvar lamp_out 0 1\n2 i\nlamp.png\nfront\n0 - nothing\n"
                            "6 0 1\n2 i\ntall.png\nfront\n"
                            "7 0 1\n2 i\ntree.png\nfront\n";

class ComposedRoomPictureTest : public ::testing::Test {
protected:
    ComposedRoomPictureTest()
    {
        keepGraphicsContext();
        for (const char* borrowed : {"global", "items", "other"})
            std::filesystem::create_directory_symlink(std::filesystem::path(QP_GAME_DIR) / "Files" / borrowed,
                                                      dir.path() / "Files" / borrowed);
        CapturedStream quiet(std::cerr);   // the empty save reports its missing files
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
        writeRoom();
    }
    ~ComposedRoomPictureTest() override { currentSave = nullptr; }

    // A 20 x 14 room with a picture on nearly every cell.
    void writeRoom()
    {
        const int width = 20;
        const int height = 14;
        std::map<std::pair<int, int>, int> codes;
        const int filling[3] = {1, 2, 6};
        for (int column = 1; column < width - 1; ++column)
            for (int row = 1; row < height - 1; ++row)
                codes[{column, row}] = filling[(column + 2 * row) % 3];
        // Two trees reach past the picture (above it, right of it), two stand on it.
        const std::pair<int, int> trees[] = {{1, 1}, {18, 6}, {9, 5}, {11, 9}};
        for (const auto& tree : trees)
            codes[tree] = 7;
        // Two wheels, the first with a stone on its left that reaches over it.
        codes[{7, 8}] = 4;
        codes[{8, 8}] = 3;
        codes[{12, 4}] = 3;
        codes[{4, 10}] = 5;
        codes[{5, 10}] = 5;
        dir.writeFile("Files/rooms/dense/format.txt", gridText(width, height, codes, records));
        sf::Image picture;
        picture.create(width * 16, height * 16);
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            for (unsigned y = 0; y < picture.getSize().y; ++y)
                picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 3), static_cast<sf::Uint8>(y * 5),
                                                 static_cast<sf::Uint8>((x ^ y) & 0xff)));
        ASSERT_TRUE(picture.saveToFile("Files/rooms/dense/image.png"));
        int seed = 1;
        for (const PictureFile& file : pictureFiles) {
            sf::Image small;
            small.create(file.width, file.height);
            for (unsigned x = 0; x < file.width; ++x)
                for (unsigned y = 0; y < file.height; ++y) {
                    const unsigned k = x * 7 + y * 3 + static_cast<unsigned>(seed);
                    const sf::Uint8 alpha = k % 5 == 0 ? 0 : (k % 5 == 1 ? 120 : 255);
                    small.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(k * 11), static_cast<sf::Uint8>(seed * 40),
                                                   static_cast<sf::Uint8>(y * 9), alpha));
                }
            ASSERT_TRUE(small.saveToFile("Files/rooms/dense/" + std::string(file.name)));
            ++seed;
        }
    }

    TempGameDir dir{false};
    FakeKeyboard keys;
    std::unique_ptr<SaveGame> save;
};

sf::Image frameOf(const WalkingScene& scene, sf::RenderTexture& target)
{
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    target.clear(sf::Color::Black);
    target.draw(scene, sf::RenderStates(scene.transform));
    target.display();
    return target.getTexture().copyToImage();
}

// Where two frames differ: none, or the number of differing pixels and the first of them.
std::string differences(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return "sizes differ";
    if (std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0)
        return std::string();
    std::size_t count = 0;
    std::string first;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y) && count++ == 0)
                first = " from (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ" + first;
}

const RenderAction& picturesOf(Room& room, int code)
{
    return dynamic_cast<const RenderAction&>(*room.cellTypes[static_cast<std::size_t>(code)].actions.front());
}

// Walks the room and compares, frame after frame, the frame drawn with the
// composed picture against every picture drawn in turn.
TEST_F(ComposedRoomPictureTest, DrawsTheSamePixelsAsDrawingEveryPicture)
{
    struct Case {
        const char* what;
        sf::Vector2f start;
        sf::Keyboard::Key walk;   // held all along; Unknown stands still
        int frames;
        int lampOutFrom;          // the frame "lamp_out" becomes 1; -1 never
        sf::Vector2u window;
        bool onPixelEdges;        // the room picture's pixel edges fall on pixel centres: nothing composed shown
    };
    const Case cases[] = {
        {"walking right through pictures behind and in front", {5.5f, 7.5f}, sf::Keyboard::Right, 100, -1, {800, 600},
         false},
        {"walking up behind the front pictures", {9.5f, 11.5f}, sf::Keyboard::Up, 100, -1, {800, 600}, false},
        {"walking down past the turning wheel", {8.5f, 5.5f}, sf::Keyboard::Down, 80, -1, {800, 600}, false},
        {"the lamps go out while walking", {2.5f, 10.8f}, sf::Keyboard::Right, 80, 41, {800, 600}, false},
        {"walking left in a scaled window", {14.5f, 6.5f}, sf::Keyboard::Left, 100, 61, {1024, 768}, false},
        {"walking up to the trees past the picture's edges", {16.5f, 8.5f}, sf::Keyboard::Up, 120, -1, {1366, 768},
         false},
        // The camera on half a screen pixel: every pixel edge of the room picture falls on a pixel centre.
        {"standing on half pixels", {9.5f + 1.f / 128.f, 7.5f + 1.f / 128.f}, sf::Keyboard::Unknown, 4, 2, {800, 600},
         true},
        {"standing on half pixels, scaled", {9.5f + 1.f / 256.f, 7.3f}, sf::Keyboard::Unknown, 2, -1, {1600, 1200},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save->setNumber(0, "lamp_out");
        WalkingScene scene("dense");
        scene.onResize(c.window.x, c.window.y);
        Room& room = scene.currentRoom();
        scene.currentPlayer().x = c.start.x;
        scene.currentPlayer().y = c.start.y;
        if (c.walk != sf::Keyboard::Unknown)
            keys.press(c.walk);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(c.window.x, c.window.y));
        target.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
        std::size_t mostHandedBack = 0;
        int compared = 0;
        int composedShown = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            if (frame == c.lampOutFrom)
                save->setNumber(1, "lamp_out");
            scene.update(frameDt);
            // Every other frame is compared (the canvas is kept right in the others too).
            if (frame % 2 == 1 && frame != c.lampOutFrom)
                continue;
            ++compared;
            composedShown += room.showsComposedPicture(target, scene.transform) ? 1 : 0;
            const sf::Image composed = frameOf(scene, target);
            mostHandedBack = std::max(mostHandedBack, room.composedPicture()->handedBackCount());
            room.useComposedPicture = false;
            const sf::Image everyPicture = frameOf(scene, target);
            room.useComposedPicture = true;
            ASSERT_EQ(differences(composed, everyPicture), "")
                << "frame " << frame << ", player at " << scene.currentPlayer().x << ", " << scene.currentPlayer().y;
        }
        keys.releaseAll();
        if (c.onPixelEdges) {
            EXPECT_EQ(composedShown, 0);
        } else {
            // Only a few frames put a pixel edge near a pixel centre.
            EXPECT_GT(composedShown, compared / 2);
            // The player stood behind front pictures on the way.
            EXPECT_GT(mostHandedBack, 0u);
        }
    }
}

// The camera moved by 1/512 of a screen pixel at a time across a whole pixel:
// the composed picture is shown wherever the room picture's pixel edges stand
// far enough from the pixel centres, and the frame stays the same throughout.
TEST_F(ComposedRoomPictureTest, ThePixelsStayTheSameAsTheCameraCrossesAPixel)
{
    WalkingScene scene("dense");
    scene.onResize(800, 600);
    Room& room = scene.currentRoom();
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    int composedShown = 0;
    int tried = 0;
    for (int step = 0; step < 512; step += step >= 240 && step < 272 ? 1 : 16) {
        SCOPED_TRACE("1/512 pixel step " + std::to_string(step));
        // A cell is 64 screen pixels here.
        scene.currentPlayer().x = 9.5f + static_cast<float>(step) / (64.f * 512.f);
        scene.currentPlayer().y = 7.3f;
        scene.update(frameDt);
        ++tried;
        composedShown += room.showsComposedPicture(target, scene.transform) ? 1 : 0;
        const sf::Image composed = frameOf(scene, target);
        room.useComposedPicture = false;
        const sf::Image everyPicture = frameOf(scene, target);
        room.useComposedPicture = true;
        ASSERT_EQ(differences(composed, everyPicture), "");
    }
    EXPECT_GT(composedShown, tried / 2);
    EXPECT_LT(composedShown, tried);
}

// A room picture of 8 x 4 tiles shown all over, more tiles than are kept: tiles
// are reused for other parts of the picture, and every frame, the first places
// seen again included, stays the same as drawing every picture.
TEST_F(ComposedRoomPictureTest, TilesReusedForOtherPartsOfTheRoomKeepThePixels)
{
    const int width = 128;
    const int height = 64;
    std::map<std::pair<int, int>, int> codes;
    for (int column = 1; column < width - 1; ++column)
        for (int row = 1; row < height - 1; ++row)
            if ((column * 7 + row * 5) % 3 != 0)
                codes[{column, row}] = (column + row) % 2 == 0 ? 1 : 2;
    dir.writeFile("Files/rooms/wide/format.txt", gridText(width, height, codes, records));
    sf::Image picture;
    picture.create(width * 16, height * 16);
    for (unsigned x = 0; x < picture.getSize().x; ++x)
        for (unsigned y = 0; y < picture.getSize().y; ++y)
            picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 5), static_cast<sf::Uint8>(y * 3),
                                             static_cast<sf::Uint8>((x + y) & 0xff)));
    ASSERT_TRUE(picture.saveToFile("Files/rooms/wide/image.png"));
    for (const char* file : {"rug.png", "bush.png"})
        std::filesystem::copy_file("Files/rooms/dense/" + std::string(file), "Files/rooms/wide/" + std::string(file));

    WalkingScene scene("wide");
    scene.onResize(800, 600);
    Room& room = scene.currentRoom();
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    std::vector<sf::Vector2f> places;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            places.push_back({8.3f + 16.f * static_cast<float>(column), 8.7f + 16.f * static_cast<float>(row)});
    places.insert(places.end(), {{8.3f, 8.7f}, {24.3f, 8.7f}, {8.3f, 24.7f}});
    std::size_t mostTiles = 0;
    for (const sf::Vector2f& place : places) {
        SCOPED_TRACE("player at " + std::to_string(place.x) + ", " + std::to_string(place.y));
        scene.currentPlayer().x = place.x;
        scene.currentPlayer().y = place.y;
        scene.update(frameDt);
        const sf::Image composed = frameOf(scene, target);
        mostTiles = std::max(mostTiles, room.composedPicture()->tileCount());
        room.useComposedPicture = false;
        const sf::Image everyPicture = frameOf(scene, target);
        room.useComposedPicture = true;
        ASSERT_EQ(differences(composed, everyPicture), "");
    }
    // 24 kept, and at most the four a frame shows beyond them.
    EXPECT_LE(mostTiles, 28u);
    EXPECT_GE(mostTiles, 24u);
}

// Which pictures go into the composed picture: the still ones on the picture,
// not those that turn, hang on a branch, reach past the picture, or must cover
// a picture drawn live.
TEST_F(ComposedRoomPictureTest, ComposesOnlyStillPicturesOnThePictureThatNoLivePictureCovers)
{
    WalkingScene scene("dense");
    Room& room = scene.currentRoom();
    ASSERT_NE(room.composedPicture(), nullptr);
    struct Case {
        int code;
        std::size_t ownPictures;   // drawn by the action itself
    };
    const Case cases[] = {
        {1, 0},   // rugs: every one composed
        {3, 2},   // the wheels turn
        {4, 1},   // the stone reaches over a wheel, drawn before it
        // The trees on (1, 1) and (18, 6) reach past the picture; the one on
        // (11, 9) covers a post on (12, 7) that covers the bush on (12, 5) over
        // the wheel on (12, 4): each must be drawn over the one before.
        {7, 3},
    };
    std::size_t composedPictures = 0;
    for (const Case& c : cases) {
        const RenderAction& pictures = picturesOf(room, c.code);
        EXPECT_EQ(pictures.ownPictureCount(), c.ownPictures) << "code " << c.code;
    }
    for (int code : {1, 2, 3, 4, 6, 7}) {
        const RenderAction& pictures = picturesOf(room, code);
        composedPictures += pictures.anchorCount() - pictures.ownPictureCount();
    }
    EXPECT_EQ(room.composedPicture()->composedCount(), composedPictures);
}

// A room larger than its picture, as the large stress rooms are: a tree standing
// below the picture reaches up onto it and is drawn live, so the bush it
// covers, drawn after it, must be drawn live too; a bush nowhere near stays
// composed, and the frame is that of drawing every picture.
TEST_F(ComposedRoomPictureTest, PicturesBelowThePictureReachingOntoItDecideWhatIsComposed)
{
    const int width = 12;
    const int height = 10;
    const int pictureRows = 6;
    std::map<std::pair<int, int>, int> codes;
    codes[{1, 1}] = 1;   // a rug
    codes[{3, 7}] = 7;   // the tree: its picture's top 24 pixels lie on the room picture
    codes[{4, 5}] = 8;   // a bush under the tree's top
    codes[{9, 2}] = 8;   // a bush far from it
    dir.writeFile("Files/rooms/short/format.txt",
                  gridText(width, height, codes, std::string(records) + "8 0 1\n2 i\nbush.png\nfront\n"));
    sf::Image picture;
    picture.create(width * 16, pictureRows * 16);
    for (unsigned x = 0; x < picture.getSize().x; ++x)
        for (unsigned y = 0; y < picture.getSize().y; ++y)
            picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 5), static_cast<sf::Uint8>(y * 7), 90));
    ASSERT_TRUE(picture.saveToFile("Files/rooms/short/image.png"));
    for (const char* file : {"rug.png", "bush.png", "tree.png"})
        std::filesystem::copy_file("Files/rooms/dense/" + std::string(file), "Files/rooms/short/" + std::string(file));

    WalkingScene scene("short");
    scene.onResize(800, 600);
    Room& room = scene.currentRoom();
    ASSERT_NE(room.composedPicture(), nullptr);
    EXPECT_EQ(picturesOf(room, 1).ownPictureCount(), 0u);
    EXPECT_EQ(picturesOf(room, 7).ownPictureCount(), 1u);
    EXPECT_EQ(picturesOf(room, 8).ownPictureCount(), 1u);
    EXPECT_EQ(room.composedPicture()->composedCount(), 2u);

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    // Away from the bushes, so none is handed back for the player.
    scene.currentPlayer().x = 7.5f;
    scene.currentPlayer().y = 8.5f;
    scene.update(frameDt);
    ASSERT_TRUE(room.showsComposedPicture(target, scene.transform));
    const sf::Image composed = frameOf(scene, target);
    EXPECT_EQ(room.composedPicture()->handedBackCount(), 0u);
    room.useComposedPicture = false;
    const sf::Image everyPicture = frameOf(scene, target);
    EXPECT_EQ(differences(composed, everyPicture), "");
}

// A room picture with see-through pixels is blended over what lies beneath:
// composing onto it would not give the same pixels, so nothing is composed.
TEST_F(ComposedRoomPictureTest, ARoomPictureWithSeeThroughPixelsComposesNothing)
{
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile("Files/rooms/dense/image.png"));
    picture.setPixel(3, 3, sf::Color(10, 20, 30, 100));
    ASSERT_TRUE(picture.saveToFile("Files/rooms/dense/image.png"));
    WalkingScene scene("dense");
    EXPECT_EQ(scene.currentRoom().composedPicture(), nullptr);
    EXPECT_EQ(picturesOf(scene.currentRoom(), 1).ownPictureCount(), picturesOf(scene.currentRoom(), 1).anchorCount());
}

}  // namespace
