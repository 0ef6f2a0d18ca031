#include "script/inventory_action.hpp"

#include "save/save_game.hpp"
#include "state/inventory.hpp"

#include <cstdlib>

void InventoryAction::trigger()
{
    if (lines.empty() || !currentSave)
        return;
    std::int32_t count = 1;
    if (lines.size() == 2)
        count = static_cast<std::int32_t>(std::strtol(lines[1].c_str(), nullptr, 10));
    giveItem(lines[0], count);
}
