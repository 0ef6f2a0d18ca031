#pragma once
#include "script/boolean_condition_parser.hpp"

#include <cstdint>
#include <string>

// "inv give <item id> [count]" or "inv remove <slot>": performs the inventory
// operation at the first evaluation only, selecting 1 when it succeeded and 0
// when it did not; every later evaluation selects nothing (-1). An unknown
// operation, or a slot that is not a number 0..9, selects nothing and changes nothing.
class InventoryConditionParser final : public BooleanConditionParser {
public:
    // From the text after the keyword: operation, argument, optional count.
    explicit InventoryConditionParser(const std::string& rest, std::size_t from = 0);

    int evaluate() override;

    bool done = false;
    std::string operation;
    std::string argument;
    std::int32_t count = 1;
};
