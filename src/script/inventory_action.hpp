#pragma once
#include "script/action.hpp"

#include <cstdint>
#include <string>

// A gift ('g'): triggering gives the item named on line 1, as many as line 2
// says when the record has exactly two lines, else one (a count beyond the
// 32-bit range saturates at its nearest end). Whether the
// inventory took it is not looked at.
class InventoryAction final : public Action {
public:
    using Action::Action;

    void trigger() override;

    // Gives `count` pieces of the item (state/inventory's giveItem) and, when
    // any reached the pocket, plays the jingle of an item received. True when
    // the inventory took them all.
    static bool give(const std::string& id, std::int32_t count);
};
