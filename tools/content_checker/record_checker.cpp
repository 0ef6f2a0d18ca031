/*
 * Checks one action record of a script: its head line, which holds the line count and the type
 * letter; that the counted lines are there; that the kind has its minimum lines; then each kind's
 * own content. Findings go to `report`, while facts that other checks use, such as a room's
 * interactions and passages and the variable writes, are stored on the room and in `index`. A
 * branch record reads its outcome records right after itself by calling checkRecord again, so
 * records nest to any depth, and RecordEnd::Stop from any level is passed up through every level.
 */
#include "condition_checker.hpp"
#include "name_suggestion.hpp"
#include "script_checker.hpp"
#include "world/room_ids.hpp"

#include "script/frames_line.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <string>

namespace {
// An unknown letter is shown quoted, so messages still name it.
std::string kindName(char type)
{
    switch (type) {
    case 'a': return "interaction";
    case 'b': return "branch";
    case 'i': return "picture";
    case 't': return "passage";
    case 'v': return "variable";
    case 'g': return "gift";
    default: return std::string("'") + type + "'";
    }
}

// How many lines each kind reads, and what they are, for messages.
std::pair<std::size_t, const char*> linesNeeded(char type)
{
    // Interactions and unknown kinds need no lines; a gift needs one, since its count line is
    // optional.
    switch (type) {
    case 'b': return {1, "the condition"};
    case 'i': return {2, "the picture file and front/back; an optional third: frames <count> <milliseconds>"};
    case 't': return {2, "the target room and the exit direction"};
    case 'v': return {2, "the variable and the change"};
    case 'g': return {1, "the item id"};
    default: return {0, ""};
    }
}

// Example: 1 gives '1 line' and 0 gives '0 lines'.
std::string linesWord(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}
}

// The count as written, which may be negative, and where the count and the type stood, for
// findings.
struct ScriptChecker::RecordHead {
    char type = 0;
    std::int64_t count = 0;
    Location countAt;
    Location typeAt;
};

ScriptChecker::RecordEnd ScriptChecker::checkRecord(TextCursor& cursor, const ScriptPlace& place)
{
    RecordHead head;
    Spot spot;
    switch (cursor.readInt(head.count, spot)) {
    case TextCursor::Read::End:
        report.error(cursor.endLocation(), "the file ends where an action record should begin");
        return RecordEnd::Stop;
    case TextCursor::Read::NotNumber:
        report.error(cursor.locate(spot), "an action record begins with its line count, a whole number");
        return RecordEnd::Stop;
    case TextCursor::Read::Ok:
        break;
    }
    head.countAt = cursor.locate(spot);
    if (cursor.readChar(head.type, spot) != TextCursor::Read::Ok) {
        report.error(cursor.endLocation(), "the file ends inside an action record: its type character is missing");
        return RecordEnd::Stop;
    }
    head.typeAt = cursor.locate(spot);
    // Anything after the type letter on the head line is not read.
    cursor.skipRestOfLine();
    // The record then holds no lines, so reading goes on at the next line.
    if (head.count < 0) {
        report.error(head.countAt, "negative line count " + std::to_string(head.count) + " in an action record");
        return RecordEnd::Read;
    }

    std::vector<const TextLine*> lines;
    // Every counted line is taken whatever the kind, so a wrong count shifts all later records;
    // running out of text stops the file.
    for (std::int64_t i = 0; i < head.count; ++i) {
        const TextLine* line = nullptr;
        std::string text;
        if (!cursor.readLine(line, text)) {
            report.error(head.countAt, "the record's line count " + std::to_string(head.count) +
                                           " reaches past the end of the text (" + linesWord(lines.size()) +
                                           " left)");
            return RecordEnd::Stop;
        }
        lines.push_back(line);
    }

    const auto [needed, what] = linesNeeded(head.type);
    // The lines are consumed, but their content is not checked.
    if (lines.size() < needed) {
        report.error(head.typeAt, "a " + kindName(head.type) + " record needs " + linesWord(needed) + " (" + what +
                                      ") but has " + std::to_string(lines.size()));
        return RecordEnd::Read;
    }
    // checkBranch may turn this into Stop when a child record stops.
    RecordEnd end = RecordEnd::Read;
    checkKind(head, lines, cursor, place, end);
    return end;
}

void ScriptChecker::checkKind(const RecordHead& head, const std::vector<const TextLine*>& lines, TextCursor& cursor,
                              const ScriptPlace& place, RecordEnd& end)
{
    switch (head.type) {
    case 'a': checkInteraction(head, lines, place); break;
    case 'b': checkBranch(head, lines, cursor, place, end); break;
    case 'i': checkPicture(lines, place); break;
    case 't': checkPassage(lines, place); break;
    case 'v': checkVariableChange(lines); break;
    case 'g': checkGift(lines); break;
    default:
        // A record with no lines and a type of no kind is the way to write "nothing"
        // (a branch's empty outcome); with lines it is most likely a mistyped kind.
        if (!lines.empty())
            report.warning(head.typeAt, std::string("'") + head.type +
                                            "' is no kind of action (a, b, g, i, t, v): the record does nothing");
        break;
    }
}

void ScriptChecker::checkInteraction(const RecordHead& head, const std::vector<const TextLine*>& lines,
                                     const ScriptPlace& place)
{
    if (lines.empty())
        report.warning(head.typeAt, "an interaction with no lines opens an empty dialogue");
    // A null room means a dialogue place, where no interaction is recorded.
    if (place.room)
        place.room->interactions.emplace_back(place.code, head.typeAt);
    // The lines are copied into one sequence and checked as a dialogue of their own.
    std::vector<TextLine> sequence;
    for (const TextLine* line : lines)
        sequence.push_back(*line);
    checkSequence(sequence);
}

void ScriptChecker::checkBranch(const RecordHead& head, const std::vector<const TextLine*>& lines,
                                TextCursor& cursor, const ScriptPlace& place, RecordEnd& end)
{
    if (!place.room)
        report.warning(head.typeAt, "a branch record does nothing inside a dialogue (use a ':' condition entry)");
    // checkCondition gives the number of outcomes, or a negative value when the line holds no
    // usable condition.
    const int outcomes = checkCondition(*lines[0], 0, report, index);
    // Without a condition the game reads no child records: what follows is read as the next records.
    if (outcomes < 0)
        return;
    // Each outcome is one whole record read straight after the branch; a child that is itself a
    // branch reads its own children first.
    for (int i = 0; i < outcomes; ++i) {
        if (cursor.onlyBlanksLeft()) {
            report.error(head.typeAt, "the branch needs " + std::to_string(outcomes) +
                                          " child records (one per outcome) but the text ends after " +
                                          std::to_string(i));
            end = RecordEnd::Stop;
            return;
        }
        if (checkRecord(cursor, place) == RecordEnd::Stop) {
            end = RecordEnd::Stop;
            return;
        }
    }
}

void ScriptChecker::checkPicture(const std::vector<const TextLine*>& lines, const ScriptPlace& place)
{
    const TextLine& picture = *lines[0];
    if (!place.room) {
        report.warning(picture.at(), "a picture record does nothing inside a dialogue");
        return;
    }
    const std::string folder = index.roomFolder(place.room->id);
    const bool exists = fileExists(folder + picture.text);
    if (!exists)
        report.error(picture.at(), "picture '" + picture.text + "' is not in the room folder " + folder +
                                       didYouMean(picture.text, fileNamesEndingWith(folder, "")));
    // Line 3, "frames <count> <milliseconds>": a strip of equal frames shown in turn.
    int frames = 0;
    int milliseconds = 0;
    std::string problem;
    // With no third line, or one that FramesLine rejects, no frames are checked, and an error is
    // shown only when a problem text was given.
    if (lines.size() < 3 || !FramesLine::read(lines[2]->text, frames, milliseconds, problem)) {
        if (!problem.empty())
            report.error(lines[2]->at(), problem + "; the game shows the picture whole and still");
        return;
    }
    sf::Image strip;
    // The load is quiet on failure: SFML's error stream loses its buffer during the load, then
    // gets it back with a cleared state so later messages still print.
    std::streambuf* const errors = sf::err().rdbuf(nullptr);
    const bool loaded = exists && strip.loadFromFile(folder + picture.text);
    sf::err().rdbuf(errors);
    sf::err().clear();
    // Example: a strip 300 pixels wide splits into 4 frames of 75, but one 301 pixels wide does
    // not.
    if (loaded && strip.getSize().x % static_cast<unsigned>(frames) != 0)
        report.error(lines[2]->at(), "picture '" + picture.text + "' is " + std::to_string(strip.getSize().x) +
                                         " pixels wide, which does not divide into " + std::to_string(frames) +
                                         " equal frames; the game shows it whole and still");
}

void ScriptChecker::checkPassage(const std::vector<const TextLine*>& lines, const ScriptPlace& place)
{
    const TextLine& target = *lines[0];
    const TextLine& direction = *lines[1];
    if (!place.room)
        report.warning(target.at(), "a passage record does nothing inside a dialogue");
    if (!RoomIds::isRoomId(target.text))
        report.error(target.at(), "passage target '" + target.text + "' is not a room id (" + RoomIds::rule +
                                      "): the game reports it and the passage leads nowhere");
    else if (index.rooms.count(target.text) == 0)
        report.error(target.at(), "passage to room '" + target.text + "' that does not exist" +
                                      didYouMean(target.text, index.rooms));

    const std::string& d = direction.text;
    // Example: '+x' and '-y ' followed by more pass, while 'x+', '+z' and '+xy' fail.
    const bool wellFormed = d.size() >= 2 && (d[0] == '+' || d[0] == '-') && (d[1] == 'x' || d[1] == 'y') &&
                            (d.size() == 2 || isBlank(d[2]));
    if (!wellFormed)
        report.error(direction.at(), "exit direction '" + d + "' is not one of +x, -x, +y, -y");

    if (!place.room)
        return;
    // The game's own reading of the direction, whatever was written.
    PassageUse passage;
    passage.fromRoom = place.room->id;
    passage.targetRoom = target.text;
    passage.code = place.code;
    // Example: '-y' gives dy = -1. Any second character other than 'x' counts as y, and only a
    // leading '-' makes it negative, so '+z' gives dy = 1.
    if (d.size() >= 2 && d[1] == 'x')
        passage.dx = 1;
    else
        passage.dy = 1;
    if (!d.empty() && d[0] == '-') {
        passage.dx = -passage.dx;
        passage.dy = -passage.dy;
    }
    passage.where = target.at();
    // Stored both on the room and in the index, for the checks that follow.
    place.room->passages.push_back(passage);
    index.passages.push_back(passage);
}

void ScriptChecker::checkVariableChange(const std::vector<const TextLine*>& lines)
{
    const TextLine& name = *lines[0];
    const TextLine& change = *lines[1];
    // The whole line is the name, so a name holding any blank is refused and is not recorded as a
    // write.
    if (name.text.empty())
        report.error(name.at(), "the variable record names no variable");
    else if (wordsOf(name.text).size() != 1 || isBlank(name.text.front()) || isBlank(name.text.back()))
        report.error(name.at(), "variable name '" + name.text + "' holds blanks: the whole line is the name");
    else
        index.variableWrites.push_back({name.text, name.at()});

    const auto words = wordsOf(change.text);
    if (words.empty()) {
        report.error(change.at(), "the change is missing: write '= n', '+= n' or '-= n'");
        return;
    }
    const std::string& operation = words[0].first;
    if (operation != "=" && operation != "+=" && operation != "-=") {
        report.error(change.at(words[0].second), "'" + operation + "' is no operator: write '= n', '+= n' or '-= n'");
        return;
    }
    if (words.size() < 2 || !isWholeNumber(words[1].first)) {
        // When the amount is missing, the finding points at the end of the line.
        report.error(change.at(words.size() < 2 ? change.text.size() : words[1].second),
                     "the amount after '" + operation + "' must be a whole number");
        return;
    }
    if (words.size() > 2)
        report.warning(change.at(words[2].second), "words after the amount are not read");
}

void ScriptChecker::checkGift(const std::vector<const TextLine*>& lines)
{
    const TextLine& item = *lines[0];
    if (index.items.count(item.text) == 0)
        report.error(item.at(), "gift of item '" + item.text + "' that is not in items.txt" +
                                    didYouMean(item.text, index.items));
    // The count is read only when the record has exactly two lines, and a readable count goes on
    // to checkGiftCount with the item.
    if (lines.size() == 2) {
        const TextLine& count = *lines[1];
        const auto words = wordsOf(count.text);
        if (words.size() != 1 || !isWholeNumber(words[0].first))
            report.error(count.at(), "the count '" + count.text + "' is not a whole number");
        else
            checkGiftCount(item.text, std::stoll(words[0].first), count.at(), report, index);
    } else if (lines.size() > 2) {
        report.warning(lines[1]->at(), "a gift reads its count only when the record has exactly two lines: "
                                       "this one gives 1");
    }
}
