#include "dialogue/speech_manager.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "core/game.hpp"
#include "base/text_scanner.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "state/game_variables.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

static_assert(SpeechManager::maxTypedBytes == maxSaveNameLength, "a typed save name stops at the save name limit");

std::vector<std::string> readSequenceFile(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream file;
    if (!AssetFiles::open(file, path)) {
        DataErrors::report(path, 0, "the sequence file cannot be read; nothing is played");
        return lines;
    }
    std::string line;
    while (readTextLine(file, line))
        lines.push_back(line);
    // A file that ends with a line break has a last, empty line after it.
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size > 0) {
        file.seekg(size - 1);
        if (file.get() == '\n')
            lines.emplace_back();
    }
    return lines;
}

std::string atMostHint(std::size_t letters)
{
    return "(at most " + std::to_string(letters) + " letters)";
}

void appendUtf8(std::string& text, std::uint32_t code)
{
    const auto byte = [&text](std::uint32_t value) { text += static_cast<char>(static_cast<unsigned char>(value)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}


} // namespace

SpeechManager::SpeechManager(const std::vector<std::string>& lines, const SequenceOrigin& origin)
    : root(parseSequence(lines, 0, lines.size(), origin))
{
    stack.push_back(&root);
}

SpeechManager::SpeechManager(const std::string& path)
    : root([&path] {
          const std::vector<std::string> lines = readSequenceFile(path);
          return parseSequence(lines, 0, lines.size(), SequenceOrigin{path, 1});
      }())
{
    stack.push_back(&root);
}

void SpeechManager::step(float dt)
{
    if (state == State::Finished)
        return;
    timer += dt;
    if (!(timer > stepInterval))
        return;
    timer -= stepInterval;

    switch (state) {
    case State::TypingText: stepTypingText(); break;
    case State::TypingPrompt: stepTypingPrompt(); break;
    case State::TypingChoices: stepTypingChoices(); break;
    case State::RunAction: stepRunAction(); break;
    case State::TypingInputPrompt: stepTypingInputPrompt(); break;
    case State::Entering: display = (display == "_") ? " " : "_"; break;
    case State::AtCommand: state = State::Advance; break;
    case State::AtCondition: stepAtCondition(); break;
    case State::Advance: stepAdvance(); break;
    case State::TextShown:
    case State::Choosing:
    case State::Finished: break;
    }
}

void SpeechManager::stepTypingText()
{
    auto& text = static_cast<TextNode&>(*top());
    if (text.progress == 0)
        text.text = substituteVariables(text.text);
    if (static_cast<std::size_t>(text.progress) == text.text.size()) {
        state = State::TextShown;
        return;
    }
    // A whole letter per step: a name's UTF-8 letter is never shown in halves.
    const std::size_t from = static_cast<std::size_t>(text.progress);
    const std::size_t to = letterEnd(text.text, from);
    display.append(text.text, from, to - from);
    text.progress = static_cast<int>(to);
}

void SpeechManager::stepTypingPrompt()
{
    auto& choice = static_cast<ChoiceNode&>(*top());
    if (static_cast<std::size_t>(choice.progress) == choice.prompt.size()) {
        state = State::TypingChoices;
        choice.progress = 0;
        choiceIndex = 0;
        display.clear();
        return;
    }
    display += choice.prompt[static_cast<std::size_t>(choice.progress)];
    ++choice.progress;
}

void SpeechManager::stepTypingChoices()
{
    auto& choice = static_cast<ChoiceNode&>(*top());
    // A complete choice hands over to the next one in the same step, so empty
    // choice texts are passed over at once.
    for (;;) {
        if (static_cast<std::size_t>(choiceIndex) >= choice.choices.size()) {
            state = State::Choosing;
            return;
        }
        if (static_cast<std::size_t>(choice.progress) < choice.choices[static_cast<std::size_t>(choiceIndex)].size())
            break;
        ++choiceIndex;
        display.clear();
        choice.progress = 0;
    }
    display += choice.choices[static_cast<std::size_t>(choiceIndex)][static_cast<std::size_t>(choice.progress)];
    ++choice.progress;
}

void SpeechManager::stepRunAction()
{
    static_cast<ActionNode&>(*top()).action->trigger();
    // Whatever the action changed, the scenes below should see it in the next frame.
    if (theGame)
        theGame->updateAll = true;
    state = State::Advance;
}

void SpeechManager::stepTypingInputPrompt()
{
    auto& prompt = static_cast<InputNode&>(*top());
    if (static_cast<std::size_t>(prompt.progress) == prompt.prompt.size()) {
        input.clear();
        inputHint.clear();
        inputByteLimit = maxTypedBytes;
        display = "_";
        state = State::Entering;
        return;
    }
    display += prompt.prompt[static_cast<std::size_t>(prompt.progress)];
    ++prompt.progress;
}

void SpeechManager::stepAtCondition()
{
    auto* condition = static_cast<ConditionNode*>(top());
    const int outcome = condition->condition->evaluate();
    stack.pop_back();
    if (outcome >= 0 && static_cast<std::size_t>(outcome) < condition->branches.size())
        stack.push_back(&condition->branches[static_cast<std::size_t>(outcome)]);
    state = State::Advance;
}

void SpeechManager::stepAdvance()
{
    display.clear();
    while (!stack.empty() && stack.back()->kind != NodeKind::Block)
        stack.pop_back();
    while (!stack.empty()) {
        auto& block = static_cast<BlockNode&>(*stack.back());
        if (static_cast<std::size_t>(block.progress) < block.children.size()) {
            stack.push_back(block.children[static_cast<std::size_t>(block.progress)].get());
            ++block.progress;
            break;
        }
        stack.pop_back();
    }
    if (stack.empty()) {
        state = State::Finished;
        return;
    }
    switch (stack.back()->kind) {
    case NodeKind::Text: state = State::TypingText; break;
    case NodeKind::Choice: state = State::TypingPrompt; break;
    case NodeKind::Action: state = State::RunAction; break;
    case NodeKind::Command: state = State::AtCommand; break;
    case NodeKind::Input: state = State::TypingInputPrompt; break;
    case NodeKind::Condition: state = State::AtCondition; break;
    case NodeKind::Block: break; // the loop above never leaves a block on top
    }
}

void SpeechManager::advance()
{
    if (state == State::TextShown)
        state = State::Advance;
}

void SpeechManager::choose(int index)
{
    if (state != State::Choosing)
        return;
    auto* choice = static_cast<ChoiceNode*>(top());
    if (index < 0 || static_cast<std::size_t>(index) >= choice->branches.size())
        return;
    stack.pop_back();
    stack.push_back(&choice->branches[static_cast<std::size_t>(index)]);
    state = State::Advance;
}

void SpeechManager::enterCharacter(std::uint32_t code)
{
    if (state != State::Entering)
        return;
    inputHint.clear();
    switch (code) {
    case 8:
        // The whole last letter goes, all its bytes.
        if (!input.empty()) {
            std::size_t start = input.size() - 1;
            while (start > 0 && (static_cast<unsigned char>(input[start]) & 0xC0) == 0x80)
                --start;
            input.erase(start);
        }
        return;
    case 13:
        finishInput();
        return;
    default:
        break;
    }
    // Control characters are no letters (a typed line break would start a new
    // variable in the save): they are ignored, as the keys that send them.
    if (code < ' ' || (code >= 127 && code < 160) || code > 0x10FFFF)
        return;
    // A save name names a folder: printable ASCII, safe on every platform. A
    // text variable also takes the letters the game's font can draw.
    const bool saveName = static_cast<const InputNode&>(*top()).target == GameVariables::saveName;
    const bool plain = code >= firstTypedCode && code <= lastTypedCode;
    const bool drawn = plain || (drawsLetter && drawsLetter(code));
    std::string bytes;
    appendUtf8(bytes, code);
    if (!plain && saveName) {
        inputHint = "(only letters a-z, digits and signs)";
        return;
    }
    if (!plain && (!isNameLetter(code) || !drawn)) {
        // The hint names the letter only when the font can show it.
        const std::string name = code == ' ' ? "a blank" : drawn ? bytes : "that letter";
        inputHint = "(" + name + " cannot be used here)";
        return;
    }
    // A letter enters whole or not at all: a name is never cut inside a letter.
    if (input.size() + bytes.size() > inputByteLimit) {
        const bool allPlain = std::all_of(input.begin(), input.end(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        inputHint = allPlain && bytes.size() == 1 ? atMostHint(inputByteLimit) : "(no room for " + bytes + ")";
        return;
    }
    input += bytes;
}

bool SpeechManager::isNameLetter(std::uint32_t code)
{
    // Latin-1's letters (not its signs, nor the multiplication and division signs).
    if (code >= 0xC0 && code <= 0xFF)
        return code != 0xD7 && code != 0xF7;
    switch (code) {
    case 0x102: case 0x103:                          // Ă ă
    case 0x218: case 0x219: case 0x21A: case 0x21B:  // Ș ș Ț ț
    case 0x15E: case 0x15F: case 0x162: case 0x163:  // Ş ş Ţ ţ, as older keyboards type them
        return true;
    default:
        return false;
    }
}

std::size_t SpeechManager::letterEnd(const std::string& text, std::size_t start)
{
    std::size_t end = start + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return std::min(end, text.size());
}

void SpeechManager::finishInput()
{
    const std::string& target = static_cast<InputNode&>(*top()).target;
    if (target == GameVariables::saveName) {
        if (!createSave())
            return;
    } else if (currentSave) {
        currentSave->setText(target, input);
    }
    state = State::Advance;
}

bool SpeechManager::createSave()
{
    // A refused name never reaches the disk: the player is asked again.
    const std::string refused = whyNotANewSave(input);
    if (!refused.empty()) {
        inputHint = "(" + refused + ")";
        return false;
    }
    clearCurrentSave();
    setCurrentSave(std::make_unique<SaveGame>(input, false));
    // Its first write failed: it is listed nowhere and the name is still free.
    if (currentSave->listIndex < 0) {
        clearCurrentSave();
        inputHint = "(the save could not be written)";
        return false;
    }
    return true;
}

std::string SpeechManager::substituteVariables(std::string text)
{
    if (!currentSave)
        return text;
    // Built in one pass: the text up to each "$" is copied once, and the search
    // goes on after the replaced characters, so a "$" inside a value stays as it is.
    const std::size_t firstDollar = text.find('$');
    if (firstDollar == std::string::npos)
        return text;
    std::string result(text, 0, firstDollar);
    std::string name;
    for (std::size_t dollar = firstDollar; dollar != std::string::npos;) {
        // The name is the word after the "$", blanks before it skipped.
        std::size_t start = dollar + 1;
        while (start < text.size() && TextScanner::isBlank(text[start]))
            ++start;
        std::size_t end = start;
        while (end < text.size() && !TextScanner::isBlank(text[end]))
            ++end;
        name.assign(text, start, end - start);
        result += currentSave->getVariableAsText(name);
        // The "$", as many characters as the name and one more are replaced.
        const std::size_t after = std::min(text.size(), dollar + name.size() + 2);
        dollar = text.find('$', after);
        result.append(text, after, (dollar == std::string::npos ? text.size() : dollar) - after);
    }
    return result;
}

std::string SpeechManager::displayString() const
{
    if (state != State::Entering)
        return display;
    return ">  " + input + display;
}

int SpeechManager::choiceCount() const
{
    if (state != State::TypingPrompt && state != State::TypingChoices && state != State::Choosing)
        return 0;
    return static_cast<int>(static_cast<const ChoiceNode&>(*top()).choices.size());
}
