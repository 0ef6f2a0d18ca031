#pragma once
#include "content_index.hpp"
#include "finding_report.hpp"
#include "source_text.hpp"

#include <string>
#include <utility>
#include <vector>

// What the action records of one room put on its cells, for the checks that
// need the whole room (an interaction on a walkable cell, a passage's arrival).
struct RoomScripts {
    std::string id;
    std::vector<std::pair<int, Location>> interactions;   // (cell code, record)
    std::vector<PassageUse> passages;
};

// Where an action record stands: on a cell code of a room, or in a dialogue.
struct ScriptPlace {
    RoomScripts* room = nullptr;   // null inside a dialogue sequence
    int code = -1;
};

// Checks action records and dialogue sequences the way the game reads them,
// reporting what it cannot read, counts that reach past their range, names
// that do not exist, and recording the variables read and written.
class ScriptChecker final {
public:
    ScriptChecker(FindingReport& findings, ContentIndex& content) : report(findings), index(content) {}

    enum class RecordEnd { Read, Stop };
    // Reads one action record (and a branch's child records) at the cursor.
    // Stop: the stream cannot go on (the game's reader fails there too).
    RecordEnd checkRecord(TextCursor& cursor, const ScriptPlace& place);

    // Checks a whole sequence: a sequence file or the lines of an interaction.
    void checkSequence(const std::vector<TextLine>& lines);

private:
    struct RecordHead;
    void checkKind(const RecordHead& head, const std::vector<const TextLine*>& lines, TextCursor& cursor,
                   const ScriptPlace& place, RecordEnd& end);
    void checkInteraction(const RecordHead& head, const std::vector<const TextLine*>& lines, const ScriptPlace& place);
    void checkBranch(const RecordHead& head, const std::vector<const TextLine*>& lines, TextCursor& cursor,
                     const ScriptPlace& place, RecordEnd& end);
    void checkPicture(const std::vector<const TextLine*>& lines, const ScriptPlace& place);
    void checkPictureFrames(const TextLine& frames, const std::string& picturePath);
    void checkPassage(const std::vector<const TextLine*>& lines, const ScriptPlace& place);
    void checkVariableChange(const std::vector<const TextLine*>& lines);
    void checkGift(const std::vector<const TextLine*>& lines);

    class SequenceRange;
    friend class SequenceRange;

    FindingReport& report;
    ContentIndex& index;
};
