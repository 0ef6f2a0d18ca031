#pragma once
#include <cstddef>

// Every short sound the game plays. Each one is the file
// Files/sounds/<soundFileName>.wav; an author may replace any of them.
enum class SoundEffect {
    MenuMove,
    MenuConfirm,
    MenuRefuse,
    PauseOpen,
    PauseClose,
    SaveChime,
    Delete,
    InventoryOpen,
    InventoryClose,
    ThrowAway,
    Blip,
    ChoiceMove,
    ChoiceChoose,
    ItemReceived,
    StepWood,
    StepStone,
    StepGravel,
    StepGrass,
    Door,
    Bell,
};

constexpr std::size_t soundEffectCount = static_cast<std::size_t>(SoundEffect::Bell) + 1;

// The file name of an effect without folder and extension ("menu_move").
const char* soundFileName(SoundEffect effect);
