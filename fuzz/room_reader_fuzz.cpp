// The room file reader: a format.txt of any content is read, the room prepared
// with a player in it, and the grid asked the questions a walk asks.
#include "fuzz_support.hpp"

#include "base/keyboard.hpp"
#include "script/action.hpp"
#include "world/player.hpp"
#include "world/room.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::ScratchSave save;
    std::istringstream format(fuzz::text(data, size));
    Room room("fuzz", format, "format.txt");
    Player player(room);
    room.prepareActions(&player);

    // The last bytes choose the held keys of a few frames; the first ones a few points.
    const std::uint8_t keys = size > 0 ? data[size - 1] : 0;
    Keyboard::setSource([keys](sf::Keyboard::Key key) {
        switch (key) {
        case sf::Keyboard::Left: return (keys & 1) != 0;
        case sf::Keyboard::Right: return (keys & 2) != 0;
        case sf::Keyboard::Up: return (keys & 4) != 0;
        case sf::Keyboard::Down: return (keys & 8) != 0;
        default: return false;
        }
    });
    for (std::size_t i = 0; i + 1 < size && i < 16; i += 2) {
        const float x = static_cast<float>(data[i]) / 8.f - 2.f;
        const float y = static_cast<float>(data[i + 1]) / 8.f - 2.f;
        room.isWalkable(x, y);
        room.clipMove(x, y, x + 0.3f, y - 0.3f);
        room.clipMove(x + 0.3f, y - 0.3f, x, y);
    }
    player.x = room.width / 2.f;
    player.y = room.height / 2.f;
    for (int frame = 0; frame < 4; ++frame) {
        player.emote = 0;
        room.update(0.05f);
        player.update(0.05f);
    }
    room.forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Enter); });
    Keyboard::setSource({});
    return 0;
}
