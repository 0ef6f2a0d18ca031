#pragma once
#include "script/boolean_condition_parser.hpp"

#include <cstdint>
#include <string>

// "inv give <item id> [count]" or "inv remove <slot>": performs the inventory
// operation at the first evaluation only, selecting 1 when it succeeded and 0
// when it did not; every later evaluation selects nothing (-1). An unknown
// operation, or a slot that is not a number 0..9, selects nothing and changes nothing.
// Two more operations let content deal only in what the player holds:
// "inv take <item id> [count]" acts once like give: it removes the pieces and
// selects 1 when the inventory holds at least `count` of them, else changes
// nothing and selects 0. "inv has <item id> [count]" changes nothing and is
// asked afresh at every evaluation: 1 while at least `count` pieces are held, else 0.
class InventoryConditionParser final : public BooleanConditionParser {
public:
    // From the text after the keyword: operation, argument, optional count.
    explicit InventoryConditionParser(const std::string& rest, std::size_t from = 0);

    int evaluate() override;

    // How many pieces of `id` the inventory of currentSave (which must exist) holds.
    static std::int64_t piecesHeld(const std::string& id);

    bool done = false;
    std::string operation;
    std::string argument;
    std::int32_t count = 1;
};
