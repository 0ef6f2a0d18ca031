#include "dialogue/speech_manager.hpp"

#include "core/asset_files.hpp"
#include "core/data_errors.hpp"
#include "core/game.hpp"
#include "core/text_scanner.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"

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

std::string refusalHint(const std::string& name)
{
    if (saveListState() == SaveListState::unreadable)
        return "(the save list cannot be read)";
    if (saveList().size() >= saveSlotCount)
        return "(no free save slot)";
    if (name.empty())
        return "(type a name)";
    if (name.size() > maxSaveNameLength)
        return atMostHint(maxSaveNameLength);
    for (const std::string& listed : saveList())
        if (listed == name)
            return "(that name is taken)";
    return "(not a usable name)";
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
    display += text.text[static_cast<std::size_t>(text.progress)];
    ++text.progress;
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
        if (!input.empty())
            input.pop_back();
        return;
    case 13:
        finishInput();
        return;
    default:
        break;
    }
    // Only printable letters, digits and signs enter a value: no blank, no
    // control character (a typed line break would start a new variable in the
    // save) and no code whose low byte would stand for another character.
    if (code < firstTypedCode || code > lastTypedCode)
        return;
    if (input.size() >= inputByteLimit) {
        inputHint = atMostHint(inputByteLimit);
        return;
    }
    input += static_cast<char>(code);
}

void SpeechManager::finishInput()
{
    const std::string& target = static_cast<InputNode&>(*top()).target;
    if (target == "save_name") {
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
    if (saveList().size() >= saveSlotCount || !isAcceptableSaveName(input)) {
        inputHint = refusalHint(input);
        return false;
    }
    delete currentSave;
    currentSave = nullptr;
    currentSave = new SaveGame(input, false);
    // Its first write failed: it is listed nowhere and the name is still free.
    if (currentSave->listIndex < 0) {
        delete currentSave;
        currentSave = nullptr;
        inputHint = "(the save could not be written)";
        return false;
    }
    return true;
}

std::string SpeechManager::substituteVariables(std::string text) const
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
