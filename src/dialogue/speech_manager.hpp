#pragma once
#include "dialogue/sequence_node.hpp"
#include "dialogue/sequence_parser.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Plays a dialogue sequence as a timed state machine: texts, prompts and
// choices are revealed one byte per step, actions are triggered, conditions
// pick a branch, and a text input stores the typed answer in a text variable
// (the "save_name" input creates the new save instead). The owning speech
// scene sets `stepInterval`, calls step() once per frame, reports the
// player's keys through advance(), choose() and enterCharacter(), and shows
// displayString(). The manager owns the parsed tree with its actions and
// condition parsers.
class SpeechManager {
public:
    enum class State {
        TypingText,
        TextShown,
        TypingPrompt,
        TypingChoices,
        Choosing,
        RunAction,
        TypingInputPrompt,
        Entering,
        AtCommand,
        AtCondition,
        Advance,
        Finished
    };

    // Plays the given sequence lines (a speech box passes an interaction's lines).
    explicit SpeechManager(const std::vector<std::string>& lines, const SequenceOrigin& origin = {});
    // Plays a sequence file; a file that cannot be read is reported and plays nothing.
    explicit SpeechManager(const std::string& path);
    SpeechManager(const SpeechManager&) = delete;
    SpeechManager& operator=(const SpeechManager&) = delete;

    // Gathers dt seconds and performs at most one step once more than stepInterval has gathered.
    void step(float dt);
    // The player confirmed a shown text (acts only in TextShown).
    void advance();
    // The player picked choice `index` of the current choice (acts only in Choosing).
    void choose(int index);
    // The codes a typed answer takes: printable ASCII without the blank.
    static constexpr std::uint32_t firstTypedCode = 33;
    static constexpr std::uint32_t lastTypedCode = 126;
    // The most bytes an answer takes (a save name's limit); a scene may lower it to fit its line.
    static constexpr std::size_t maxTypedBytes = 24;

    // Whether a letter beyond printable ASCII may be typed into a text
    // variable: the scene that shows the answer tells which its font draws.
    using LetterCheck = std::function<bool(std::uint32_t)>;

    // One typed character (acts only in Entering); Enter (13) finishes the
    // input, Backspace (8) takes the last letter back. A save name takes the
    // codes firstTypedCode..lastTypedCode only; a text variable also takes the
    // letters of isNameLetter that drawsLetter allows, kept as UTF-8. A refused
    // letter, or one whose bytes would pass inputByteLimit, sets inputHint;
    // control characters are ignored.
    void enterCharacter(std::uint32_t code);
    // The letters beyond printable ASCII a name may hold: those of Latin-1 and of Romanian.
    static bool isNameLetter(std::uint32_t code);
    // Where the letter (UTF-8) that starts at `start` ends.
    static std::size_t letterEnd(const std::string& text, std::size_t start);
    LetterCheck drawsLetter;
    // Replaces each "$name" (and the character after the name) by the value of
    // currentSave's variable (texts the end screen shows take the same words).
    static std::string substituteVariables(std::string text);
    // What the scene shows: the input line while Entering (">  ", the answer and
    // the cursor; the scene shows inputHint on its own line), else what was revealed.
    std::string displayString() const;
    // The number of choices of the current choice entry while it plays, else 0.
    int choiceCount() const;
    // The entry being played: the top of the stack, null when finished.
    SequenceNode* top() const { return stack.empty() ? nullptr : stack.back(); }

    State state = State::Advance;
    std::string input;
    std::string display;
    BlockNode root;
    std::vector<SequenceNode*> stack;
    float timer = 0.f;
    int choiceIndex = 0;
    float stepInterval = 0.f;
    // Why the last typed save name or character was refused; shown until the next key.
    std::string inputHint;
    // The most bytes the answer being typed may hold; reset when an input line appears.
    std::size_t inputByteLimit = maxTypedBytes;

private:
    void stepTypingText();
    void stepTypingPrompt();
    void stepTypingChoices();
    void stepRunAction();
    void stepTypingInputPrompt();
    void stepAtCondition();
    void stepAdvance();
    void finishInput();
    bool createSave();
};
