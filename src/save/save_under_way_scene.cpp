#include "save/save_under_way_scene.hpp"

#include "core/game.hpp"
#include "save/save_game.hpp"
#include "save/save_popup_scene.hpp"

SaveUnderWayScene::SaveUnderWayScene(SaveGame& save) : watched(&save)
{
    isOverlay = true;
}

void SaveUnderWayScene::saveCurrentGame()
{
    if (!currentSave)
        return;
    currentSave->startWrite();
    // A save no longer listed starts no write: reported, and nothing to announce.
    if (!currentSave->writing())
        return;
    if (theGame && !theGame->pendingScene) {
        theGame->pendingScene = std::make_unique<SaveUnderWayScene>(*currentSave);
        return;
    }
    if (currentSave->finishWrite() == SaveWriter::Outcome::written)
        SavePopupScene::show(currentSave->saveName, SavePopupScene::saved);
}

void SaveUnderWayScene::update(float)
{
    if (finished)
        return;
    // A save that stops being the one in use waits for its own write as it goes.
    if (currentSave != watched) {
        finished = true;
        return;
    }
    const SaveWriter::Outcome outcome = watched->collectWrite();
    if (outcome == SaveWriter::Outcome::writing)
        return;
    if (outcome == SaveWriter::Outcome::written)
        SavePopupScene::show(watched->saveName, SavePopupScene::saved);
    finished = true;
}
