#include "dialogue/sequence_parser.hpp"

#include "base/data_errors.hpp"
#include "base/nesting_limit.hpp"
#include "base/text_scanner.hpp"
#include "script/action_reader.hpp"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

bool isMarker(char c)
{
    return c == '*' || c == '>' || c == '/' || c == '#' || c == '?' || c == ':';
}

bool beginsWithMarker(const std::string& line)
{
    return !line.empty() && isMarker(line[0]);
}

// The line without its marker and the one separator after it.
std::string restOf(const std::string& line)
{
    return line.size() > 2 ? line.substr(2) : std::string();
}

// What the parsers of one sequence share: a long sequence should not build a
// stream and a few strings anew for every action record it holds.
// Its reports all count towards one cap, that of the sequence's file.
struct Scratch {
    explicit Scratch(const std::string& source) : file(source) {}
    std::istringstream record;
    std::string recordText;
    DataSource file;
};

// Blocks are given room for this many entries at once; most need no more.
constexpr std::size_t usualEntries = 16;

// Choices and conditions nest their branches, at most maxTextNesting deep.
constexpr int maxNesting = maxTextNesting;

// Reads one sequence range; `p` always moves forward and never passes `last`.
class RangeParser {
public:
    RangeParser(const std::vector<std::string>& sequenceLines, std::size_t from, std::size_t to,
                const SequenceOrigin& sequenceOrigin, Scratch& shared, int nesting = 0)
        : lines(sequenceLines), p(from), last(to), origin(sequenceOrigin), scratch(shared), depth(nesting)
    {
    }

    // `roomFor` entries are made room for at once (every entry takes at least
    // one line, so the range's line count is always enough).
    BlockNode parse(std::size_t roomFor = usualEntries)
    {
        BlockNode block;
        block.children.reserve(std::min(last - p, roomFor));
        while (p < last) {
            const std::string& line = lines[p];
            if (line.empty()) {
                ++p;
                continue;
            }
            if (!isMarker(line[0])) {
                report(p, "a line here must begin with one of * > / # ? :");
                ++p;
                continue;
            }
            if (line.size() < 2) {
                report(p, "an entry line needs its marker and a separator");
                ++p;
                continue;
            }
            if (std::unique_ptr<SequenceNode> node = parseEntry())
                block.children.push_back(std::move(node));
        }
        return block;
    }

private:
    void report(std::size_t index, const std::string& message) const
    {
        scratch.file.report(origin.firstLine + static_cast<int>(index), message);
    }

    // How many of `wanted` lines after index `from` the range still holds; reports a cut.
    std::size_t clampCount(std::size_t from, long wanted, std::size_t reportedAt, const char* what) const
    {
        const std::size_t available = last - std::min(from, last);
        if (wanted < 0) {
            report(reportedAt, std::string("a negative ") + what + " counts as 0");
            return 0;
        }
        if (static_cast<std::size_t>(wanted) > available) {
            report(reportedAt, std::string("the ") + what + " reaches past the end of its block");
            return available;
        }
        return static_cast<std::size_t>(wanted);
    }

    // `count` lines from p on, all inside the range (clampCount made sure of it).
    BlockNode parseBranch(std::size_t count)
    {
        BlockNode branch;
        if (depth + 1 > maxNesting) {
            if (count > 0)
                report(p, "branches nested more than " + std::to_string(maxNesting) + " deep; this one is left out");
        } else {
            branch = RangeParser(lines, p, p + count, origin, scratch, depth + 1).parse();
        }
        p += count;
        return branch;
    }

    std::unique_ptr<SequenceNode> parseEntry()
    {
        switch (lines[p][0]) {
        case '*': return parseText();
        case '>': return parseChoice();
        case '/': return parseAction();
        case '#': return parseCommand();
        case '?': return parseInput();
        default: return parseCondition();
        }
    }

    std::unique_ptr<SequenceNode> parseText()
    {
        const std::size_t marker = p;
        std::size_t end = marker + 1;
        std::size_t length = lines[marker].size() > 2 ? lines[marker].size() - 2 : 0;
        while (end < last && !beginsWithMarker(lines[end])) {
            if (lines[end].empty()) {
                // A text never holds an empty line: the empty line ends it. The
                // break that ends a sequence file is no fault of the writer's.
                if (end + 1 != lines.size())
                    report(end, "an empty line ends the text before it");
                break;
            }
            length += 1 + lines[end].size();
            ++end;
        }
        std::string text;
        text.reserve(length);
        if (lines[marker].size() > 2)
            text.append(lines[marker], 2, std::string::npos);
        for (std::size_t i = marker + 1; i < end; ++i) {
            text += '\n';
            text += lines[i];
        }
        p = end;
        return std::make_unique<TextNode>(std::move(text));
    }

    // The count line after a choice or condition marker; false (reported) when there is none.
    bool takeCountLine(std::string& counts)
    {
        const std::size_t marker = p;
        if (p + 1 >= last) {
            report(marker, "the count line is missing");
            ++p;
            return false;
        }
        if (lines[p + 1].size() < 2) {
            report(p + 1, "the count line is too short");
            ++p;
            return false;
        }
        counts = restOf(lines[p + 1]);
        p += 2;
        return true;
    }

    std::unique_ptr<SequenceNode> parseChoice()
    {
        const std::size_t marker = p;
        auto choice = std::make_unique<ChoiceNode>();
        choice->prompt = restOf(lines[p]);
        std::string countLine;
        if (!takeCountLine(countLine))
            return nullptr;
        TextScanner counts(countLine);
        long choiceCount = 0;
        if (!counts.number(choiceCount) || choiceCount < 1) {
            report(marker + 1, "a choice needs at least one choice");
            return nullptr;
        }
        // Choices beyond the block are dropped, so a wild count never reads or allocates past it.
        const std::size_t choiceLines = clampCount(p, choiceCount, marker + 1, "list of choices");
        if (choiceLines == 0)
            return nullptr;
        std::vector<long> branchSizes;
        for (std::size_t i = 0; i < choiceLines; ++i) {
            long size = 0;
            if (!counts.number(size)) {
                report(marker + 1, "a branch line count is missing; the branch is empty");
                size = 0;
            }
            branchSizes.push_back(size);
            if (lines[p + i].size() < 2)
                report(p + i, "a choice line needs two characters before its text");
            choice->choices.push_back(restOf(lines[p + i]));
        }
        p += choiceLines;
        choice->branches.reserve(branchSizes.size());
        for (long size : branchSizes)
            choice->branches.push_back(parseBranch(clampCount(p, size, marker + 1, "choice branch")));
        return choice;
    }

    std::unique_ptr<SequenceNode> parseAction()
    {
        const std::size_t marker = p;
        const std::string head = restOf(lines[p]);
        long recordLines = 0;
        if (!TextScanner(head).number(recordLines) || recordLines < 0) {
            report(marker, "an action entry needs its record's line count");
            ++p;
            return nullptr;
        }
        const std::size_t taken = clampCount(p + 1, recordLines, marker, "action record");
        std::string& record = scratch.recordText;
        record = head;
        for (std::size_t i = 1; i <= taken; ++i) {
            record += '\n';
            record += lines[p + i];
        }
        p += taken + 1;
        // One stream serves every record of the sequence: reading a record never
        // parses another sequence, and setting up a stream costs more than reading one.
        scratch.record.clear();
        scratch.record.str(record);
        // The record's first line is the marker's line: its reports name the file's own lines.
        DataSource::Lines fileLines(scratch.file, origin.firstLine + static_cast<int>(marker));
        std::unique_ptr<Action> action = readAction(scratch.record, fileLines);
        if (!action)
            return nullptr;
        return std::make_unique<ActionNode>(std::move(action));
    }

    std::unique_ptr<SequenceNode> parseCommand()
    {
        std::string command = restOf(lines[p]);
        if (command == "FACE")
            report(p, "a face command needs a separator and a portrait name; ignored");
        ++p;
        return std::make_unique<CommandNode>(std::move(command));
    }

    std::unique_ptr<SequenceNode> parseInput()
    {
        const std::size_t marker = p;
        if (p + 1 >= last) {
            report(marker, "a text input needs a target line");
            ++p;
            return nullptr;
        }
        if (lines[p + 1].size() < 2) {
            report(p + 1, "the target line is too short; the text input is left out");
            p += 2;
            return nullptr;
        }
        auto input = std::make_unique<InputNode>(restOf(lines[p]), restOf(lines[p + 1]));
        p += 2;
        return input;
    }

    std::unique_ptr<SequenceNode> parseCondition()
    {
        const std::size_t marker = p;
        // The condition text is the rest of the line: from its third character on.
        std::unique_ptr<ConditionParser> parsed =
            ::parseCondition(lines[p], 2);
        std::string countLine;
        if (!takeCountLine(countLine))
            return nullptr;
        TextScanner counts(countLine);
        if (!parsed) {
            // Without a condition the branches cannot be told apart: skip every
            // block the count line names rather than play them all.
            report(marker, "unknown condition; its branches are left out");
            std::size_t skipped = 0;
            long size = 0;
            while (counts.number(size))
                skipped += size > 0 ? static_cast<std::size_t>(size) : 0;
            p += std::min(skipped, last - p);
            return nullptr;
        }
        auto node = std::make_unique<ConditionNode>(std::move(parsed));
        const int outcomes = node->condition->outcomeCount();
        node->branches.reserve(static_cast<std::size_t>(std::max(outcomes, 0)));
        for (int i = 0; i < outcomes; ++i) {
            long size = 0;
            if (counts.number(size)) {
                std::cout << size << ' ';
            } else {
                report(marker + 1, "a branch line count is missing; the branch is empty");
                size = 0;
            }
            node->branches.push_back(parseBranch(clampCount(p, size, marker + 1, "condition branch")));
        }
        return node;
    }

    const std::vector<std::string>& lines;
    std::size_t p;
    std::size_t last;
    const SequenceOrigin& origin;
    Scratch& scratch;
    int depth;   // how many branches this range lies inside
};

} // namespace

BlockNode parseSequence(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
                        const SequenceOrigin& origin)
{
    last = std::min(last, lines.size());
    first = std::min(first, last);
    Scratch scratch(origin.source);
    // The whole sequence gets room for all its entries at once, so its list never
    // moves while it grows; the blocks inside it seldom hold more than a few.
    return RangeParser(lines, first, last, origin, scratch).parse();
}
