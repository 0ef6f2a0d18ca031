/*
 * Checks dialogue sequences entry by entry, the way the game's parser reads them. Each entry
 * begins with a marker character and a separator; choice and condition entries are followed by a
 * count line whose numbers say how many lines each branch block takes. checkSequence stores the
 * raw lines in index.scripts, then a SequenceRange walks the lines with its position p. Branch
 * blocks are checked by nested ranges over their own sub-range, and action entries go back to
 * ScriptChecker::checkRecord. "$name" reads and text-input writes are appended to the
 * ContentIndex. Counts that reach past a block are reported and cut down to it, so checking can go
 * on.
 */
#include "condition_checker.hpp"
#include "name_suggestion.hpp"
#include "script_checker.hpp"

#include <algorithm>

namespace {
bool isMarker(char c)
{
    return c == '*' || c == '>' || c == '/' || c == '#' || c == '?' || c == ':';
}

bool beginsWithMarker(const std::string& line)
{
    return !line.empty() && isMarker(line[0]);
}

// Example: 1 gives "1 line", 3 gives "3 lines".
std::string linesWord(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// A number on a count line, where it stands.
struct Count {
    std::int64_t value = 0;
    std::size_t at = 0;
};
}

// Reads the lines [first, last) of a sequence as the game's parser does,
// entry by entry, and checks each entry; branch blocks are checked by a
// range of their own.
class ScriptChecker::SequenceRange final {
public:
    // p is the next line to read and last is one past the range's end; every check stays within
    // [p, last).
    SequenceRange(ScriptChecker& owner, const std::vector<TextLine>& sequenceLines, std::size_t from, std::size_t to)
        : checker(owner), report(owner.report), lines(sequenceLines), p(from), last(to)
    {
    }

    // Each entry check moves p past its entry. Blank lines and bad lines move it by one, so the
    // loop always makes progress.
    void check()
    {
        while (p < last) {
            const std::string& text = lines[p].text;
            if (text.empty()) {
                ++p;
                continue;
            }
            if (!isMarker(text[0])) {
                report.error(lines[p].at(), "a line here must begin with one of * > / # ? : "
                                            "(or continue a text right after it)");
                ++p;
                continue;
            }
            if (text.size() < 2) {
                report.error(lines[p].at(), "an entry line needs its marker and a separator");
                ++p;
                continue;
            }
            // isMarker has already passed, so default covers only ':'.
            switch (text[0]) {
            case '*': checkText(); break;
            case '>': checkChoice(); break;
            case '/': checkAction(); break;
            case '#': checkCommand(); break;
            case '?': checkInput(); break;
            default: checkConditionEntry(); break;
            }
        }
    }

private:
    // The size is already clamped to the lines left, so p + size never passes last; a size of 0
    // checks nothing and leaves p where it is.
    void checkBranch(std::size_t size)
    {
        SequenceRange(checker, lines, p, p + size).check();
        p += size;
    }

    // Finds each "$name" of a text line and records the variable it reads.
    void noteSubstitutions(const TextLine& line, std::size_t from)
    {
        const std::string& text = line.text;
        for (std::size_t dollar = text.find('$', from); dollar != std::string::npos;
             dollar = text.find('$', dollar + 1)) {
            // Blanks between '$' and the name are skipped, and the name runs to the next blank.
            // Example: "Hi $ Ann!" records "Ann!" as the variable.
            std::size_t at = dollar + 1;
            while (at < text.size() && isBlank(text[at]))
                ++at;
            const std::size_t nameStart = at;
            while (at < text.size() && !isBlank(text[at]))
                ++at;
            if (at == nameStart) {
                report.warning(line.at(dollar), "'$' is followed by no variable name on its line");
                continue;
            }
            checker.index.variableReads.push_back({text.substr(nameStart, at - nameStart), line.at(nameStart)});
            // The search goes on after the name, so a '$' inside the name is not taken as a new
            // substitution.
            dollar = at - 1;
        }
    }

    void checkText()
    {
        // Column 2 skips the marker and separator; the lines that follow without a marker continue
        // the text.
        noteSubstitutions(lines[p], 2);
        ++p;
        while (p < last && !beginsWithMarker(lines[p].text)) {
            if (lines[p].text.empty()) {
                // The break that ends a sequence file is no fault of the writer's.
                if (p + 1 != lines.size())
                    report.error(lines[p].at(), "an empty line ends the text before it: a line after it "
                                                "must begin with a marker");
                // p stays on the blank line, and check() then skips it.
                return;
            }
            noteSubstitutions(lines[p], 0);
            ++p;
        }
    }

    // The numbers on the count line after a choice or condition marker. False
    // (reported) when there is no usable count line; p has then moved as the game's parser moves.
    bool takeCountLine(std::vector<Count>& counts, std::vector<std::pair<std::string, std::size_t>>& words)
    {
        // The count line is the line after the marker, and its numbers start at column 2. They are
        // taken up to the first word that is not a whole number; all the words stay in words so
        // that word can be reported. p moves 1 line on failure and 2 on success.
        const std::size_t marker = p;
        if (p + 1 >= last) {
            report.error(lines[marker].at(), "the count line after this entry is missing");
            ++p;
            return false;
        }
        const TextLine& countLine = lines[p + 1];
        if (countLine.text.size() < 2) {
            report.error(countLine.at(), "the count line is too short: two characters come before its numbers");
            ++p;
            return false;
        }
        words = wordsOf(countLine.text, 2);
        for (const auto& [word, at] : words) {
            if (!isWholeNumber(word))
                break;
            counts.push_back({std::stoll(word), at});
        }
        p += 2;
        return true;
    }

    // The lines a count asks for, cut to what the range still holds (reported).
    std::size_t clampCount(std::size_t from, std::int64_t wanted, const Location& where, const std::string& what)
    {
        // The lines left in the range from `from`; min keeps from > last from wrapping around.
        // Example: last 10, from 7 and wanted 5 is reported as "3 lines left" and returns 3.
        const std::size_t available = last - std::min(from, last);
        if (wanted < 0) {
            report.error(where, what + " takes a negative number of lines");
            return 0;
        }
        if (static_cast<std::size_t>(wanted) > available) {
            report.error(where, what + " takes " + linesWord(static_cast<std::size_t>(wanted)) +
                                    ", past the end of its block (" + linesWord(available) + " left)");
            return available;
        }
        return static_cast<std::size_t>(wanted);
    }

    // Reports the word that stopped the numbers of a count line, if any.
    void reportNonNumber(const TextLine& countLine, const std::vector<std::pair<std::string, std::size_t>>& words,
                         std::size_t numbers, std::size_t needed)
    {
        // Only the first word that stopped the numbers is reported, and only when a needed number
        // is missing because of it.
        if (numbers < words.size() && numbers < needed)
            report.error(countLine.at(words[numbers].second), "'" + words[numbers].first + "' is not a line count");
        else if (numbers < needed)
            report.error(countLine.at(countLine.text.size()),
                         "the count line needs " + std::to_string(needed) + " numbers but has " +
                             std::to_string(numbers));
    }

    // The count line holds the number of choices, then one block length per choice. The choice
    // lines come first, then each choice's block in turn. Example: "2 1 3" means 2 choice lines,
    // then a 1-line block, then a 3-line block.
    void checkChoice()
    {
        const std::size_t marker = p;
        std::vector<Count> counts;
        std::vector<std::pair<std::string, std::size_t>> words;
        if (!takeCountLine(counts, words))
            return;
        const TextLine& countLine = lines[marker + 1];
        if (counts.empty() || counts[0].value < 1) {
            // With no numbers at all, the report points at column 2, or at the line's end if the
            // line is shorter.
            report.error(countLine.at(counts.empty() ? std::min<std::size_t>(2, countLine.text.size()) : counts[0].at),
                         "a choice needs the number of its choices first, at least 1");
            return;
        }
        const std::size_t choiceCount = static_cast<std::size_t>(counts[0].value);
        reportNonNumber(countLine, words, counts.size(), choiceCount + 1);
        if (counts.size() > choiceCount + 1)
            report.warning(countLine.at(counts[choiceCount + 1].at),
                           "the choice has " + std::to_string(choiceCount) + " choices: the numbers from here on are not read");

        const std::size_t choiceLines =
            clampCount(p, static_cast<std::int64_t>(choiceCount), countLine.at(counts[0].at), "the list of choices");
        for (std::size_t i = 0; i < choiceLines; ++i)
            if (lines[p + i].text.size() < 2)
                report.error(lines[p + i].at(), "a choice line needs two characters before its text");
        p += choiceLines;
        // A choice with no count of its own gets an empty block.
        for (std::size_t i = 1; i <= choiceCount; ++i) {
            if (i >= counts.size()) {
                checkBranch(0);
                continue;
            }
            checkBranch(clampCount(p, counts[i].value, countLine.at(counts[i].at),
                                   "choice " + std::to_string(i)));
        }
    }

    void checkAction()
    {
        // The head line is copied with its marker and separator cut off. Its offset is moved by 2
        // so that locations still point into the file.
        TextLine head = lines[p];
        head.offset += 2;
        head.text = head.text.substr(2);
        std::vector<TextLine> record{head};
        TextCursor countReader(record);
        std::int64_t count = 0;
        Spot spot;
        if (countReader.readInt(count, spot) != TextCursor::Read::Ok || count < 0) {
            report.error(head.at(), "an action entry begins with its record's line count");
            ++p;
            return;
        }
        // The count says how many lines after the head belong to the record.
        const std::size_t taken = clampCount(p + 1, count, head.at(spot.column), "the action record");
        for (std::size_t i = 1; i <= taken; ++i)
            record.push_back(lines[p + i]);
        p += taken + 1;
        // A record cut short is not checked, because checkRecord would read past it.
        if (taken < static_cast<std::size_t>(count))
            return;   // reported: the record cannot be read whole
        TextCursor cursor(record);
        // An empty ScriptPlace has no room, which marks the record as standing in a dialogue.
        checker.checkRecord(cursor, ScriptPlace{});
    }

    void checkCommand()
    {
        const TextLine& line = lines[p];
        // The command text starts at column 2, after the marker and separator.
        const std::string command = line.text.substr(2);
        ++p;
        if (command == "END") {
            const std::string credits = checker.index.filesDir + "/global/credits.txt";
            if (!fileExists(credits))
                report.error(line.at(2), "the end screen shows the credits of " + credits + ", which is missing");
            return;
        }
        if (command.compare(0, 4, "FACE") != 0) {
            report.warning(line.at(2), "unknown command '" + command + "': only 'FACE <name>' and 'END' mean anything");
            return;
        }
        if (command.size() <= 5) {
            report.error(line.at(2), "a face command needs a separator and a portrait name (or NONE)");
            return;
        }
        // Any character at index 4 acts as the separator. Example: "FACE_Ann" warns about '_' and
        // looks up "Ann". Column 6 is where that character stands in the line, and the name starts
        // at 7.
        if (!isBlank(command[4]))
            report.warning(line.at(6), std::string("the character '") + command[4] +
                                           "' after FACE is taken as the separator");
        const std::string name = command.substr(5);
        if (name == "NONE")
            return;
        const std::string path = checker.index.filesDir + "/characters/" + name + "_face.png";
        if (!fileExists(path))
            report.error(line.at(7), "portrait '" + name + "' has no picture " + path +
                                         didYouMean(name, checker.index.portraits));
    }

    // The line after '?' names the variable from column 2. It must be one word with no blank at
    // either end, and it is recorded as a variable write. p moves 2 lines even when that line is
    // too short.
    void checkInput()
    {
        const std::size_t marker = p;
        if (p + 1 >= last) {
            report.error(lines[marker].at(), "a text input needs the line naming its variable after it");
            ++p;
            return;
        }
        const TextLine& target = lines[p + 1];
        p += 2;
        if (target.text.size() < 2) {
            report.error(target.at(), "the variable line is too short: two characters come before the name");
            return;
        }
        const std::string name = target.text.substr(2);
        if (name.empty() || wordsOf(name).size() != 1 || isBlank(name.front()) || isBlank(name.back()))
            report.error(target.at(2), "text input variable '" + name + "' must be one word");
        else
            checker.index.variableWrites.push_back({name, target.at(2)});
    }

    void checkConditionEntry()
    {
        const std::size_t marker = p;
        // checkCondition reports its own problems and returns the number of outcomes, or a
        // negative value when the condition cannot be read.
        const int outcomes = checkCondition(lines[marker], 2, report, checker.index);
        std::vector<Count> counts;
        std::vector<std::pair<std::string, std::size_t>> words;
        if (!takeCountLine(counts, words))
            return;
        const TextLine& countLine = lines[marker + 1];
        if (outcomes < 0) {
            // The game leaves out every block the count line names.
            std::size_t skipped = 0;
            // Only positive counts are summed, capped at the lines left. Example: counts 2 and 3
            // skip 5 lines.
            for (const Count& count : counts)
                skipped += count.value > 0 ? static_cast<std::size_t>(count.value) : 0;
            p += std::min(skipped, last - p);
            return;
        }
        const std::size_t needed = static_cast<std::size_t>(outcomes);
        reportNonNumber(countLine, words, counts.size(), needed);
        if (counts.size() > needed)
            report.warning(countLine.at(counts[needed].at),
                           "the condition has " + std::to_string(outcomes) + (outcomes == 1 ? " outcome" : " outcomes") +
                               ": the numbers from here on are not read");
        // One block per outcome, in the order of the count line; an outcome without a count gets
        // an empty block.
        for (std::size_t i = 0; i < needed; ++i) {
            if (i >= counts.size()) {
                checkBranch(0);
                continue;
            }
            checkBranch(clampCount(p, counts[i].value, countLine.at(counts[i].at),
                                   "outcome " + std::to_string(i)));
        }
    }

    ScriptChecker& checker;
    FindingReport& report;
    // The whole sequence, shared by every nested range; only p and last confine a range.
    const std::vector<TextLine>& lines;
    std::size_t p;
    std::size_t last;
};

void ScriptChecker::checkSequence(const std::vector<TextLine>& lines)
{
    // The raw lines and their locations are stored before checking, so the index holds every
    // sequence, including those that have errors.
    StoryScript script;
    for (const TextLine& line : lines)
        script.lines.push_back({line.text, line.at()});
    index.scripts.push_back(std::move(script));
    SequenceRange(*this, lines, 0, lines.size()).check();
}
