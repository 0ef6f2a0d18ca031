#pragma once
#include "script/action.hpp"

#include <string>

// A change of a number variable ('v'): line 1 names it, line 2 holds an
// operator and an amount ("+= 3", "-= 3", "= 3"). Triggering sets or adds.
class VariableAction final : public Action {
public:
    explicit VariableAction(std::vector<std::string> recordLines);

    void trigger() override;

    bool additive = false;
    int amount = 0;
    std::string variable;

private:
    // Line 2 held an operator and a number; a record without them changes nothing.
    bool wellFormed = false;
};
