/*
 * These tests cover readAction and createAction. The reader takes a line count and a type
 * character from the stream, then copies exactly that many following lines unchanged, and
 * createAction turns the type and lines into an action. A record the reader cannot complete is
 * reported on std::cerr as "file:line: action record: ..." and still yields a plain Action.
 * CapturedStream collects std::cerr so the tests can check that text.
 */
#include "script/action_reader.hpp"

#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace {
using Lines = std::vector<std::string>;

// typeid of a reference to a polymorphic type gives the object's dynamic type, so this is true
// only for a bare Action and never for any derived kind.
bool isPlainAction(const Action& action)
{
    return typeid(action) == typeid(Action);
}

TEST(ActionReader, ReadsTheLinesOfARecordVerbatim)
{
    // Count 2 and type x; the rest of that first line ("some words") is skipped, and both lines
    // keep their spaces. The last line "after" belongs to no record and must stay unread.
    std::istringstream in("2 x some words\n   indented  \nsecond line\nafter");
    std::unique_ptr<Action> action = readAction(in);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->lines, (Lines{"   indented  ", "second line"}));
    // When readAction is called without a file name, the action starts with no room and no player
    // attached.
    EXPECT_EQ(action->room, nullptr);
    EXPECT_EQ(action->player, nullptr);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "after") << "the stream must stop right after the record";
}

TEST(ActionReader, ReadsRecordsInAnyLayoutOfCountTypeAndLineEnds)
{
    struct Case {
        const char* name;
        std::string text;
        // These numbers are pulled with >> before reading, so the count and type need not begin a
        // line.
        int numbersBefore;          // numbers a room file reads ahead of the record
        std::vector<Lines> records;
    };
    const Case cases[] = {
        {"count and type after other numbers", "5 7 9 1 x\nonly\n", 3, {{"only"}}},
        {"count and type on separate lines", "2\n\n  z\na\nb\n", 0, {{"a", "b"}}},
        {"a word after the count", "2 teleport room\nlobby\ndown\n", 0, {{"lobby", "down"}}},
        {"CR LF and LF mixed", "2 x\r\nfirst\r\nsecond\n1 z\nthird\r\n", 0, {{"first", "second"}, {"third"}}},
        {"a last line ending in CR alone", "1 x\r\nlast\r", 0, {{"last"}}},
        {"count 0: the next record starts after the first line", "0 a\n1 z\nonly\n", 0, {{}, {"only"}}},
        {"empty lines are lines", "3 x\n\n\nend\n", 0, {{"", "", "end"}}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        for (int i = 0; i < c.numbersBefore; ++i) {
            int number = 0;
            in >> number;
        }
        // One capture covers every record of a case, so a report from any of them fails the case.
        CapturedStream errors(std::cerr);
        for (const Lines& expected : c.records) {
            std::unique_ptr<Action> action = readAction(in, "room");
            ASSERT_NE(action, nullptr) << c.name;
            EXPECT_EQ(action->lines, expected) << c.name;
        }
        EXPECT_EQ(errors.text(), "") << c.name;
    }
}

TEST(ActionReader, ATypeNoKindUsesGivesAPlainActionKeepingItsLines)
{
    // A type with no kind of its own still keeps its lines.
    for (char type : {'x', 'z', 'A', 'B', '#', '7'}) {
        std::unique_ptr<Action> action = createAction(type, {"one", "two"});
        ASSERT_NE(action, nullptr) << type;
        EXPECT_TRUE(isPlainAction(*action)) << type;
        EXPECT_EQ(action->lines, (Lines{"one", "two"})) << type;
    }
}

TEST(ActionReader, BrokenRecordsAreReportedAndGiveAPlainAction)
{
    struct Case {
        const char* name;
        std::string text;
        // The check at the end only requires the report to begin with this text; anything after it
        // may vary.
        std::string report;   // the start of the reported line
    };
    const Case cases[] = {
        {"empty stream", "", "rooms/hall/format.txt:1: action record: the line count is missing"},
        {"count is a word", "\n\nlots a\n", "rooms/hall/format.txt:3: action record: the line count is missing"},
        {"no type", "3", "rooms/hall/format.txt:1: action record: the type is missing"},
        {"negative count", "-2 a\nx\n", "rooms/hall/format.txt:2: action record: negative line count -2"},
        {"fewer lines than counted", "3 t\nlobby\ndown\n",
         "rooms/hall/format.txt:4: action record: the file ends after 2 of 3 lines"},
        {"huge count", "2000000000 v\nonly\n",
         "rooms/hall/format.txt:3: action record: the file ends after 1 of 2000000000 lines"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        CapturedStream errors(std::cerr);
        std::unique_ptr<Action> action = readAction(in, "rooms/hall/format.txt");
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_TRUE(isPlainAction(*action)) << c.name;
        EXPECT_EQ(errors.text().rfind(c.report, 0), 0u) << c.name << ": " << errors.text();
    }
}
}
