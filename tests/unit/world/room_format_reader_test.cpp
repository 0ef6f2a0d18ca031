// The room format reader, through the rooms it reads: size, grid and records,
// the faults it reports and how long it takes.
#include "world/room_format_reader.hpp"

#include "support/test_environment.hpp"
#include "unit/world/world_test_support.hpp"
#include "world/room.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {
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
        // Nine digits and more, with leading zeros: short and long numbers alike.
        "000000001 000000002 0", "0000000001 00000000000002 0", "999999999 1 0", "1000000000 1 0",
        "2147483647 0 0",        "00000000000000000000000000000002 1 0",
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
