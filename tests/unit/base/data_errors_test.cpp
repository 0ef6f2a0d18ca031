/*
 * Checks how DataSource::Lines turns a stream position into a line number counted from a given
 * first line, and how a DataSource reports problems. A source writes the first few problems to
 * standard error, each with its file and, when known, its line. It only counts the rest.
 */
#include "base/data_errors.hpp"

#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// The stream position of the n-th character `c` of the text.
std::streamoff positionOf(const std::string& text, char c, int n)
{
    std::size_t at = std::string::npos;
    for (int i = 0; i < n; ++i)
        at = text.find(c, at + 1);
    return static_cast<std::streamoff>(at);
}

TEST(DataSourceLines, CountsLinesForwardBackwardAndFromTheFirstLineOfThePart)
{
    const std::string text = "a\nb\n\nc\r\nd";
    std::istringstream in(text);
    DataSource file("f.txt");
    DataSource::Lines lines(file, 10);
    struct Case {
        std::streamoff at;
        int line;
    };
    const Case cases[] = {
        {positionOf(text, 'c', 1), 13}, {0, 10}, {positionOf(text, 'd', 1), 14}, {positionOf(text, 'b', 1), 11},
        {static_cast<std::streamoff>(text.size()), 14}, {positionOf(text, '\n', 3), 12}, {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines.lineOf(in, c.at), c.line) << "position " << c.at;

    // The stream is left where it was, in the state it was in.
    in.seekg(2);
    std::string word;
    in >> word;
    EXPECT_EQ(lines.lineAt(in), 11);
    EXPECT_EQ(in.tellg(), std::streampos(3));
    in >> word >> word >> word;
    ASSERT_TRUE(in.eof());
    EXPECT_EQ(lines.lineAt(in), 14);
    EXPECT_TRUE(in.eof());
}

TEST(DataSource, ReportsTheFirstFewProblemsWithFileAndLineThenCountsTheRest)
{
    CapturedStream errors(std::cerr);
    {
        DataSource file("items.txt");
        std::istringstream in("x\ny\nz\n");
        DataSource::Lines lines(file);
        in.seekg(2);
        lines.report(in, "first");
        file.report(0, "no line");
        for (int i = 0; i < 20; ++i)
            lines.report(in, "again");
        EXPECT_EQ(file.problems(), 22);
        EXPECT_TRUE(file.full());
    }
    const std::string report = errors.text();
    EXPECT_EQ(report.rfind("items.txt:2: first\nitems.txt: no line\nitems.txt:2: again\n", 0), 0u) << report;
    // Nine lines in all: eight reported problems (first, no line and six of again) and one closing
    // line, since 22 less 8 leaves the 14 in its count.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report;
    EXPECT_NE(report.find("items.txt: 14 more problems in this file were not reported\n"), std::string::npos) << report;
}

} // namespace
