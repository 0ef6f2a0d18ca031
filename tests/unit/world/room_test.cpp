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
#include <sstream>

namespace {
using Log = std::vector<std::string>;

std::vector<std::string> actionLines(const CellType& type)
{
    std::vector<std::string> all;
    for (const auto& action : type.actions)
        all.insert(all.end(), action->lines.begin(), action->lines.end());
    return all;
}

std::vector<int> shapesOf(const Room& room)
{
    std::vector<int> shapes;
    for (const CellType& type : room.cellTypes)
        shapes.push_back(type.shape);
    return shapes;
}

// Row 0 carries codes 0..10 with shape = code (10: shape 12, "any other value").
// Row 1 starts with a cell of shape 1, then open cells.
const char* const allShapesRoom =
    "2 11\n"
    "0 1 2 3 4 5 6 7 8 9 10\n"
    "1 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0  1 1 0  2 2 0  3 3 0  4 4 0  5 5 0  6 6 0  7 7 0  8 8 0  9 9 0  10 12 0\n";

TEST(RoomWalkable, FollowsEveryShapeWithStrictEdges)
{
    std::unique_ptr<Room> room = roomFromText(allShapesRoom);
    struct Case {
        float x, y;
        bool walkable;
        const char* what;
    };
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
        std::unique_ptr<Room> room = roomFromText(uniformRoomText(c.height, c.width));
        room->focusX = c.focusX;
        room->focusY = c.focusY;
        const sf::Vector2f origin = room->cameraOrigin();
        EXPECT_FLOAT_EQ(origin.x, c.left) << c.what;
        EXPECT_FLOAT_EQ(origin.y, c.top) << c.what;
    }
}

TEST(RoomFormat, ReadsSizeGridAndRecordsInAnyOrder)
{
    CapturedStream errors(std::cerr);
    std::unique_ptr<Room> room = roomFromText("2 3\n0 2 2\n1 0 2\n2 5 0\n1 1 0\n0 0 0\n", "hall");
    EXPECT_EQ(room->id, "hall");
    EXPECT_EQ(room->folder, "files/rooms/hall/");
    EXPECT_EQ(room->height, 2);
    EXPECT_EQ(room->width, 3);
    EXPECT_EQ(room->cells, (std::vector<Room::CellCode>{0, 2, 2, 1, 0, 2}));
    EXPECT_EQ(shapesOf(*room), (std::vector<int>{0, 1, 5}));
    EXPECT_FLOAT_EQ(room->focusX, 0.f);
    EXPECT_FLOAT_EQ(room->focusY, 0.f);
    EXPECT_EQ(errors.text(), "");
}

TEST(RoomFormat, ACodeNamedTwiceTakesTheLaterShapeAndBothRecordsActions)
{
    CapturedStream errors(std::cerr);
    std::unique_ptr<Room> room = roomFromText("1 2\n1 1\n"
                                              "1 1 1\n1 note\nfirst\n"
                                              "1 4 2 1 x\nsecond\n1 x\nthird\n");
    EXPECT_EQ(shapesOf(*room), (std::vector<int>{0, 4}));
    EXPECT_TRUE(room->cellTypes[0].actions.empty()) << "a code no record names keeps no actions";
    EXPECT_EQ(actionLines(room->cellTypes[1]), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(errors.text(), "");
}

TEST(RoomFormat, CodesZeroAndFiveNeedSixRecordsAndNothingAfterThemIsRead)
{
    const std::string grid = "1 2\n0 5\n";
    const std::string records = "0 0 0\n1 1 1\n1 x\nunused\n2 2 0\n3 3 0\n4 4 0\n5 1 0\n";
    {
        CapturedStream errors(std::cerr);
        std::unique_ptr<Room> room = roomFromText(grid + records + "this is not read\n");
        EXPECT_EQ(shapesOf(*room), (std::vector<int>{0, 1, 2, 3, 4, 1}));
        EXPECT_EQ(actionLines(room->cellTypes[1]), (std::vector<std::string>{"unused"}));
        EXPECT_EQ(errors.text(), "");
    }
    {
        CapturedStream errors(std::cerr);
        std::unique_ptr<Room> room = roomFromText("1 3\n0 0 0\n0 0 0\n");
        EXPECT_EQ(room->cellTypes.size(), 1u) << "a grid of code 0 only needs one record";
        EXPECT_EQ(errors.text(), "");
    }
}

TEST(RoomFormat, ActionLinesLoseTheCarriageReturnOfCrLfFiles)
{
    CapturedStream errors(std::cerr);
    std::unique_ptr<Room> room = roomFromText("1 1\r\n0\r\n0 0 1\r\n2 x\r\nfirst\r\nsecond\r\n");
    EXPECT_EQ(actionLines(room->cellTypes[0]), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(errors.text(), "");
}

TEST(RoomFormat, MalformedFilesAreReportedAndNeverReadOutsideTheRoom)
{
    struct Case {
        const char* what;
        std::string text;
        int height, width;
        std::vector<int> shapes;  // of the cell types, in code order
        std::string reportStart;  // the report begins with file and line
    };
    const Case cases[] = {
        {"an empty file", "", 1, 1, {1}, "room.txt:1: "},
        {"a size that is not a number", "tall wide\n", 1, 1, {1}, "room.txt:1: "},
        {"a negative height", "-3 4\n0 0 0 0\n", 1, 1, {1}, "room.txt:1: "},
        {"a width of 0", "5 0\n", 1, 1, {1}, "room.txt:1: "},
        {"a height beyond reason", "2000000000 2000000000\n", 1, 1, {1}, "room.txt:1: "},
        {"more cells than any room needs", "4097 4096\n", 1, 1, {1}, "room.txt:1: "},
        {"a size beyond 32 bits", "99999999999 2\n", 1, 1, {1}, "room.txt:1: "},
        {"a grid cut short", "2 2\n0 1\n", 2, 2, {0, 0}, "room.txt:3: "},
        {"a grid with a word", "2 2\n0 1\nx 1\n0 0 0 1 1 0\n", 2, 2, {0, 0}, "room.txt:3: "},
        {"a negative code", "1 2\n-4 1\n0 0 0\n1 1 0\n", 1, 2, {0, 1}, "room.txt:2: "},
        {"a code beyond reason", "1 2\n2000000000 0\n0 1 0\n", 1, 2, {1}, "room.txt:2: "},
        {"a record naming a code above the highest", "1 2\n0 1\n0 0 0\n7 1 0\n", 1, 2, {0, 0}, "room.txt:4: "},
        {"a record naming a negative code", "1 2\n0 1\n-1 1 0\n1 5 0\n", 1, 2, {0, 5}, "room.txt:3: "},
        {"fewer records than codes", "1 2\n0 1\n1 1 0\n", 1, 2, {0, 1}, "room.txt:4: "},
        {"a record that is not numbers", "1 1\n0\nzero one two\n", 1, 1, {0}, "room.txt:3: "},
        {"a negative action count", "1 1\n0\n0 1 -5\n", 1, 1, {1}, "room.txt:3: "},
        {"a huge action count in a short file", "1 1\n0\n0 1 2000000000\n1 x\nonly\n", 1, 1, {1}, "room.txt:6: "},
        {"an action record cut short", "1 2\n0 1\n0 0 1\n3 x\none line\n1 1 0\n", 1, 2, {0, 0}, "room.txt:"},
    };
    for (const Case& c : cases) {
        CapturedStream errors(std::cerr);
        std::unique_ptr<Room> room = roomFromText(c.text);
        EXPECT_EQ(room->height, c.height) << c.what;
        EXPECT_EQ(room->width, c.width) << c.what;
        EXPECT_EQ(shapesOf(*room), c.shapes) << c.what;
        ASSERT_EQ(room->cells.size(), static_cast<std::size_t>(room->width * room->height)) << c.what;
        for (int code : room->cells) {
            EXPECT_GE(code, 0) << c.what;
            EXPECT_LT(static_cast<std::size_t>(code), room->cellTypes.size()) << c.what;
        }
        const std::string report = errors.text();
        EXPECT_EQ(report.rfind(c.reportStart, 0), 0u) << c.what << ": " << report;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << c.what << ": one report, " << report;
    }
}

// The grid is read straight from memory, for speed; it must take exactly the
// numbers that formatted input (`>> int`) takes, and fail where it fails.
TEST(RoomFormat, TheGridTakesNumbersExactlyAsFormattedInputDoes)
{
    const std::string grids[] = {
        "+1 007 2",   "0\t1\v2",         "0\f1\r\n2",      "-0 +0 0",        "2147483648 0 0",
        "- 1 2",      "1 2 x",           "1 -2147483648 0", "99999999999999999999 1 1", "1 2",
        "1 2 3",      "0x1 0 0",         "1+ 2 0",          "\n\n 1 \n 2 \n 0",
    };
    for (const std::string& grid : grids) {
        // What `>> int` reads: every number until the first failure; the other cells stay 0.
        std::istringstream formatted(grid);
        std::vector<int> expected(3, 0);
        bool failed = false;
        bool outsideCodes = false;
        for (int& cell : expected) {
            int code = 0;
            if (!(formatted >> code)) {
                failed = true;
                break;
            }
            outsideCodes = outsideCodes || code < 0 || code > 65535;
            cell = code < 0 || code > 65535 ? 0 : code;
        }
        const int highest = *std::max_element(expected.begin(), expected.end());
        std::string records;
        for (int code = 0; code <= highest; ++code)
            records += std::to_string(code) + " 0 0\n";
        CapturedStream errors(std::cerr);
        // A grid whose reading fails is the whole text: nothing can follow it.
        std::unique_ptr<Room> room = roomFromText("1 3\n" + grid + (failed ? "" : "\n" + records));
        EXPECT_EQ(room->cells, std::vector<Room::CellCode>(expected.begin(), expected.end())) << '"' << grid << '"';
        const std::string report = errors.text();
        EXPECT_EQ(report.find("the grid ends or holds something that is not a number") != std::string::npos, failed)
            << '"' << grid << "\": " << report;
        EXPECT_EQ(report.find("is outside 0..65535") != std::string::npos, outsideCodes) << '"' << grid << "\": " << report;
        if (!failed && !outsideCodes)
            EXPECT_EQ(report, "") << '"' << grid << '"';
    }
}

TEST(RoomFormat, AFileFullOfFaultsReportsTheFirstFewAndCountsTheRest)
{
    std::string grid = "1 20\n";
    for (int i = 0; i < 20; ++i)
        grid += "-1 ";
    CapturedStream errors(std::cerr);
    std::unique_ptr<Room> room = roomFromText(grid + "\n0 0 0\n");
    const std::string report = errors.text();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report;
    EXPECT_NE(report.find("room.txt: 12 more problems"), std::string::npos) << report;
    EXPECT_EQ(room->cells, std::vector<Room::CellCode>(20, 0));
}

TEST(RoomFormat, AnUnreadableRoomIsOneSolidCellThatStillRuns)
{
    CapturedStream errors(std::cerr);
    std::unique_ptr<Room> room = roomFromText("");
    EXPECT_FALSE(room->isWalkable(0.5f, 0.5f));
    EXPECT_EQ(room->clipMove(0.5f, 0.5f, 0.75f, 0.75f), sf::Vector2f(0.f, 0.f));
    room->prepareActions(nullptr);
    room->update(0.1f);
    room->focusX = 7.f;
    EXPECT_FLOAT_EQ(room->cameraOrigin().x, -5.75f);
}

TEST(RoomFolder, ReadsFormatAndPictureFromTheRoomFolder)
{
    TempGameDir dir(false);
    dir.writeFile("Files/rooms/cellar/format.txt", "1 2\n0 1\n0 0 0\n1 1 1\n1 x\nlamp\n");
    // A 32 x 16 picture: two cells of 16 pixels.
    sf::Image image;
    image.create(32, 16, sf::Color::Red);
    ASSERT_TRUE(image.saveToFile("Files/rooms/cellar/image.png"));

    CapturedStream errors(std::cerr);
    keepGraphicsContext();
    Room room("cellar");
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(room.folder, "files/rooms/cellar/");
    EXPECT_EQ(room.width, 2);
    EXPECT_EQ(room.height, 1);
    EXPECT_EQ(shapesOf(room), (std::vector<int>{0, 1}));
    EXPECT_EQ(actionLines(room.cellTypes[1]), (std::vector<std::string>{"lamp"}));
    EXPECT_EQ(room.picture.getSize(), sf::Vector2u(32, 16));
    EXPECT_EQ(room.pictureSprite.getTextureRect(), sf::IntRect(0, 0, 32, 16));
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
        drawn.create(29, 13);
        for (unsigned y = 0; y < 13; ++y)
            for (unsigned x = 0; x < 29; ++x)
                drawn.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 9), static_cast<sf::Uint8>(y * 19),
                                               static_cast<sf::Uint8>(x * y),
                                               c.seeThrough && (x + y) % 5 == 0 ? static_cast<sf::Uint8>(x * 3) : 255));
        ASSERT_TRUE(drawn.saveToFile(std::string("Files/rooms/cellar/") + c.written)) << c.name;
        std::filesystem::rename(std::string("Files/rooms/cellar/") + c.written, "Files/rooms/cellar/image.png");
        sf::Image expected;
        ASSERT_TRUE(expected.loadFromFile("Files/rooms/cellar/image.png")) << c.name;

        CapturedStream errors(std::cerr);
        Room room("cellar");
        EXPECT_EQ(errors.text(), "") << c.name;
        const sf::Image shown = room.picture.copyToImage();
        ASSERT_EQ(shown.getSize(), expected.getSize()) << c.name;
        EXPECT_TRUE(std::equal(shown.getPixelsPtr(), shown.getPixelsPtr() + 29 * 13 * 4, expected.getPixelsPtr()))
            << c.name;
        EXPECT_EQ(room.pictureOpaque, !c.seeThrough) << c.name;
    }
}

TEST(RoomFolder, AMissingFolderGivesASolidCellAndAReport)
{
    TempGameDir dir(false);
    CapturedStream errors(std::cerr);
    keepGraphicsContext();
    Room room("nowhere");
    EXPECT_NE(errors.text().find("files/rooms/nowhere/format.txt"), std::string::npos) << errors.text();
    EXPECT_EQ(room.width, 1);
    EXPECT_EQ(room.height, 1);
    EXPECT_FALSE(room.isWalkable(0.5f, 0.5f));
}

TEST(RoomFolder, EveryShippedRoomLoadsWithoutMessages)
{
    if (!std::ifstream("Files/rooms/quorvin_classroom/format.txt"))
        GTEST_SKIP() << "the rooms are not in the game folder";
    keepGraphicsContext();
    for (const auto& entry : std::filesystem::directory_iterator("Files/rooms")) {
        const std::string id = entry.path().filename().string();
        CapturedStream errors(std::cerr);
        Room room(id);
        EXPECT_EQ(errors.text(), "") << id;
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
    RecordingAction& b = attachRecorder(*room, 2, "B", log);
    attachRecorder(*room, 2, "C", log);
    Player player(*room);

    room->prepareActions(&player);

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
    std::unique_ptr<Room> room = roomFromText("1 2\n1 0\n1 0 0\n0 0 0\n");
    Log log;
    attachRecorder(*room, 1, "Y", log);
    attachRecorder(*room, 0, "X", log);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));

    room->update(0.1f);
    room->drawBack(target, sf::RenderStates::Default);
    room->drawFront(target, sf::RenderStates::Default);

    EXPECT_EQ(log, (Log{"X update", "Y update", "X drawBack", "Y drawBack", "X drawFront", "Y drawFront"}));
}

// A stream whose seek to the end tells a size it does not hold, as a folder
// (2^63 - 1 on ext4) or a sparse file does: the room reads what is there.
class LyingSizeText final : public std::stringbuf {
public:
    explicit LyingSizeText(const std::string& text) : std::stringbuf(text, std::ios::in) {}

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override
    {
        if (from == std::ios::end)
            return pos_type(std::numeric_limits<off_type>::max());
        return std::stringbuf::seekoff(offset, from, which);
    }
};

TEST(RoomFormat, TheTextIsNeverSizedFromASeek)
{
    keepGraphicsContext();
    LyingSizeText text("1 2\n0 1\n0 0 0\n1 1 0\n");
    std::istream format(&text);
    CapturedStream errors(std::cerr);
    Room room("r", format, "room.txt");
    EXPECT_EQ(room.cells, (std::vector<Room::CellCode>{0, 1}));
    EXPECT_EQ(shapesOf(room), (std::vector<int>{0, 1}));
    EXPECT_EQ(errors.text(), "");
}

// Every report about an action record names the file and the line of the
// fault: records too short for their kind, a variable without an operator, an
// unknown condition, a passage to no room id, and the same inside branches.
TEST(RoomFormat, ActionRecordReportsNameTheirFileAndLine)
{
    const std::string records = "1 1\n"           // 1
                                "0\n"             // 2
                                "0 0 6\n"         // 3
                                "1 t\n"           // 4: a passage needs two lines
                                "hall\n"          // 5
                                "2 v\n"           // 6
                                "coins\n"         // 7
                                "nonsense\n"      // 8: no operator and number
                                "1 b\n"           // 9
                                "maybe it\n"      // 10: no condition of a known kind
                                "1 b\n"           // 11
                                "var v 0\n"       // 12
                                "1 b\n"           // 13: a branch inside the branch
                                "var w 0\n"       // 14
                                "1 i\n"           // 15: a picture needs two lines
                                "x.png\n"         // 16
                                "2 t\n"           // 17
                                "../../outside\n" // 18: no room id
                                "+x\n"            // 19
                                "1 b\n"           // 20
                                "var q 0\n"       // 21
                                "\n"              // 22
                                "  lots a\n";     // 23: the child's count is missing
    const char* const expected[] = {
        "room.txt:4: action record of type 't' needs 2 line(s)",
        "room.txt:8: variable record for \"coins\"",
        "room.txt:10: branch record: unknown condition \"maybe it\"",
        "room.txt:15: action record of type 'i' needs 2 line(s)",
        "room.txt:18: passage target \"../../outside\" is not a room id",
        "room.txt:23: action record: the line count is missing",
    };
    CapturedStream errors(std::cerr);
    std::unique_ptr<Room> room = roomFromText(records);
    std::istringstream reported(errors.text());
    std::string line;
    for (const char* report : expected) {
        ASSERT_TRUE(std::getline(reported, line)) << "missing: " << report << "\n" << errors.text();
        EXPECT_EQ(line.rfind(report, 0), 0u) << line;
    }
}

// The broken records of a room file for `count` records on the one cell type.
std::string roomOfBrokenRecords(int count)
{
    std::string text = "1 1\n0\n0 0 " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += "1 v\nx\n";   // a variable record needs two lines
    return text;
}

double secondsToRead(const std::string& text)
{
    double best = 1e9;
    for (int attempt = 0; attempt < 3; ++attempt) {
        CapturedStream errors(std::cerr);
        const double start = threadCpuSeconds();
        roomFromText(text);
        best = std::min(best, threadCpuSeconds() - start);
    }
    return best;
}

// A room of 32,000 broken records reports eight of them and how many more there
// were, and reading it costs time in proportion to its size: twice the records,
// about twice the time (a report that looked for its line from the start would
// make it four times).
TEST(RoomFormat, BrokenRecordsReportWithinTheCapAndReadInLinearTime)
{
    const std::string text = roomOfBrokenRecords(32000);
    {
        CapturedStream errors(std::cerr);
        std::unique_ptr<Room> room = roomFromText(text);
        const std::string report = errors.text();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report.substr(0, 2000);
        EXPECT_NE(report.find("room.txt: 31992 more problems in this file were not reported"), std::string::npos)
            << report.substr(0, 2000);
        EXPECT_EQ(room->cellTypes.at(0).actions.size(), 32000u);
    }
    const double small = secondsToRead(roomOfBrokenRecords(40000));
    const double large = secondsToRead(roomOfBrokenRecords(160000));
    EXPECT_LT(large, 8.0 * small + 0.02) << small << " s for 40,000 records, " << large << " s for 160,000";
    EXPECT_LT(secondsToRead(text), 1.0);
}
}
