#include "script/variable_action.hpp"

#include "core/data_errors.hpp"
#include "save/save_game.hpp"

#include <cstdint>
#include <sstream>

VariableAction::VariableAction(std::vector<std::string> recordLines) : Action(std::move(recordLines))
{
    if (!lines.empty())
        variable = lines[0];
    std::istringstream change(lines.size() >= 2 ? lines[1] : std::string());
    std::string operation;
    if (!(change >> operation >> amount)) {
        amount = 0;
        DataErrors::report("", 0, "variable record for \"" + variable +
                                      "\": line 2 needs an operator and a number; it changes nothing");
        return;
    }
    wellFormed = true;
    if (operation == "+=") {
        additive = true;
    } else if (operation == "-=") {
        additive = true;
        amount = -amount;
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
