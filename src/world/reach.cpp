#include "world/reach.hpp"

#include "world/room.hpp"

namespace Reach {
bool feetFit(const Room& room, float x, float y)
{
    for (const auto& foot : footprint)
        if (!room.isWalkable(x + foot[0], y + foot[1]))
            return false;
    return true;
}
}
