// The three readers of whole numbers in the game's texts, side by side: the
// room format reader, the text scanner (counts, conditions, records) and the
// content checker's cursor. Each reads the same one scanner's numbers, and the
// table pins which inputs each of them takes.
#include "base/text_scanner.hpp"
#include "source_text.hpp"
#include "support/test_environment.hpp"
#include "world/room.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

namespace {

using Outcome = std::optional<long long>;
const Outcome refused = std::nullopt;

// Each reader is given the input followed by " 0", as every number of the
// game's texts has another after it, and reads two numbers: the input counts
// as taken when both reads work, and gives the first one's value.
std::string followed(const std::string& input)
{
    return input + " 0";
}

// The input as the shape of a room's only cell type record.
Outcome roomReads(const std::string& input)
{
    CapturedStream errors(std::cerr);
    std::istringstream format("1 1\n0\n0 " + followed(input) + "\n");
    const Room room("numbers", format, "numbers.txt");
    if (!errors.text().empty())
        return refused;
    return room.cellTypes.at(0).shape;
}

template <class Number> Outcome scannerReads(const std::string& input)
{
    const std::string text = followed(input);
    TextScanner scanner(text);
    Number value = 0;
    Number next = 0;
    if (!(scanner.number(value) && scanner.number(next)))
        return refused;
    return value;
}

Outcome checkerReads(const std::string& input)
{
    SourceFile file;
    file.path = "numbers.txt";
    file.lines = {followed(input)};
    const std::vector<TextLine> lines = wholeLines(file, 0, 1);
    TextCursor cursor(lines);
    std::int64_t value = 0;
    std::int64_t next = 0;
    Spot spot;
    if (cursor.readInt(value, spot) != TextCursor::Read::Ok || cursor.readInt(next, spot) != TextCursor::Read::Ok)
        return refused;
    return value;
}

std::string describe(const Outcome& outcome)
{
    return outcome ? std::to_string(*outcome) : "refused";
}

TEST(IntegerReaders, TheRoomTheScannerAndTheCheckerTakeTheseNumbers)
{
    struct Case {
        std::string input;
        Outcome room;
        Outcome scannerInt;
        Outcome scannerLong;
        Outcome checker;
    };
    const long long intMax = 2147483647;
    const long long longMax = 9223372036854775807;  // the widest the scanner's long can be
    // What the scanner's long keeps of a value: on Windows a long has 32 bits.
    const auto asLong = [](long long value) {
        return value >= std::numeric_limits<long>::min() && value <= std::numeric_limits<long>::max() ? Outcome(value)
                                                                                                      : refused;
    };
    const Case cases[] = {
        {"0", 0, 0, 0, 0},
        {"7", 7, 7, 7, 7},
        {"-7", -7, -7, -7, -7},
        {"+7", 7, 7, 7, 7},
        {"007", 7, 7, 7, 7},
        {"-0", 0, 0, 0, 0},
        {"+0", 0, 0, 0, 0},
        {"-007", -7, -7, -7, -7},
        {" \t\v\f\r 5", 5, 5, 5, 5},
        {"2147483647", intMax, intMax, intMax, intMax},
        {"-2147483647", -intMax, -intMax, -intMax, -intMax},
        {"-2147483648", -intMax - 1, -intMax - 1, -intMax - 1, -intMax - 1},
        {"2147483648", refused, refused, asLong(intMax + 1), refused},
        {"-2147483649", refused, refused, asLong(-intMax - 2), refused},
        {"00000000000000000000002147483647", intMax, intMax, intMax, intMax},
        {"9223372036854775807", refused, refused, asLong(longMax), refused},
        {"-9223372036854775808", refused, refused, asLong(-longMax - 1), refused},
        {"9223372036854775808", refused, refused, refused, refused},
        {"-9223372036854775809", refused, refused, refused, refused},
        {"99999999999999999999999", refused, refused, refused, refused},
        {"", refused, refused, refused, refused},
        {"   ", refused, refused, refused, refused},
        {"-", refused, refused, refused, refused},
        {"+", refused, refused, refused, refused},
        {"- 1", refused, refused, refused, refused},
        {"+-1", refused, refused, refused, refused},
        {"--1", refused, refused, refused, refused},
        {"x12", refused, refused, refused, refused},
        // Trailing text: the number is read, the next read fails on what follows it.
        {"12x", refused, refused, refused, refused},
        {"0x10", refused, refused, refused, refused},
        {"1.5", refused, refused, refused, refused},
        {"1e3", refused, refused, refused, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.input + '"');
        EXPECT_EQ(describe(roomReads(c.input)), describe(c.room)) << "room";
        EXPECT_EQ(describe(scannerReads<int>(c.input)), describe(c.scannerInt)) << "scanner, int";
        EXPECT_EQ(describe(scannerReads<long>(c.input)), describe(c.scannerLong)) << "scanner, long";
        EXPECT_EQ(describe(checkerReads(c.input)), describe(c.checker)) << "checker";
    }
}

// What the readers keep of a number they refuse, and where they stop.
TEST(IntegerReaders, ARefusedNumberLeavesWhatEachReaderPromises)
{
    struct Case {
        std::string text;
        bool read;
        long value;
        std::size_t position;
    };
    // The text scanner (as formatted input): the nearest limit past the range,
    // 0 without digits, and it stands after every digit it took.
    const Case scannerCases[] = {
        {"12x", true, 12, 2},
        {"99999999999999999999 1", false, std::numeric_limits<long>::max(), 20},
        {"-99999999999999999999", false, std::numeric_limits<long>::min(), 21},
        {"-x", false, 0, 1},
        {"  ", false, -1, 2},
    };
    for (const Case& c : scannerCases) {
        SCOPED_TRACE('"' + c.text + '"');
        TextScanner scanner(c.text);
        long value = -1;
        EXPECT_EQ(scanner.number(value), c.read);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(scanner.position(), c.position);
    }
    // The checker's cursor stays where the number it refused begins.
    const Case checkerCases[] = {
        {"12x", true, 12, 2},
        {"  99999999999", false, -1, 2},
        {" -x", false, -1, 1},
    };
    for (const Case& c : checkerCases) {
        SCOPED_TRACE('"' + c.text + '"');
        SourceFile file;
        file.lines = {c.text};
        const std::vector<TextLine> lines = wholeLines(file, 0, 1);
        TextCursor cursor(lines);
        std::int64_t value = -1;
        Spot spot;
        EXPECT_EQ(cursor.readInt(value, spot) == TextCursor::Read::Ok, c.read);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(cursor.here().column, c.position);
    }
}

}   // namespace
