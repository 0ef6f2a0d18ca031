/*
 * Reads and checks the "frames <count> <milliseconds>" line of a picture record. read() first
 * screens for the word "frames", then parses the whole line strictly, then range-checks both
 * numbers, reporting the first failure in `problem`.
 */
#include "script/frames_line.hpp"

#include <charconv>

namespace {
// "frames <count> <milliseconds>", nothing else on the line but blanks.
bool parseFrames(const std::string& line, int& count, int& milliseconds)
{
    const char* at = line.data();
    const char* const end = at + line.size();
    const auto skipBlanks = [&at, end] {
        while (at != end && (*at == ' ' || *at == '\t'))
            ++at;
    };
    skipBlanks();
    static const std::string word = "frames";
    if (static_cast<std::size_t>(end - at) < word.size() || std::string(at, word.size()) != word)
        return false;
    at += word.size();
    // Each number needs at least one blank before it: "frames 4 100" gives 4 and 100, while
    // "frames4 100" is refused.
    for (int* value : {&count, &milliseconds}) {
        if (at == end || (*at != ' ' && *at != '\t'))
            return false;
        skipBlanks();
        const std::from_chars_result read = std::from_chars(at, end, *value);
        // from_chars reports an error for a value beyond int range, so such a line fails as
        // malformed rather than being clipped.
        if (read.ec != std::errc() || read.ptr == at)
            return false;
        at = read.ptr;
    }
    skipBlanks();
    return at == end;
}
}

bool FramesLine::read(const std::string& line, int& count, int& milliseconds, std::string& problem)
{
    problem.clear();
    // A line without the word is not a frames line at all: false, `problem` empty, and count and
    // milliseconds left untouched.
    if (line.find("frames") == std::string::npos)
        return false;
    // Zeroed before parsing, so any failure after this point leaves both outputs at 0.
    count = 0;
    milliseconds = 0;
    if (!parseFrames(line, count, milliseconds))
        problem = "line 3 \"" + line + "\" is not \"frames <count> <milliseconds>\"";
    else if (count < 1 || count > maxFrameCount)
        problem = "frame count " + std::to_string(count) + " is outside 1.." + std::to_string(maxFrameCount);
    else if (milliseconds < 1 || milliseconds > maxFrameMilliseconds)
        problem =
            "frame time " + std::to_string(milliseconds) + " ms is outside 1.." + std::to_string(maxFrameMilliseconds);
    return problem.empty();
}
