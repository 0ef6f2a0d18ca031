#pragma once
#include "script/interval_condition_parser.hpp"

#include <string>

// "var <number variable> <intervals>": selects the first interval holding the
// variable's value (0 when the variable does not exist), -1 when none does or
// when there is no save.
class VariableConditionParser final : public IntervalConditionParser {
public:
    // From the text after the keyword (from `from` on): the variable's name, then the intervals.
    explicit VariableConditionParser(const std::string& rest, std::size_t from = 0);

    int evaluate() override;

    std::string variable;
};
