#include "audio/sound_board.hpp"
#include "base/file_platform.hpp"
#include "core/console.hpp"
#include "core/game.hpp"
#include "core/start_up.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"

#include <memory>

int main(int, char**)
{
    FilePlatform::enterProgramFolder();
    // The menu's picture is decoded beside the sound device's probe, the fonts
    // and tables, and the opening of the window.
    MenuScene::prepareBackground();
    SoundBoard::start();
    startUp();
    {
        Game game;
        game.run(std::make_unique<MenuScene>());
        endConsole();
        // A save still being written when the window closed is finished before
        // the program ends (no console command runs any more).
        if (currentSave)
            currentSave->finishWrite();
    }
    SoundBoard::stop();
    return 0;
}
