#include "base/text_scanner.hpp"

#include <limits>

bool TextScanner::skipBlanks()
{
    if (failure)
        return false;
    while (at < text->size() && isBlank((*text)[at]))
        ++at;
    if (at >= text->size()) {
        failure = true;
        return false;
    }
    return true;
}

bool TextScanner::word(std::string& into)
{
    if (!skipBlanks())
        return false;
    const std::size_t start = at;
    while (at < text->size() && !isBlank((*text)[at]))
        ++at;
    into.assign(*text, start, at - start);
    return true;
}

bool TextScanner::number(long& into)
{
    return readNumber(into) == Read::Number;
}

bool TextScanner::number(int& into)
{
    long wide = 0;
    const Read read = readNumber(wide);
    if (read == Read::Nothing)
        return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        into = wide < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        failure = true;
        return false;
    }
    into = static_cast<int>(wide);
    return read == Read::Number;
}

TextScanner::Read TextScanner::readNumber(long& into)
{
    // Like formatted input, a read that finds no text at all leaves `into` alone.
    if (!skipBlanks())
        return Read::Nothing;
    into = 0;
    const std::string& source = *text;
    const bool negative = source[at] == '-';
    if (source[at] == '-' || source[at] == '+')
        ++at;
    if (at >= source.size() || source[at] < '0' || source[at] > '9') {
        failure = true;
        return Read::Failed;
    }
    // Every digit is taken, as formatted input takes them, even past the range.
    const unsigned long limit = negative ? 0ul - static_cast<unsigned long>(std::numeric_limits<long>::min())
                                         : static_cast<unsigned long>(std::numeric_limits<long>::max());
    unsigned long magnitude = 0;
    bool tooLarge = false;
    for (; at < source.size() && source[at] >= '0' && source[at] <= '9'; ++at) {
        const unsigned digit = static_cast<unsigned>(source[at] - '0');
        if (!tooLarge && magnitude <= (limit - digit) / 10)
            magnitude = magnitude * 10 + digit;
        else
            tooLarge = true;
    }
    if (tooLarge) {
        into = negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
        failure = true;
        return Read::Failed;
    }
    into = negative ? static_cast<long>(0ul - magnitude) : static_cast<long>(magnitude);
    return Read::Number;
}
