#include "core/console.hpp"
#include "core/game.hpp"
#include "core/start_up.hpp"
#include "menu/menu_scene.hpp"

int main(int, char**)
{
    startUp();
    Game game;
    game.run(new MenuScene);
    endConsole();
    return 0;
}
