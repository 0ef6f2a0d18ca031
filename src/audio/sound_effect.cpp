/*
 * Maps each SoundEffect to its file name by indexing a table kept in enum order; the table is
 * sized by soundEffectCount, so a list longer than the enum fails to compile.
 */
#include "audio/sound_effect.hpp"

namespace {
// In the order of SoundEffect.
constexpr const char* fileNames[soundEffectCount] = {
    "menu_move",   "menu_confirm",   "menu_refuse", "pause_open",    "pause_close", "save_chime",  "delete",
    "inventory_open", "inventory_close", "throw_away", "blip",        "choice_move", "choice_choose", "item_received",
    "step_wood",   "step_stone",     "step_gravel", "step_grass",    "door",        "bell",
};
}

const char* soundFileName(SoundEffect effect)
{
    return fileNames[static_cast<std::size_t>(effect)];
}
