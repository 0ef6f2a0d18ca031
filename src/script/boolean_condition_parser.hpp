#pragma once
#include "script/condition_parser.hpp"

// A condition with two outcomes: 1 when it held (its operation succeeded), 0 when not.
class BooleanConditionParser : public ConditionParser {
public:
    int outcomeCount() const override { return 2; }
};
