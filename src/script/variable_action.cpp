#include "script/variable_action.hpp"

#include "base/text_scanner.hpp"
#include "save/save_game.hpp"

#include <cstdint>

VariableAction::VariableAction(std::vector<std::string> recordLines, const RecordPlace& place)
    : Action(std::move(recordLines))
{
    if (!lines.empty())
        variable = lines[0];
    const std::string change = lines.size() >= 2 ? lines[1] : std::string();
    TextScanner words(change);
    std::string operation;
    if (!(words.word(operation) && words.number(amount))) {
        amount = 0;
        place.report("variable record for \"" + variable + "\": line 2 needs an operator and a number; it changes nothing",
                     2);
        return;
    }
    wellFormed = true;
    if (operation == "+=") {
        additive = true;
    } else if (operation == "-=") {
        additive = true;
        // Negated around the 32-bit circle, like the sums: taking away -2147483648
        // adds 2147483648, which wraps to -2147483648 itself.
        amount = static_cast<int>(0u - static_cast<unsigned>(amount));
    }
}

void VariableAction::trigger()
{
    if (!wellFormed || !currentSave)
        return;
    // Added in 64 bits so that a sum beyond the 32-bit range wraps instead of overflowing.
    const std::int64_t value = additive ? std::int64_t{currentSave->getNumber(variable)} + amount : amount;
    currentSave->setNumber(static_cast<std::int32_t>(value), variable);
}
