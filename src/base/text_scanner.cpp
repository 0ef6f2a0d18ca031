/*
 * Reads words and signed decimal numbers straight from a borrowed string, tracking a position and
 * a sticky failure flag. Every read starts with skipBlanks(), so reaching the end of the text
 * counts as a failed read. Both number() overloads go through readNumber(), which reads a long and
 * reports whether it found nothing, failed, or succeeded.
 */
#include "base/text_scanner.hpp"

#include "base/integer_scan.hpp"

#include <limits>

bool TextScanner::skipBlanks()
{
    if (failure)
        return false;
    while (at < text->size() && isBlank((*text)[at]))
        ++at;
    // Running out of text sets the failure flag, much as a stream does when extraction reaches its
    // end, so later reads fail too.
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
    // Where long is wider than int, "3000000000" fits the long but not the int: the result becomes
    // INT_MAX and the read fails.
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
    // Zeroed before scanning, so text with no digits leaves 0 in `into`.
    into = 0;
    const char* const start = text->data() + at;
    const IntegerScan scan = IntegerScan::read(start, text->data() + text->size(), std::numeric_limits<long>::min(),
                                               std::numeric_limits<long>::max());
    // The position moves to wherever the scan stopped, even when the read fails.
    at += static_cast<std::size_t>(scan.next - start);
    if (scan.result == IntegerScan::Result::NoDigits) {
        failure = true;
        return Read::Failed;
    }
    // Like formatted input, a number past the range gives the nearest limit.
    into = static_cast<long>(scan.value);
    if (scan.result == IntegerScan::Result::OutOfRange) {
        failure = true;
        return Read::Failed;
    }
    return Read::Number;
}
