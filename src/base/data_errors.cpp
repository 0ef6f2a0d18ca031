/*
 * Writes problem reports for content files and finds their line numbers. DataErrors::report is the
 * single writer, serialised by a mutex. DataSource prints up to its cap of reports and tells how
 * many more there were when it is destroyed. Lines keeps a position and the number of line breaks
 * before it, so each lineOf counts only the text between that position and the new one, then puts
 * the stream back where it was.
 */
#include "base/data_errors.hpp"

#include <iostream>
#include <mutex>

void DataErrors::report(const std::string& path, int line, const std::string& message)
{
    static std::mutex outputLock;
    std::lock_guard<std::mutex> guard(outputLock);
    // An empty path is printed as <data>.
    std::cerr << (path.empty() ? std::string("<data>") : path);
    if (line > 0)
        std::cerr << ':' << line;
    std::cerr << ": " << message << std::endl;
}

int DataErrors::lineAt(std::istream& stream)
{
    // A fresh Lines over an unnamed source starts at position 0, so each call counts from the
    // stream's start.
    DataSource unnamed("");
    return DataSource::Lines(unnamed).lineAt(stream);
}

DataSource::~DataSource()
{
    // With 11 problems, 8 were printed, and this line tells of 3 more.
    if (problemCount > maxReports)
        DataErrors::report(filePath, 0,
                           std::to_string(problemCount - maxReports) + " more problems in this file were not reported");
}

void DataSource::report(int line, const std::string& message)
{
    // The count grows first, so the ninth problem is counted but not printed.
    if (++problemCount <= maxReports)
        DataErrors::report(filePath, line, message);
}

namespace {
// The line breaks in the `count` characters of the buffer from `from` on (fewer
// where it ends first); `reached` is where counting stopped.
int breaksIn(std::streambuf& text, std::streamoff from, std::streamoff count, std::streamoff& reached)
{
    reached = from;
    // A failed seek counts nothing and leaves reached at from.
    if (text.pubseekpos(from, std::ios::in) != std::streampos(from))
        return 0;
    int breaks = 0;
    char block[4096];
    while (count > 0) {
        const std::streamsize want = count < std::streamoff(sizeof block) ? std::streamsize(count) : sizeof block;
        const std::streamsize got = text.sgetn(block, want);
        if (got <= 0)
            break;
        for (std::streamsize i = 0; i < got; ++i)
            breaks += block[i] == '\n';
        reached += got;
        count -= got;
    }
    return breaks;
}
}

int DataSource::Lines::lineOf(std::istream& in, std::streamoff at)
{
    std::streambuf* text = in.rdbuf();
    if (!text || at < 0)
        return 0;
    const std::streamoff here = text->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0)
        return 0;
    std::streamoff reached = 0;
    // Going forward from knownPosition 0 to at 50 over two newlines adds 2, so the line returned
    // is first + 2.
    if (at >= knownPosition) {
        knownBreaks += breaksIn(*text, knownPosition, at - knownPosition, reached);
        knownPosition = reached;
    } else {
        // Backwards (seldom): the breaks between the two positions are taken off.
        knownBreaks -= breaksIn(*text, at, knownPosition - at, reached);
        knownPosition = at;
    }
    text->pubseekpos(here, std::ios::in);
    return first + knownBreaks;
}

int DataSource::Lines::lineAt(std::istream& in)
{
    std::streambuf* text = in.rdbuf();
    if (!text)
        return 0;
    return lineOf(in, text->pubseekoff(0, std::ios::cur, std::ios::in));
}

void DataSource::Lines::report(std::istream& in, const std::string& message)
{
    // Beyond the cap only the count grows: the line is not even looked for.
    source->report(source->full() ? 0 : lineAt(in), message);
}
