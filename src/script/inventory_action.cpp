#include "script/inventory_action.hpp"

#include "audio/sound_board.hpp"
#include "save/save_game.hpp"
#include "script/inventory_condition_parser.hpp"
#include "state/inventory.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Line 2 as a decimal number (0 when it holds none); a number beyond the
// 32-bit range saturates at its nearest end, as the other readers' numbers do.
std::int32_t countOf(const std::string& line)
{
    const long long value = std::strtoll(line.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}
}

void InventoryAction::trigger()
{
    if (lines.empty() || !currentSave)
        return;
    std::int32_t count = 1;
    if (lines.size() == 2)
        count = countOf(lines[1]);
    give(lines[0], count);
}

bool InventoryAction::give(const std::string& id, std::int32_t count)
{
    const std::int64_t before = InventoryConditionParser::piecesHeld(id);
    const bool given = giveItem(id, count);
    if (InventoryConditionParser::piecesHeld(id) > before)
        SoundBoard::play(SoundEffect::ItemReceived);
    return given;
}
