#include "core/start_up.hpp"

#include "core/console.hpp"
#include "scene/shared_resources.hpp"
#include "state/item_database.hpp"

#include <thread>

void startUp()
{
    loadSharedResources();
    loadItemDatabase();
    // Started last, so everything the console may read is complete. The thread
    // is never joined: it may be waiting for a line when the game ends.
    new std::thread([] { runConsole(); });
}
