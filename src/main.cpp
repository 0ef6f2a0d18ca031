#include "audio/sound_board.hpp"
#include "core/console.hpp"
#include "core/game.hpp"
#include "core/start_up.hpp"
#include "menu/menu_scene.hpp"

int main(int, char**)
{
    SoundBoard::start();
    startUp();
    {
        Game game;
        game.run(new MenuScene);
        endConsole();
    }
    SoundBoard::stop();
    return 0;
}
