/*
 * Drives the game's SpeechManager without a window, turning each state it reaches into transcript
 * entries and feeding it the scripted choices and typed answers. play loops until Finished and
 * hands each state to a handler. Text is recorded and then advanced, choices and inputs consume
 * the next scripted value, and conditions and actions are stepped between variable snapshots so
 * the transcript shows what they changed. Interaction actions recurse through playLines into a
 * fresh SpeechManager nested in the transcript. A false result from any handler ends every
 * enclosing loop as well.
 */
#include "dialogue_player.hpp"

#include "dialogue/speech_manager.hpp"
#include "save/save_game.hpp"
#include "script/condition_action.hpp"
#include "script/interact_action.hpp"
#include "script/inventory_action.hpp"
#include "script/inventory_condition_parser.hpp"
#include "script/render_action.hpp"
#include "script/teleport_action.hpp"
#include "script/variable_action.hpp"
#include "script/variable_condition_parser.hpp"
#include "state/game_variables.hpp"

#include <iostream>

namespace {
// Any step is taken at once: the runner plays as fast as the machine goes.
constexpr float stepTime = 1.f;
// No dialogue of the game comes near this; a runaway one ends here.
constexpr long maxSteps = 10000000;

// Rebuilds the interval syntax: equal bounds give "3", an open top gives "3+", an open bottom
// gives "5-", and anything else gives "2-5".
std::string intervalText(const Interval& interval)
{
    if (interval.low == interval.high)
        return std::to_string(interval.low);
    if (interval.high == IntervalConditionParser::openHigh)
        return std::to_string(interval.low) + "+";
    if (interval.low == IntervalConditionParser::openLow)
        return std::to_string(interval.high) + "-";
    return std::to_string(interval.low) + "-" + std::to_string(interval.high);
}

// Joined with " | ", so {"apple", "2"} becomes "apple | 2".
std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? " | " : "") + lines[i];
    return text;
}

// The parser writes a trace of branch sizes to standard output, where the transcript goes.
template <typename Build>
auto withoutParserTrace(Build build)
{
    // With a null buffer, writes to std::cout set its error state. The buffer is therefore
    // restored and the state cleared before the transcript, which also writes to std::cout, is
    // used again.
    std::streambuf* const output = std::cout.rdbuf(nullptr);
    auto built = build();
    std::cout.rdbuf(output);
    std::cout.clear();
    return built;
}
}

std::string DialoguePlayer::describeCondition(const ConditionParser& condition)
{
    // Only the two known parser kinds are rebuilt. Any other kind gets a placeholder.
    if (const auto* variable = dynamic_cast<const VariableConditionParser*>(&condition)) {
        std::string text = "var " + variable->variable;
        for (const Interval& interval : variable->intervals)
            text += " " + intervalText(interval);
        return text;
    }
    if (const auto* inventory = dynamic_cast<const InventoryConditionParser*>(&condition))
        return "inv " + inventory->operation + " " + inventory->argument +
               (inventory->count != 1 ? " " + std::to_string(inventory->count) : std::string());
    return "(unknown condition)";
}

std::string DialoguePlayer::describeAction(const Action& action)
{
    const std::string lines = joinedLines(action.lines);
    // An interaction shows only its line count, because its lines are played and recorded nested.
    if (dynamic_cast<const InteractAction*>(&action))
        return "interaction (a), " + std::to_string(action.lines.size()) +
               (action.lines.size() == 1 ? " line" : " lines");
    if (dynamic_cast<const ConditionAction*>(&action))
        return "branch (b): " + lines;
    if (dynamic_cast<const RenderAction*>(&action))
        return "picture (i): " + lines;
    if (dynamic_cast<const TeleportAction*>(&action))
        return "passage (t): " + lines;
    if (dynamic_cast<const VariableAction*>(&action))
        return "variable (v): " + lines;
    if (dynamic_cast<const InventoryAction*>(&action))
        return "gift (g): " + lines;
    return "plain record: " + lines;
}

bool DialoguePlayer::playLines(const std::vector<std::string>& lines, const std::string& origin)
{
    SequenceOrigin where;
    where.source = origin;
    // The manager is built inside withoutParserTrace, so anything printed during its construction
    // stays out of the transcript.
    auto manager = withoutParserTrace([&] { return std::make_unique<SpeechManager>(lines, where); });
    return play(*manager);
}

bool DialoguePlayer::play(SpeechManager& manager)
{
    // Zeroed together with passing stepTime to every step, as the namespace comment on stepTime
    // describes, so the loop does not depend on real time.
    manager.stepInterval = 0.f;
    for (long steps = 0; manager.state != SpeechManager::State::Finished; ++steps) {
        // After maxSteps + 1 passes without reaching Finished, the run stops with false. This is
        // the same result as a missing choice, and only the transcript entry tells the two apart.
        if (steps > maxSteps) {
            transcript.entry("stopped", "the dialogue did not end");
            return false;
        }
        switch (manager.state) {
        case SpeechManager::State::TextShown:
            transcript.entry("text", manager.display);
            manager.advance();
            break;
        case SpeechManager::State::Choosing:
            if (!choose(manager))
                return false;
            break;
        case SpeechManager::State::Entering:
            if (!answer(manager))
                return false;
            break;
        case SpeechManager::State::AtCommand:
            // The AtCommand state is relied on to mean that the top node is a CommandNode. The
            // command is only recorded, and stepping the manager handles it.
            transcript.entry("command", static_cast<const CommandNode&>(*manager.top()).command);
            manager.step(stepTime);
            break;
        case SpeechManager::State::AtCondition:
            evaluateCondition(manager);
            break;
        case SpeechManager::State::RunAction:
            if (!runAction(manager))
                return false;
            break;
        default:
            // Every other state, for example Advance, is moved on by one step.
            manager.step(stepTime);
            break;
        }
    }
    return true;
}

bool DialoguePlayer::choose(SpeechManager& manager)
{
    const auto& choice = static_cast<const ChoiceNode&>(*manager.top());
    transcript.entry("choice", choice.prompt);
    for (std::size_t i = 0; i < choice.choices.size(); ++i)
        transcript.detail(std::to_string(i + 1) + ". " + choice.choices[i]);
    // Choices are consumed in order across the whole run, including nested speech boxes, because
    // the same ScriptedPlayer is shared by all of them.
    if (player.nextChoice >= player.choices.size()) {
        transcript.entry("stopped", "a choice is needed here (give it with --choose)");
        return false;
    }
    const int picked = player.choices[player.nextChoice++];
    // The pick is 1-based. With three options, 0 and 4 stop the run, while 2 records option 2 and
    // passes index 1 to the manager.
    if (picked < 1 || static_cast<std::size_t>(picked) > choice.choices.size()) {
        transcript.entry("stopped", "choice " + std::to_string(picked) + " is not one of the " +
                                        std::to_string(choice.choices.size()) + " offered");
        return false;
    }
    transcript.entry("chose", std::to_string(picked) + ". " + choice.choices[static_cast<std::size_t>(picked - 1)]);
    manager.choose(picked - 1);
    return true;
}

bool DialoguePlayer::answer(SpeechManager& manager)
{
    const auto& input = static_cast<const InputNode&>(*manager.top());
    transcript.entry("input", input.prompt + "  (into " + input.target + ")");
    if (player.nextAnswer >= player.answers.size()) {
        transcript.entry("stopped", "an answer is needed here (give it with --answer)");
        return false;
    }
    const std::string& typed = player.answers[player.nextAnswer++];
    // The snapshot is taken before any character is typed, so writeChanges reports exactly what
    // this answer changed.
    const VariableSnapshot before = VariableSnapshot::of(*currentSave);
    // Each byte is widened through unsigned char, so bytes above 127 do not turn into negative
    // values.
    for (char c : typed)
        manager.enterCharacter(static_cast<unsigned char>(c));
    // Records what the manager holds as input after typing, not the raw scripted string.
    transcript.entry("answer", manager.input);
    // A save-name input is stored straight into the in-memory save, and the manager is moved to
    // Advance by hand. Every other input is finished by feeding character 13, carriage return,
    // through the same enterCharacter path.
    if (input.target == GameVariables::saveName) {
        // In the game this answer creates the save on disk; the runner keeps it in memory.
        currentSave->setText(GameVariables::saveName, manager.input);
        manager.state = SpeechManager::State::Advance;
    } else {
        manager.enterCharacter(13);
    }
    writeChanges(transcript, before, VariableSnapshot::of(*currentSave));
    return true;
}

void DialoguePlayer::evaluateCondition(SpeechManager& manager)
{
    auto& condition = static_cast<ConditionNode&>(*manager.top());
    std::string text = describeCondition(*condition.condition);
    // The tested variable's current value is appended before stepping, so the entry shows the
    // value the condition saw, for example "var x 1+  (x = 0)".
    if (const auto* variable = dynamic_cast<const VariableConditionParser*>(condition.condition.get()))
        text += "  (" + variable->variable + " = " + std::to_string(currentSave->getNumber(variable->variable)) + ")";
    if (const auto* inventory = dynamic_cast<const InventoryConditionParser*>(condition.condition.get()))
        if (inventory->operation == "has" || inventory->operation == "take")
            text += "  (holds " + std::to_string(InventoryConditionParser::piecesHeld(inventory->argument)) + ")";
    // Stepping can change variables, so the changes are captured around that single step.
    const VariableSnapshot before = VariableSnapshot::of(*currentSave);
    manager.step(stepTime);
    // The manager pushed the chosen branch, if any, in place of the condition.
    std::string outcome = "no outcome";
    // The outcome is found by comparing the new top node against each branch's address. The index
    // is 0-based, and no match leaves "no outcome".
    for (std::size_t i = 0; i < condition.branches.size(); ++i)
        if (manager.top() == &condition.branches[i])
            outcome = "outcome " + std::to_string(i);
    transcript.entry("condition", text + " -> " + outcome);
    writeChanges(transcript, before, VariableSnapshot::of(*currentSave));
}

bool DialoguePlayer::runAction(SpeechManager& manager)
{
    Action& action = *static_cast<ActionNode&>(*manager.top()).action;
    transcript.entry("action", describeAction(action));
    if (dynamic_cast<InteractAction*>(&action)) {
        // The game opens a second speech box above this one and goes on here when it has ended.
        transcript.enterNested();
        const bool finished = playLines(action.lines, "interaction inside a dialogue");
        transcript.leaveNested();
        // A nested stop ends this dialogue too, without moving the manager past the action.
        if (!finished)
            return false;
        transcript.entry("back", "the nested speech box has ended");
        // The manager is moved on without calling step, since the nested lines have already been
        // played here.
        manager.state = SpeechManager::State::Advance;
        return true;
    }
    // These three actions are noted as doing nothing, but they are still stepped, so the manager
    // moves past them and any variable change is recorded.
    if (dynamic_cast<TeleportAction*>(&action) || dynamic_cast<RenderAction*>(&action) ||
        dynamic_cast<ConditionAction*>(&action))
        transcript.detail("(does nothing inside a dialogue)");
    stepAndRecordChanges(manager);
    return true;
}

void DialoguePlayer::stepAndRecordChanges(SpeechManager& manager)
{
    const VariableSnapshot before = VariableSnapshot::of(*currentSave);
    manager.step(stepTime);
    writeChanges(transcript, before, VariableSnapshot::of(*currentSave));
}
