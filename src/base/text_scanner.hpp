#pragma once
#include <cstddef>
#include <string>

// Reads whitespace-separated words and whole numbers from a text exactly as
// formatted input from a std::istringstream over it would: the classic
// locale's blanks are skipped, a number is an optional sign and decimal digits
// (a number beyond the range asked for fails), and once a read has failed
// every later one fails too. It builds no stream: for the short texts of
// count lines, conditions and records, setting up a stream costs more than
// the reading itself.
class TextScanner final {
public:
    // Reads `text` from `from` on; the text must outlive the scanner.
    explicit TextScanner(const std::string& source, std::size_t from = 0) : text(&source), at(from) {}

    // The next word, as `>> std::string`.
    bool word(std::string& into);
    // The next number, as `>> long` and `>> int`: 0 when no digits stand there,
    // the nearest limit when the digits lie beyond the range (false in both
    // cases), and left as it was when the text has ended or a read failed before.
    bool number(long& into);
    bool number(int& into);

    bool failed() const { return failure; }
    // Where the next read starts.
    std::size_t position() const { return at; }

    // The blanks of the classic locale: space, tab, line feed, vertical tab, form feed, carriage return.
    static bool isBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

private:
    enum class Read { Nothing, Failed, Number };   // Nothing: `into` untouched
    Read readNumber(long& into);
    bool skipBlanks();

    const std::string* text;
    std::size_t at;
    bool failure = false;
};
