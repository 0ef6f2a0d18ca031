/*
 * Splits a content file into lines and reads through them the way the game's readers do, while
 * keeping each piece's file, line index and offset so that any finding can be placed at a file,
 * line and column. SourceFile::load fills the lines, and wholeLines wraps them as TextLine pieces.
 * TextCursor walks a vector of those pieces with a current line and column. Each of its reads
 * skips blanks first and records where it started as a Spot, which locate turns into a Location.
 * wordsOf and isWholeNumber are standalone text helpers.
 */
#include "source_text.hpp"

#include "base/asset_files.hpp"
#include "base/integer_scan.hpp"

#include <iterator>
#include <limits>

bool isBlank(char c)
{
    // The six blank characters are listed explicitly, so the result does not change with the
    // locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool SourceFile::load(const std::string& filePath)
{
    // The path is stored before any reading, so a failed load still leaves a path that callers can
    // put into their error finding.
    path = filePath;
    lines.clear();
    // Read as the game reads it: a folder, a pipe or an absurdly large file is no content file.
    std::string content;
    if (!AssetFiles::isReadableFile(filePath, AssetFiles::maxRoomBytes) ||
        !AssetFiles::readWhole(filePath, AssetFiles::maxRoomBytes, content))
        return false;
    // The split below drops the final line break, so "a\nb\n" and "a\nb" both give {"a", "b"}.
    // This flag keeps the difference. "a\n\nb" gives {"a", "", "b"}, and an empty file gives no
    // lines.
    endsWithLineBreak = !content.empty() && content.back() == '\n';
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        // Only a CR directly before the LF, or at the very end of the content, is removed. A CR in
        // the middle of a line stays in its text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

Location TextLine::at(std::size_t position) const
{
    Location where;
    // A default TextLine with no file yields an empty Location.
    if (!file)
        return where;
    where.path = file->path;
    where.line = index + 1;
    where.column = static_cast<int>(offset + position) + 1;
    // The empty line after a file's last line break is no line of the file.
    if (static_cast<std::size_t>(index) < file->lines.size())
        where.lineText = file->lines[static_cast<std::size_t>(index)];
    return where;
}

std::vector<TextLine> wholeLines(const SourceFile& file, std::size_t first, std::size_t last)
{
    std::vector<TextLine> result;
    // Clamped to the file's line count, so a `last` past the end is harmless.
    for (std::size_t i = first; i < last && i < file.lines.size(); ++i)
        result.push_back({&file, static_cast<int>(i), 0, file.lines[i]});
    return result;
}

void TextCursor::skipBlanks()
{
    while (current < lines.size()) {
        const std::string& text = lines[current].text;
        // At the end of a line the cursor moves to column 0 of the next one, so empty lines are
        // crossed as blanks. The loop stops on the first non-blank character or after the last
        // line.
        if (column < text.size() && isBlank(text[column])) {
            ++column;
        } else if (column >= text.size()) {
            ++current;
            column = 0;
        } else {
            return;
        }
    }
}

TextCursor::Read TextCursor::readInt(std::int64_t& value, Spot& spot)
{
    skipBlanks();
    spot = here();
    if (current >= lines.size())
        return Read::End;
    // The numbers of an int, as the game reads them.
    const std::string& text = lines[current].text;
    // The number is scanned within int32 bounds. On success the column moves past exactly the
    // characters consumed. On NotNumber it does not move.
    const char* const start = text.data() + column;
    const IntegerScan scan = IntegerScan::read(start, text.data() + text.size(),
                                               std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max());
    if (scan.result != IntegerScan::Result::Number)
        return Read::NotNumber;
    value = scan.value;
    column += static_cast<std::size_t>(scan.next - start);
    return Read::Ok;
}

TextCursor::Read TextCursor::readChar(char& c, Spot& spot)
{
    skipBlanks();
    spot = here();
    if (current >= lines.size())
        return Read::End;
    // After skipBlanks, a current line below the size guarantees that the column lies inside that
    // line's text, so this index is in range.
    c = lines[current].text[column];
    ++column;
    return Read::Ok;
}

void TextCursor::skipRestOfLine()
{
    if (current < lines.size()) {
        ++current;
        column = 0;
    }
}

bool TextCursor::readLine(const TextLine*& line, std::string& text)
{
    if (current >= lines.size())
        return false;
    line = &lines[current];
    // The text from the column on, or empty when the column is at or past the line's end. The
    // cursor then moves to the start of the next line.
    text = lines[current].text.substr(std::min(column, lines[current].text.size()));
    ++current;
    column = 0;
    return true;
}

bool TextCursor::onlyBlanksLeft()
{
    skipBlanks();
    return current >= lines.size();
}

Location TextCursor::locate(const Spot& spot) const
{
    // A Spot past the last line, as recorded by a read that hit End, is placed right after the
    // list's last character.
    if (spot.line >= lines.size())
        return endLocation();
    return lines[spot.line].at(spot.column);
}

Location TextCursor::endLocation() const
{
    if (lines.empty())
        return {};
    const TextLine& last = lines.back();
    return last.at(last.text.size());
}

std::vector<std::pair<std::string, std::size_t>> wordsOf(const std::string& text, std::size_t from)
{
    std::vector<std::pair<std::string, std::size_t>> words;
    std::size_t at = from;
    // Words come with positions in `text` itself, not relative to `from`. For example "  ab c"
    // gives ("ab", 2) and ("c", 5). Trailing blanks add no empty word.
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        if (at > start)
            words.emplace_back(text.substr(start, at - start), start);
    }
    return words;
}

bool isWholeNumber(const std::string& text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at == text.size())
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    // Only the length is bounded, to at most 11 characters. A sign with ten digits passes, and the
    // value's int range is not checked.
    return text.size() < 12;
}
