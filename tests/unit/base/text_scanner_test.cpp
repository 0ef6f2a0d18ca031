/*
 * Checks that TextScanner reads words, longs and ints just as `std::istringstream`'s `>>` does.
 * Each case runs a plan of reads through both readers over the same text and compares the
 * described results read for read. A second test checks a starting offset, the reported position,
 * and a start past the end.
 */
#include "base/text_scanner.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads `plan` ('w' a word, 'l' a long, 'i' an int) with the scanner and with a
// string stream over the same text, and describes each read: what it gave and
// whether it worked. The two descriptions must agree read for read.
std::vector<std::string> readWithScanner(const std::string& text, const std::string& plan)
{
    TextScanner scanner(text);
    std::vector<std::string> reads;
    for (const char step : plan) {
        std::string word;
        // Starting at -1 lets the description show what a failed read writes into its target, so
        // the scanner must also match the stream's 0 for bad input and its clamped limit on
        // overflow.
        long wide = -1;
        int narrow = -1;
        const bool ok = step == 'w' ? scanner.word(word) : step == 'l' ? scanner.number(wide) : scanner.number(narrow);
        reads.push_back(std::string(ok ? "ok " : "failed ") +
                        (step == 'w' ? word : step == 'l' ? std::to_string(wide) : std::to_string(narrow)));
    }
    return reads;
}

std::vector<std::string> readWithStream(const std::string& text, const std::string& plan)
{
    std::istringstream stream(text);
    std::vector<std::string> reads;
    for (const char step : plan) {
        std::string word;
        long wide = -1;
        int narrow = -1;
        // Once a read fails the stream stays failed. For example, "give apple abc" with plan
        // "wwiw" fails the int and then the word, while "3abc" reads 3 and then the word "abc".
        const bool ok = static_cast<bool>(step == 'w' ? stream >> word : step == 'l' ? stream >> wide : stream >> narrow);
        reads.push_back(std::string(ok ? "ok " : "failed ") +
                        (step == 'w' ? word : step == 'l' ? std::to_string(wide) : std::to_string(narrow)));
    }
    return reads;
}

TEST(TextScanner, ReadsWordsAndNumbersExactlyAsAStringStreamDoes)
{
    struct Case {
        std::string text;
        std::string plan;
    };
    // The cases cover both sides of the int and long limits, signs, leading zeros, and "0x10",
    // which reads 0 and then the word "x10". They also cover empty and blank text and an embedded
    // NUL.
    const Case cases[] = {
        {"  2 1 3", "lll"},
        {"2 1 3 4", "lllll"},
        {"+= 3", "wi"},
        {"-= -3", "wi"},
        {"= 2147483647", "wi"},
        {"= 2147483648", "wi"},
        {"= -2147483648", "wi"},
        {"= -2147483649", "wi"},
        {"9223372036854775807 -9223372036854775808", "ll"},
        {"9223372036854775808 1", "ll"},
        {"-9223372036854775809", "l"},
        {"99999999999999999999999", "li"},
        {"give apple 3", "wwi"},
        {"give apple 3abc", "wwiw"},
        {"give apple abc", "wwiw"},
        {"give apple", "wwi"},
        {"\t var\r\n x \v\f 0", "wwl"},
        {"- 1", "ll"},
        {"+", "l"},
        {"007 -0 +5", "lll"},
        {"0x10", "lw"},
        {"", "wl"},
        {"   ", "w"},
        {std::string("a\0b c", 5), "ww"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readWithScanner(c.text, c.plan), readWithStream(c.text, c.plan)) << '"' << c.text << '"';
}

TEST(TextScanner, StartsWhereItIsToldAndSaysWhereItStands)
{
    const std::string line = ": var door 0 1-5";
    // Offset 2 skips ": ", so "var" is read and the position is 5, just past its last letter.
    TextScanner scanner(line, 2);
    std::string word;
    ASSERT_TRUE(scanner.word(word));
    EXPECT_EQ(word, "var");
    EXPECT_EQ(scanner.position(), 5u);
    // A start beyond the text fails the first read and leaves the scanner failed.
    TextScanner past(line, line.size() + 3);
    EXPECT_FALSE(past.word(word));
    EXPECT_TRUE(past.failed());
}

} // namespace
