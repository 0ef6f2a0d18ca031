#pragma once

// Loads the shared font and pop-up picture (scene/shared_resources.hpp), then
// the item database, and starts the developer console last, once everything it
// may read is complete.
void startUp();
