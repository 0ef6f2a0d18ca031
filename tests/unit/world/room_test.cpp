/*
 * Unit tests for Room: which points of a cell are walkable for each cell shape, how a move is
 * clipped, where the camera is placed, how a room folder's format and picture are read, and the
 * order in which a room drives its attached actions. Most tests build a room from text with
 * roomFromText and check it through its public fields and methods. Folder tests write files into a
 * temporary game folder and capture standard error to check which messages appear. They also keep
 * a graphics context, so the room can make its picture texture. Checks come from tables of cases,
 * each with a description that is printed when it fails.
 */
#include "world/room.hpp"

#include "support/test_environment.hpp"
#include "world/player.hpp"
#include "unit/world/world_test_support.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {
using Log = std::vector<std::string>;

// Row 0 carries codes 0..10 with shape = code (10: shape 12, "any other value").
// Row 1 starts with a cell of shape 1, then open cells.
const char* const allShapesRoom =
    "2 11\n"
    "0 1 2 3 4 5 6 7 8 9 10\n"
    "1 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0  1 1 0  2 2 0  3 3 0  4 4 0  5 5 0  6 6 0  7 7 0  8 8 0  9 9 0  10 12 0\n";

// Edges are strict: a point exactly on a half or diagonal line is not walkable, and x = width or y
// = height is outside. For example, cell (2, 0) has shape 2, so the point at x fraction 0.25 is
// open but the one at exactly 0.5 is not.
TEST(RoomWalkable, FollowsEveryShapeWithStrictEdges)
{
    std::unique_ptr<Room> room = roomFromText(allShapesRoom);
    struct Case {
        float x, y;
        bool walkable;
        const char* what;
    };
    // The diagonal cases split on the point's fractions inside its cell. For shape 6, (0.25, 0.25)
    // is open, but (0.5, 0.5) lies on the line from corner to corner and is not. For shape 9,
    // (0.25, 0.25) lies on the other diagonal, where x and y fractions are equal.
    const Case cases[] = {
        {0.5f, 0.5f, true, "shape 0: all of it"},
        {0.f, 0.f, true, "x = 0 on an open cell follows its shape"},
        {0.f, 1.5f, false, "x = 0 on a solid cell follows its shape"},
        {1.5f, 0.5f, false, "shape 1: solid"},
        {1.f, 0.f, false, "shape 1 at its corner"},
        {2.25f, 0.5f, true, "shape 2: left half"},
        {2.75f, 0.5f, false, "shape 2: right half"},
        {2.5f, 0.5f, false, "shape 2: on the line"},
        {3.75f, 0.5f, true, "shape 3: right half"},
        {3.25f, 0.5f, false, "shape 3: left half"},
        {3.5f, 0.5f, false, "shape 3: on the line"},
        {4.5f, 0.25f, true, "shape 4: upper half"},
        {4.5f, 0.75f, false, "shape 4: lower half"},
        {4.5f, 0.5f, false, "shape 4: on the line"},
        {5.5f, 0.75f, true, "shape 5: lower half"},
        {5.5f, 0.25f, false, "shape 5: upper half"},
        {5.5f, 0.5f, false, "shape 5: on the line"},
        {6.25f, 0.25f, true, "shape 6: upper-left"},
        {6.75f, 0.75f, false, "shape 6: lower-right"},
        {6.5f, 0.5f, false, "shape 6: on the diagonal"},
        {7.75f, 0.75f, true, "shape 7: lower-right"},
        {7.25f, 0.25f, false, "shape 7: upper-left"},
        {7.5f, 0.5f, false, "shape 7: on the diagonal"},
        {8.625f, 0.25f, true, "shape 8: upper-right"},
        {8.25f, 0.625f, false, "shape 8: lower-left"},
        {8.5f, 0.5f, false, "shape 8: on the diagonal"},
        {9.25f, 0.625f, true, "shape 9: lower-left"},
        {9.625f, 0.25f, false, "shape 9: upper-right"},
        {9.25f, 0.25f, false, "shape 9: on the diagonal"},
        {10.5f, 0.5f, true, "an unknown shape is open"},
        {11.f, 0.5f, false, "x = width"},
        {-0.001f, 0.5f, false, "left of the grid"},
        {0.5f, 2.f, false, "y = height"},
        {0.5f, -0.001f, false, "above the grid"},
    };
    // Every case is checked, even after one fails, and the message names the case and its point.
    for (const Case& c : cases)
        EXPECT_EQ(room->isWalkable(c.x, c.y), c.walkable) << c.what << " at (" << c.x << ", " << c.y << ")";
}

TEST(RoomClipMove, KeepsWhatTheShapesAllow)
{
    // Codes are shapes: a half cell 2 at (2,1), 4 at (1,2), 5 at (3,2), 3 at (2,3), solid 1 at (4,3).
    std::unique_ptr<Room> room = roomFromText(
        "5 5\n"
        "0 0 0 0 0\n"
        "0 0 2 0 0\n"
        "0 4 0 5 0\n"
        "0 0 3 0 1\n"
        "0 0 0 0 0\n"
        "0 0 0 1 1 0 2 2 0 3 3 0 4 4 0 5 5 0\n");
    struct Case {
        float oldX, oldY, newX, newY;
        float dx, dy;
        const char* what;
    };
    // The expected values show that each axis is judged on its own. The last case moves from
    // (3.75, 4.25) to (4.25, 3.75), into the solid cell (4, 3). Moving x alone lands in (4, 4) and
    // moving y alone lands in (3, 3), and both are open, so the whole diagonal move is kept.
    const Case cases[] = {
        {0.25f, 1.5f, -0.25f, 1.75f, 0.f, 0.25f, "leaving the grid on the left drops dx"},
        {1.5f, 4.75f, 1.75f, 5.25f, 0.25f, 0.f, "leaving the grid at the bottom drops dy"},
        {4.75f, 4.75f, 5.25f, 5.25f, 0.f, 0.f, "leaving on both axes drops both"},
        {0.25f, 0.25f, 0.75f, 0.5f, 0.5f, 0.25f, "an open cell keeps the move"},
        {2.25f, 1.5f, 2.75f, 1.75f, 0.f, 0.25f, "shape 2: crossing its middle drops dx"},
        {3.75f, 1.5f, 2.25f, 1.75f, 0.f, 0.25f, "shape 2: applies from another column"},
        {2.75f, 3.5f, 2.25f, 3.75f, 0.f, 0.25f, "shape 3: crossing within its column drops dx"},
        {1.75f, 3.5f, 2.25f, 3.75f, 0.f, 0.25f, "shape 3 from another column: a solid cell on x"},
        {1.5f, 2.25f, 1.75f, 2.75f, 0.25f, 0.f, "shape 4: crossing its middle drops dy"},
        {1.5f, 1.75f, 1.75f, 2.25f, 0.25f, 0.f, "shape 4: applies from another row"},
        {3.5f, 2.75f, 3.75f, 2.25f, 0.25f, 0.f, "shape 5: crossing within its row drops dy"},
        {3.5f, 1.75f, 3.75f, 2.25f, 0.25f, 0.f, "shape 5 from another row: a solid cell on y"},
        {3.75f, 3.5f, 4.25f, 3.75f, 0.f, 0.25f, "a solid cell to the right drops dx only"},
        {4.5f, 4.25f, 4.75f, 3.75f, 0.25f, 0.f, "a solid cell above drops dy only"},
        {3.75f, 4.25f, 4.25f, 3.75f, 0.5f, -0.5f, "a solid corner whose two neighbours are open keeps the move"},
    };
    for (const Case& c : cases) {
        // clipMove returns the kept displacement, not the new position: moving from 0.25 to 0.75
        // gives 0.5.
        const sf::Vector2f move = room->clipMove(c.oldX, c.oldY, c.newX, c.newY);
        EXPECT_FLOAT_EQ(move.x, c.dx) << c.what;
        EXPECT_FLOAT_EQ(move.y, c.dy) << c.what;
    }
}

TEST(RoomCamera, PlacesTheViewByTheFocus)
{
    struct Case {
        int height, width;
        float focusX, focusY;
        float left, top;
        const char* what;
    };
    // The numbers fit a view 12.5 cells wide and 9.375 high. A room smaller than the view is
    // centred: (10 - 12.5) / 2 = -1.25 and (5 - 9.375) / 2 = -2.1875. Otherwise the origin is
    // focus minus half a view, 15 - 6.25 = 8.75, clamped to 0 and to room minus view: 30 - 12.5 =
    // 17.5 and 20 - 9.375 = 10.625.
    const Case cases[] = {
        {5, 10, 1.f, 1.f, -1.25f, -2.1875f, "a room smaller than the view stands centred in it"},
        {5, 10, 6.5f, 4.75f, -1.25f, -2.1875f, "and does not move when the focus passes half a view"},
        {5, 10, 9.f, 4.5f, -1.25f, -2.1875f, "nor at its far corner"},
        {5, 30, 15.f, 4.5f, 8.75f, -2.1875f, "a wide, low room follows across and stays centred up and down"},
        {20, 12, 11.5f, 16.f, -0.25f, 10.625f, "a tall room narrower than the view is centred across"},
        {20, 30, 15.f, 10.f, 8.75f, 5.3125f, "the focus in the middle of a large room"},
        {20, 30, 29.f, 19.f, 17.5f, 10.625f, "the focus near the far corner"},
        {20, 30, 3.f, 2.f, 0.f, 0.f, "the focus near the origin"},
        {20, 30, 6.25f, 4.6875f, 0.f, 0.f, "the focus exactly half a view from the origin"},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh uniform room and sets the focus fields directly before asking
        // for the origin.
        std::unique_ptr<Room> room = roomFromText(uniformRoomText(c.height, c.width));
        room->focusX = c.focusX;
        room->focusY = c.focusY;
        const sf::Vector2f origin = room->cameraOrigin();
        EXPECT_FLOAT_EQ(origin.x, c.left) << c.what;
        EXPECT_FLOAT_EQ(origin.y, c.top) << c.what;
    }
}

TEST(RoomFolder, ReadsFormatAndPictureFromTheRoomFolder)
{
    TempGameDir dir(false);
    // The first line gives height 1 and width 2. The test expects shapes 0 and 1 for the two cell
    // types, and the action line "lamp" on type 1.
    dir.writeFile("Files/rooms/cellar/format.txt", "1 2\n0 1\n0 0 0\n1 1 1\n1 x\nlamp\n");
    // A 32 x 16 picture: two cells of 16 pixels.
    sf::Image image;
    image.create(32, 16, sf::Color::Red);
    ASSERT_TRUE(image.saveToFile("Files/rooms/cellar/image.png"));

    // The capture starts before the room is built, so any message from loading shows up in errors.
    CapturedStream errors(std::cerr);
    keepGraphicsContext();
    Room room("cellar");
    EXPECT_EQ(errors.text(), "");
    // The folder is expected in lower case even though the files were written under "Files".
    EXPECT_EQ(room.folder, "files/rooms/cellar/");
    EXPECT_EQ(room.width, 2);
    EXPECT_EQ(room.height, 1);
    EXPECT_EQ(shapesOf(room), (std::vector<int>{0, 1}));
    EXPECT_EQ(actionLines(room.cellTypes[1]), (std::vector<std::string>{"lamp"}));
    EXPECT_EQ(room.picture.getSize(), sf::Vector2u(32, 16));
    EXPECT_EQ(room.pictureSprite.getTextureRect(), sf::IntRect(0, 0, 32, 16));
    // The whole 32 x 16 picture is used, drawn at four times its size from the origin.
    EXPECT_EQ(room.pictureSprite.getScale(), sf::Vector2f(4.f, 4.f));
    EXPECT_EQ(room.pictureSprite.getPosition(), sf::Vector2f(0.f, 0.f));
}

// The room picture is read through the checked layer and decoded by the
// game's PNG reader, or by the graphics library for any other kind of
// picture: either way the room shows exactly the pixels the graphics library
// reads from the file, see-through ones included.
TEST(RoomFolder, ThePictureHasThePixelsTheGraphicsLibraryReads)
{
    struct Case {
        const char* name;
        const char* written;   // the kind of file the picture is saved as, then named image.png
        bool seeThrough;
    };
    const Case cases[] = {
        {"an opaque PNG", "picture.png", false},
        {"a PNG with see-through pixels", "picture.png", true},
        {"a BMP named image.png", "picture.bmp", false},
        {"a TGA with see-through pixels named image.png", "picture.tga", true},
    };
    keepGraphicsContext();
    for (const Case& c : cases) {
        TempGameDir dir(false);
        dir.writeFile("Files/rooms/cellar/format.txt", "1 2\n0 0\n0 0 0\n");
        sf::Image drawn;
        // An odd 29 x 13 size, with each channel changing differently by x and y, makes a shifted
        // or swapped pixel show as a mismatch.
        drawn.create(29, 13);
        for (unsigned y = 0; y < 13; ++y)
            for (unsigned x = 0; x < 29; ++x)
                drawn.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 9), static_cast<sf::Uint8>(y * 19),
                                               static_cast<sf::Uint8>(x * y),
                                               c.seeThrough && (x + y) % 5 == 0 ? static_cast<sf::Uint8>(x * 3) : 255));
        ASSERT_TRUE(drawn.saveToFile(std::string("Files/rooms/cellar/") + c.written)) << c.name;
        // Renaming gives every case the name image.png whatever its real format, so the room has
        // to read the picture by its content.
        std::filesystem::rename(std::string("Files/rooms/cellar/") + c.written, "Files/rooms/cellar/image.png");
        sf::Image expected;
        // The expected pixels are whatever the graphics library itself reads from the renamed
        // file.
        ASSERT_TRUE(expected.loadFromFile("Files/rooms/cellar/image.png")) << c.name;

        CapturedStream errors(std::cerr);
        Room room("cellar");
        EXPECT_EQ(errors.text(), "") << c.name;
        const sf::Image shown = room.picture.copyToImage();
        ASSERT_EQ(shown.getSize(), expected.getSize()) << c.name;
        // 29 * 13 * 4 is the byte count of the RGBA pixel data.
        EXPECT_TRUE(std::equal(shown.getPixelsPtr(), shown.getPixelsPtr() + 29 * 13 * 4, expected.getPixelsPtr()))
            << c.name;
        // pictureOpaque is expected to be false exactly when some pixel was drawn with alpha below
        // 255.
        EXPECT_EQ(room.pictureOpaque, !c.seeThrough) << c.name;
    }
}

// A large room picture goes on the graphics card a strip of rows at a time: one
// found broken part way (cut short, or a byte spoilt after the first strips were
// placed) is reported with its path, and the room is drawn without a picture
// and plays on.
TEST(RoomFolder, APictureBrokenPartWayIsReportedAndTheRoomPlaysOn)
{
    keepGraphicsContext();
    TempGameDir dir(false);
    dir.writeFile("Files/rooms/cellar/format.txt", "2 3\n0 1 0\n0 0 0\n0 0 0\n1 1 0\n");
    // 700 x 700 pixels of noise: several strips, and the pixel data runs to the file's end.
    sf::Image noise;
    noise.create(700, 700);
    std::uint32_t state = 99u;
    for (unsigned y = 0; y < 700; ++y)
        for (unsigned x = 0; x < 700; ++x) {
            // A fixed seed gives the same noise, and so the same file, on every run. Noise does
            // not compress, so the picture data fills the file.
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(state >> 24), static_cast<sf::Uint8>(state >> 16),
                                           static_cast<sf::Uint8>(state >> 8)));
        }
    ASSERT_TRUE(noise.saveToFile("Files/rooms/cellar/whole.png"));
    std::ifstream in("Files/rooms/cellar/whole.png", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string spoilt = whole;
    // XOR with 0x77 changes each of the 64 bytes, starting nine tenths of the way into the file.
    for (std::size_t i = whole.size() * 9 / 10; i < whole.size() * 9 / 10 + 64; ++i)
        spoilt[i] = static_cast<char>(spoilt[i] ^ 0x77);
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", whole.substr(0, whole.size() * 9 / 10)},
        {"spoilt nine tenths in", spoilt},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Both cases reuse one folder and overwrite only the picture, so the format stays valid.
        dir.writeFile("Files/rooms/cellar/image.png", bytes);
        CapturedStream errors(std::cerr);
        Room room("cellar");
        const std::string report = errors.text();
        // The report names the path in the case it was written.
        EXPECT_NE(report.find("Files/rooms/cellar/image.png: is not a picture the game can read"), std::string::npos)
            << report;
        // After the failure the room keeps no picture and does not count as opaque, yet the format
        // was read: width 3 and the walkable cells are as written.
        EXPECT_EQ(room.picture.getSize(), sf::Vector2u(0, 0));
        EXPECT_FALSE(room.pictureOpaque);
        EXPECT_EQ(room.width, 3);
        EXPECT_TRUE(room.isWalkable(0.5f, 0.5f));
        EXPECT_FALSE(room.isWalkable(1.5f, 0.5f));
        // Play goes on: the room's frame draws, with nothing where the picture would be.
        Player player(room);
        room.prepareActions(&player);
        room.update(0.1f);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(64, 64));
        target.clear(sf::Color::Blue);
        room.drawBack(target, {});
        room.drawFront(target, {});
        target.display();
        // The room draws nothing at (10, 10), so the clear colour stays.
        EXPECT_EQ(target.getTexture().copyToImage().getPixel(10, 10), sf::Color::Blue);
    }
}

TEST(RoomFolder, AMissingFolderGivesASolidCellAndAReport)
{
    TempGameDir dir(false);
    CapturedStream errors(std::cerr);
    keepGraphicsContext();
    Room room("nowhere");
    // The report names the lower-case format path.
    EXPECT_NE(errors.text().find("files/rooms/nowhere/format.txt"), std::string::npos) << errors.text();
    EXPECT_EQ(room.width, 1);
    EXPECT_EQ(room.height, 1);
    // The fallback is a single solid cell.
    EXPECT_FALSE(room.isWalkable(0.5f, 0.5f));
}

TEST(RoomFolder, EveryShippedRoomLoadsWithoutMessages)
{
    // One known room stands in for the whole set: if its format is missing, the test is skipped
    // rather than failed.
    if (!std::ifstream("Files/rooms/quorvin_classroom/format.txt"))
        GTEST_SKIP() << "the rooms are not in the game folder";
    keepGraphicsContext();
    for (const auto& entry : std::filesystem::directory_iterator("Files/rooms")) {
        const std::string id = entry.path().filename().string();
        CapturedStream errors(std::cerr);
        Room room(id);
        EXPECT_EQ(errors.text(), "") << id;
        // More than one cell tells a loaded room apart from the 1 x 1 fallback.
        EXPECT_GT(room.width * room.height, 1) << id;
        EXPECT_EQ(room.picture.getSize(),
                  sf::Vector2u(static_cast<unsigned>(room.width) * 16, static_cast<unsigned>(room.height) * 16))
            << id << ": 16 pixels a cell";
    }
}

TEST(RoomActions, PrepareActionsRunsFivePassesInCodeAndListOrder)
{
    // Code 2 on (0,0), (2,0), (2,1); code 0 elsewhere; code 1 on no cell.
    std::unique_ptr<Room> room = roomFromText("2 3\n2 0 2\n0 0 2\n0 0 0 1 0 0 2 0 0\n");
    Log log;
    attachRecorder(*room, 0, "A", log);
    attachRecorder(*room, 1, "U", log);
    // b is kept so its room and player pointers can be checked afterwards.
    RecordingAction& b = attachRecorder(*room, 2, "B", log);
    attachRecorder(*room, 2, "C", log);
    Player player(*room);

    room->prepareActions(&player);

    // setRoom and setPlayer alternate for each action, then every action gets beforeCells. addCell
    // walks the cells row by row, reaching the actions of that cell's code in the order they were
    // attached. U, on code 1, which no cell uses, gets every pass except addCell.
    const Log expected = {
        "A setRoom", "A setPlayer", "U setRoom", "U setPlayer", "B setRoom", "B setPlayer", "C setRoom", "C setPlayer",
        "A beforeCells", "U beforeCells", "B beforeCells", "C beforeCells",
        "B addCell 0,0", "C addCell 0,0", "A addCell 1,0", "B addCell 2,0", "C addCell 2,0",
        "A addCell 0,1", "A addCell 1,1", "B addCell 2,1", "C addCell 2,1",
        "A afterCells", "U afterCells", "B afterCells", "C afterCells",
        "A ready", "U ready", "B ready", "C ready",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(b.room, room.get());
    EXPECT_EQ(b.player, &player);
}

TEST(RoomActions, UpdateAndDrawingVisitEveryActionInOrder)
{
    // One row of two cells, with codes 1 and 0.
    std::unique_ptr<Room> room = roomFromText("1 2\n1 0\n1 0 0\n0 0 0\n");
    Log log;
    attachRecorder(*room, 1, "Y", log);
    attachRecorder(*room, 0, "X", log);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));

    // update and drawing are called without prepareActions.
    room->update(0.1f);
    room->drawBack(target, sf::RenderStates::Default);
    room->drawFront(target, sf::RenderStates::Default);

    // Y was attached first but comes after X, so the order follows the cell code (0 before 1), not
    // the order of attachment.
    EXPECT_EQ(log, (Log{"X update", "Y update", "X drawBack", "Y drawBack", "X drawFront", "Y drawFront"}));
}

}
