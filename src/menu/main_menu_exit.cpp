#include "menu/main_menu_exit.hpp"

#include "core/game.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "scene/scene.hpp"

#include <cstddef>
#include <memory>

namespace {
// SaveGame::write refuses a save that is no longer listed (deleted, or a name
// that never reached the disk); such a save is never reported as saved.
bool isListed(const SaveGame& save)
{
    const std::size_t index = static_cast<std::size_t>(save.listIndex);
    return save.listIndex >= 0 && index < saveNames.size() && saveNames[index] == save.saveName;
}

// A write still under way (a save from the pause menu) finishes before the game
// is left: whether it reached the disk decides the question, and the main menu
// reads, loads, deletes and replaces saves.
void finishWriting()
{
    if (currentSave)
        currentSave->finishWrite();
}
} // namespace

bool MainMenuExit::asksFirst()
{
    finishWriting();
    return currentSave && currentSave->unsavedChanges;
}

bool MainMenuExit::saveIfAsked(bool saveFirst)
{
    return !saveFirst || writeCurrentSave();
}

void MainMenuExit::leave(Scene& from)
{
    // A second request in the same frame would replace, and so lose, the first.
    if (from.nextScene)
        return;
    finishWriting();
    from.nextScene = std::make_unique<MenuScene>();
    if (theGame)
        theGame->removeAll = true;
}

bool MainMenuExit::leaveOrAsk(Scene& from)
{
    if (asksFirst())
        return true;
    leave(from);
    return false;
}

bool MainMenuExit::writeCurrentSave()
{
    if (!currentSave)
        return false;
    currentSave->write();
    return isListed(*currentSave) && !currentSave->unsavedChanges;
}
