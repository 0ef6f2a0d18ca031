/*
 * Checks items/types.txt and then items/items.txt line by line against their fixed layout, and
 * reports where either file breaks it. checkTypes returns each type's property count and its stack
 * and kept marks. checkItems judges each item's type line against those facts and fills
 * index.items, index.stackableItems and index.keptItems. Each file begins with a record count, and
 * text past the counted records is reported as never read.
 */
#include "item_table_checker.hpp"

#include "name_suggestion.hpp"
#include "source_text.hpp"

#include <map>

namespace {
// Reads a table file line by line, the way the item reader does.
class TableReader final {
public:
    // The file is split into lines once, and `at` is the index of the next line to hand out. The
    // pointers that next gives stay valid because `lines` is never changed after construction.
    explicit TableReader(const SourceFile& source) : file(source), lines(wholeLines(source, 0, source.lines.size())) {}

    // Hands out the next line and advances. Once every line is used, it returns false and leaves
    // `line` as it was.
    bool next(const TextLine*& line)
    {
        if (at >= lines.size())
            return false;
        line = &lines[at++];
        return true;
    }
    bool atEnd() const { return at >= lines.size(); }
    // The first line from here on that is not empty, or null.
    const TextLine* firstNonEmpty() const
    {
        for (std::size_t i = at; i < lines.size(); ++i)
            if (!wordsOf(lines[i].text).empty())
                return &lines[i];
        return nullptr;
    }
    Location end() const
    {
        if (lines.empty())
            return {file.path, 1, 1, ""};
        return lines.back().at(lines.back().text.size());
    }

    // The record count at the start of the file; -1 (reported) when there is none.
    long readCount(FindingReport& report, const char* what)
    {
        const TextLine* first = nullptr;
        if (!next(first)) {
            report.error({file.path, 0, 0, ""}, "the file is empty: it begins with the number of " + std::string(what));
            return -1;
        }
        // Only the first word of the first line is read, so "12 item types" gives 12. A blank line
        // or a first word that is not a number is an error at that word, or at the line start when
        // there is no word.
        const auto words = wordsOf(first->text);
        if (words.empty() || !isWholeNumber(words[0].first)) {
            report.error(first->at(words.empty() ? 0 : words[0].second),
                         "the file begins with the number of " + std::string(what) + ", a whole number");
            return -1;
        }
        const long count = std::stol(words[0].first);
        if (count < 0) {
            report.error(first->at(words[0].second), "negative number of " + std::string(what));
            return -1;
        }
        return count;
    }

    const SourceFile& file;

private:
    std::vector<TextLine> lines;
    std::size_t at = 0;
};

// What checkItems needs from one type: how many values its items should list, and whether it
// stacks or is kept.
struct TypeFacts {
    std::size_t propertyCount = 0;
    bool stackable = false;
    bool kept = false;
};

// What follows a comma on a type's stack rule line: "kept" (the use menu never
// throws such items away) is the only word the game reads there. Older tables
// have no comma at all.
bool readKeptMark(const TextLine& stacking, FindingReport& report)
{
    // With no comma, a last word of 'kept' still counts, as in "s kept". With a comma, every word
    // after it is read: 'kept' sets the mark and any other word is a warning. So "s, kept shiny"
    // gives true and warns about 'shiny'.
    const std::size_t comma = stacking.text.find(',');
    if (comma == std::string::npos) {
        if (!wordsOf(stacking.text).empty() && wordsOf(stacking.text).back().first == "kept")
            return true;
        return false;
    }
    bool kept = false;
    for (const auto& [word, at] : wordsOf(stacking.text, comma + 1)) {
        if (word == "kept")
            kept = true;
        else
            report.warning(stacking.at(at), "'" + word + "' after the stack rule means nothing: only 'kept' does");
    }
    return kept;
}

// Returns the facts of each type read. The map is empty when the file cannot be read or its count
// is bad. If the file ends early, it returns the types read so far, and the last of them may still
// hold default facts.
std::map<std::string, TypeFacts> checkTypes(FindingReport& report, const ContentIndex& index)
{
    std::map<std::string, TypeFacts> types;
    SourceFile file;
    if (!file.load(index.filesDir + "/items/types.txt")) {
        report.error({file.path, 0, 0, ""}, "the item types file cannot be read");
        return types;
    }
    TableReader reader(file);
    const long count = reader.readCount(report, "item types");
    if (count < 0)
        return types;
    const TextLine* line = nullptr;
    reader.next(line);   // the line after the count is not read

    for (long i = 0; i < count; ++i) {
        const TextLine* name = nullptr;
        if (!reader.next(name)) {
            report.error(reader.end(), "the file ends after " + std::to_string(i) + " of " + std::to_string(count) +
                                           " item types");
            return types;
        }
        // A name is an error when it is empty, more than one word, or has a blank at either end,
        // like " key" or "big key". It is still recorded under the text as written.
        if (name->text.empty() || wordsOf(name->text).size() != 1 || isBlank(name->text.front()) ||
            isBlank(name->text.back()))
            report.error(name->at(), "type name '" + name->text + "' must be one word: items name their type by one word");
        // A repeated name reuses its map entry, so the later type's facts overwrite the earlier
        // one's.
        if (types.count(name->text))
            report.warning(name->at(), "a second type '" + name->text + "': it replaces the first");
        TypeFacts& facts = types[name->text];

        const TextLine* stacking = nullptr;
        const TextLine* sizes = nullptr;
        if (!reader.next(stacking) || !reader.next(sizes)) {
            report.error(reader.end(), "the file ends inside type '" + name->text + "'");
            return types;
        }
        // Only a lower-case 's' as the first byte makes a type stack; a line starting with 'S'
        // leaves it unstackable and gets the warning below.
        facts.stackable = !stacking->text.empty() && stacking->text[0] == 's';
        facts.kept = readKeptMark(*stacking, report);
        if (!stacking->text.empty() && stacking->text[0] == 'S')
            report.warning(stacking->at(), "only a lower-case 's' makes a type stack: '" + stacking->text +
                                               "' does not");
        const auto sizeWords = wordsOf(sizes->text);
        long listSizes[3] = {0, 0, 0};
        // The first three words must be non-negative whole numbers, and the loop stops at the
        // first that is not. A bad line counts as three zeros, so no name lines are skipped for
        // it.
        bool sizesRead = sizeWords.size() >= 3;
        for (std::size_t k = 0; k < 3 && sizesRead; ++k) {
            sizesRead = isWholeNumber(sizeWords[k].first) && std::stol(sizeWords[k].first) >= 0;
            if (sizesRead)
                listSizes[k] = std::stol(sizeWords[k].first);
        }
        if (!sizesRead) {
            report.error(sizes->at(), "type '" + name->text + "' needs three counts here (property names, "
                                      "per-slot value names, use options)");
            listSizes[0] = listSizes[1] = listSizes[2] = 0;
        }
        facts.propertyCount = static_cast<std::size_t>(listSizes[0]);
        // Skips the property names, per-slot value names and use options, one line each. With
        // counts "2 1 3" that is six lines, and propertyCount is 2.
        for (long k = 0; k < listSizes[0] + listSizes[1] + listSizes[2]; ++k) {
            if (!reader.next(line)) {
                report.error(reader.end(), "the file ends inside the names of type '" + name->text + "'");
                return types;
            }
        }
        // The separator line after a type is consumed and warned about only when it holds text; a
        // missing separator at the end of the file passes silently.
        if (reader.next(line) && !line->text.empty())
            report.warning(line->at(), "the line after each type is skipped, but this one is not empty");
    }
    // Text after the counted records is reported once, at its first non-empty line; trailing empty
    // lines pass without a finding.
    if (const TextLine* rest = reader.firstNonEmpty())
        report.warning(rest->at(), "the file says " + std::to_string(count) +
                                       " types: this and what follows is never read");
    return types;
}

// Each item takes an id line, a name line, a type line, and description lines up to the first
// empty line. Every id read goes into index.items, even an empty, blank-holding or repeated one.
// Only items of a known type can enter stackableItems or keptItems.
void checkItems(FindingReport& report, ContentIndex& index, const std::map<std::string, TypeFacts>& types)
{
    SourceFile file;
    if (!file.load(index.filesDir + "/items/items.txt")) {
        report.error({file.path, 0, 0, ""}, "the items file cannot be read");
        return;
    }
    std::set<std::string> typeNames;
    for (const auto& type : types)
        typeNames.insert(type.first);

    TableReader reader(file);
    const long count = reader.readCount(report, "items");
    if (count < 0)
        return;
    for (long i = 0; i < count; ++i) {
        const TextLine* id = nullptr;
        if (!reader.next(id)) {
            report.error(reader.end(), "the file ends after " + std::to_string(i) + " of " + std::to_string(count) +
                                           " items");
            return;
        }
        if (id->text.empty())
            report.error(id->at(), "an item id is empty");
        else if (wordsOf(id->text).size() != 1)
            report.warning(id->at(), "item id '" + id->text + "' holds blanks: conditions name items by one word");
        if (index.items.count(id->text))
            report.warning(id->at(), "a second item '" + id->text + "': it replaces the first");
        index.items.insert(id->text);
        // An empty id already has its own error, so no picture is looked for.
        if (!id->text.empty() && !fileExists(index.filesDir + "/items/" + id->text + ".png"))
            report.error(id->at(), "the picture of item '" + id->text + "' (" + index.filesDir + "/items/" +
                                       id->text + ".png) is missing");

        const TextLine* name = nullptr;
        const TextLine* typeLine = nullptr;
        const TextLine* description = nullptr;
        if (!reader.next(name) || !reader.next(typeLine) || !reader.next(description)) {
            report.error(reader.end(), "the file ends inside item '" + id->text + "'");
            return;
        }
        const auto words = wordsOf(typeLine->text);
        if (words.empty()) {
            report.error(typeLine->at(), "item '" + id->text + "' names no type");
        } else {
            // Only the first word names the type; the words after it are the item's property
            // values.
            const auto type = types.find(words[0].first);
            if (type == types.end())
                report.error(typeLine->at(words[0].second), "item '" + id->text + "' names the unknown type '" +
                                                                 words[0].first + "'" +
                                                                 didYouMean(words[0].first, typeNames));
            std::size_t values = 0;
            // Counts the whole-number values from the second word on and stops at the first
            // non-number with one error. In that case values falls short of words.size() - 1, so
            // the count warning below stays silent.
            for (std::size_t k = 1; k < words.size(); ++k) {
                if (!isWholeNumber(words[k].first)) {
                    report.error(typeLine->at(words[k].second), "'" + words[k].first + "' is not a whole number");
                    break;
                }
                ++values;
            }
            if (type != types.end() && type->second.stackable)
                index.stackableItems.insert(id->text);
            if (type != types.end() && type->second.kept)
                index.keptItems.insert(id->text);
            // Example: the type line "tool 4 7" against a type with 3 properties gives values = 2
            // and warns "has 2 values but type 'tool' names 3 properties".
            if (type != types.end() && values == words.size() - 1 && values != type->second.propertyCount)
                report.warning(typeLine->at(words[0].second),
                               "item '" + id->text + "' has " + std::to_string(values) + " values but type '" +
                                   type->first + "' names " + std::to_string(type->second.propertyCount) +
                                   " properties");
        }
        if (description->text.empty())
            report.warning(description->at(), "the description's first line is empty: the lines after it, up "
                                              "to the next empty line, still belong to this item");
        // Consumes the rest of the description up to and including the first empty line, which
        // ends the record; the end of the file also ends it silently. This runs even when the
        // description's first line was empty, so the lines after it still belong to this item.
        const TextLine* more = nullptr;
        while (reader.next(more) && !more->text.empty()) {
        }
    }
    if (const TextLine* rest = reader.firstNonEmpty())
        report.warning(rest->at(), "the file says " + std::to_string(count) +
                                       " items: this and what follows is never read");
}
}

void checkItemTables(FindingReport& report, ContentIndex& index)
{
    // Types are read first because each item's type is judged against them. An unreadable types
    // file leaves the map empty, and then every item's type is reported as unknown.
    const std::map<std::string, TypeFacts> types = checkTypes(report, index);
    checkItems(report, index, types);
    // The fallback picture is checked whether or not the tables could be read.
    const std::string fallback = index.filesDir + "/items/item_not_found.png";
    if (!fileExists(fallback))
        report.error({fallback, 0, 0, ""}, "the picture shown for items without one is missing");
}
