#pragma once
#include "save/save_disk.hpp"
#include "save/save_game.hpp"

#include <string>
#include <vector>

// The number (from 1) of the first disk step of a write of `save` whose name starts
// with `prefix`, counted on a write made for it; 0 when none does. A failing-disk
// test fails that step of the next write.
inline long stepOfAWrite(SaveGame& save, const std::string& prefix)
{
    SaveDisk::watch();
    save.write();
    SaveDisk::stopWatching();
    const std::vector<std::string>& steps = SaveDisk::stepsTaken();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].rfind(prefix, 0) == 0)
            return static_cast<long>(i + 1);
    return 0;
}
