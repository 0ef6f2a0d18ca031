#pragma once
#include "finding_report.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A content file split into lines, as the game's readers see them: a line ends
// at LF or CR LF, and a line break at the very end of the file starts no line.
struct SourceFile {
    std::string path;
    std::vector<std::string> lines;
    bool endsWithLineBreak = false;

    // False when the file cannot be read.
    bool load(const std::string& filePath);
};

// A piece of one line of a file: the line from byte `offset` on. Readers that
// work on a part of a line (the rest of a sequence marker line, say) still
// point findings at the right column of the file.
struct TextLine {
    const SourceFile* file = nullptr;
    int index = 0;            // 0-based line in the file
    std::size_t offset = 0;   // where `text` starts in the file's line
    std::string text;

    // The place of byte `at` of `text` in the file.
    Location at(std::size_t at = 0) const;
};

// Whole lines [first, last) of a file as text lines.
std::vector<TextLine> wholeLines(const SourceFile& file, std::size_t first, std::size_t last);

// A place in a list of text lines.
struct Spot {
    std::size_t line = 0;
    std::size_t column = 0;
};

// Reads a list of text lines the way the game's formatted stream input does:
// numbers and characters skip blanks and line breaks; whole lines follow the
// line structure. Never reads past the end of the list.
class TextCursor final {
public:
    explicit TextCursor(const std::vector<TextLine>& textLines) : lines(textLines) {}

    enum class Read { Ok, End, NotNumber };

    // A decimal integer (sign, then digits). NotNumber leaves the cursor on
    // the character that could not be read; `spot` is where the number begins.
    Read readInt(std::int64_t& value, Spot& spot);
    // The next character that is not blank.
    Read readChar(char& c, Spot& spot);
    // Drops the rest of the current line.
    void skipRestOfLine();
    // The rest of the current line (the whole line after skipRestOfLine); false at the end.
    bool readLine(const TextLine*& line, std::string& text);
    // Skips blanks and line breaks; true when nothing but blanks is left.
    bool onlyBlanksLeft();

    Spot here() const { return {current, column}; }
    Location locate(const Spot& spot) const;
    // The place right after the last character of the list (for "the file ends here").
    Location endLocation() const;
    const std::vector<TextLine>& textLines() const { return lines; }

private:
    void skipBlanks();

    const std::vector<TextLine>& lines;
    std::size_t current = 0;
    std::size_t column = 0;
};

bool isBlank(char c);
// Every blank-separated word of a text with the byte where it starts.
std::vector<std::pair<std::string, std::size_t>> wordsOf(const std::string& text, std::size_t from = 0);
// The text is a whole decimal integer (an optional sign and digits only).
bool isWholeNumber(const std::string& text);
