#pragma once
#include "script/action.hpp"
#include "script/record_place.hpp"

#include <string>

// A change of a number variable ('v'): line 1 names it, line 2 holds an
// operator and an amount ("+= 3", "-= 3", "= 3"). Triggering sets or adds.
class VariableAction final : public Action {
public:
    // A line 2 without an operator and a number is reported at `place`.
    explicit VariableAction(std::vector<std::string> recordLines, const RecordPlace& place = {});

    void trigger() override;

    bool additive = false;
    int amount = 0;
    std::string variable;

private:
    // Line 2 held an operator and a number; a record without them changes nothing.
    bool wellFormed = false;
};
