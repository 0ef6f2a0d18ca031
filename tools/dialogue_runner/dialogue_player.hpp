#pragma once
#include "transcript.hpp"

#include <string>
#include <vector>

class Action;
class ConditionParser;
class SpeechManager;

// The player's side of a dialogue given in advance: the choices to take and
// the answers to type, each used in the order the dialogue asks for them.
struct ScriptedPlayer {
    std::vector<int> choices;        // 1-based
    std::vector<std::string> answers;
    std::size_t nextChoice = 0;
    std::size_t nextAnswer = 0;
};

// Plays dialogue sequences through the game's own SpeechManager without a
// window, writing what happens to a transcript: texts as revealed (after
// variable substitution), choices offered and taken, text inputs and their
// answers, commands, conditions with their outcome, actions with their lines,
// and the variables each event changed. Works on `currentSave`.
//
// An interaction action inside a dialogue opens a second speech box in the
// game; here its lines are played at once, nested in the transcript, and then
// the first dialogue goes on, as it does in the game. A save name typed at
// the "save_name" input is kept in memory as the text variable save_name:
// the runner never creates a save on disk.
class DialoguePlayer final {
public:
    DialoguePlayer(Transcript& output, ScriptedPlayer& scripted) : transcript(output), player(scripted) {}

    // Plays the manager's sequence to its end. False when it stopped because
    // the dialogue asked for a choice or an answer that was not given (or a
    // choice out of range); the reason is in the transcript.
    bool play(SpeechManager& manager);
    // Plays the lines of an interaction as a speech box of its own.
    bool playLines(const std::vector<std::string>& lines, const std::string& origin);

    // "var x 0 1+" or "inv give apple 2", rebuilt from a parsed condition.
    static std::string describeCondition(const ConditionParser& condition);
    // "gift (g): apple | 2" and the like.
    static std::string describeAction(const Action& action);

private:
    bool choose(SpeechManager& manager);
    bool answer(SpeechManager& manager);
    void evaluateCondition(SpeechManager& manager);
    bool runAction(SpeechManager& manager);
    void stepAndRecordChanges(SpeechManager& manager);

    Transcript& transcript;
    ScriptedPlayer& player;
};
