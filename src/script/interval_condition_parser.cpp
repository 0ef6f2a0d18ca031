#include "script/interval_condition_parser.hpp"

#include <algorithm>
#include <limits>

namespace {
class IntervalReader {
public:
    IntervalReader(const std::string& source, std::size_t from) : text(source), at(from) {}

    std::vector<Interval> readAll()
    {
        std::vector<Interval> found;
        found.reserve(itemsAtMost());
        while (true) {
            skipSpaces();
            // Anything but a digit, '-' or '+' cannot begin an item. Taking it as
            // the start of the next item would read the same character for ever,
            // so the list ends here instead.
            if (atEnd() || !canBeginItem(current()))
                return found;
            found.push_back(readItem());
        }
    }

private:
    // Every item takes at least one run of characters other than spaces.
    std::size_t itemsAtMost() const
    {
        std::size_t runs = 0;
        for (std::size_t i = at; i < text.size(); ++i)
            if (text[i] != ' ' && (i == at || text[i - 1] == ' '))
                ++runs;
        return runs;
    }

    bool atEnd() const { return at >= text.size(); }
    // The end of the text reads as a space.
    char current() const { return atEnd() ? ' ' : text[at]; }
    char following() const { return at + 1 < text.size() ? text[at + 1] : ' '; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool canBeginItem(char c) { return isDigit(c) || c == '-' || c == '+'; }

    void skipSpaces()
    {
        while (!atEnd() && text[at] == ' ')
            ++at;
    }

    std::int32_t readNumber()
    {
        const bool negative = current() == '-';
        if (negative)
            ++at;
        // One past the largest magnitude is enough to saturate either way.
        const std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
        std::int64_t magnitude = 0;
        while (!atEnd() && isDigit(text[at])) {
            magnitude = std::min(limit, magnitude * 10 + (text[at] - '0'));
            ++at;
        }
        if (negative)
            return static_cast<std::int32_t>(-magnitude);
        return static_cast<std::int32_t>(std::min(magnitude, limit - 1));
    }

    Interval readItem()
    {
        const std::int32_t first = readNumber();
        const char c = current();
        if (c == '+') {
            ++at;
            return {first, IntervalConditionParser::openHigh};
        }
        if (c == '-') {
            const char next = following();
            if (next == ' ') {
                at += 2;
                return {IntervalConditionParser::openLow, first};
            }
            if (isDigit(next) || next == '-') {
                ++at;
                return {first, readNumber()};
            }
        }
        // A space, the end of the text, or a character that starts the next item.
        return {first, first};
    }

    const std::string& text;
    std::size_t at;
};
}

std::vector<Interval> IntervalConditionParser::readIntervals(const std::string& text, std::size_t from)
{
    return IntervalReader(text, from).readAll();
}
