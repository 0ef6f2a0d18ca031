// readAction: records of any content, one after another from one stream, each
// built and (where the kind acts outside a room) triggered.
#include "fuzz_support.hpp"

#include "script/action_reader.hpp"

#include <memory>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::ScratchSave save;
    std::istringstream in(fuzz::text(data, size));
    std::vector<std::unique_ptr<Action>> actions;
    // Every record moves the stream on or fails it, so this ends.
    while (actions.size() < 256 && in && !(in >> std::ws).eof())
        actions.push_back(readAction(in, "fuzz"));
    for (const std::unique_ptr<Action>& action : actions) {
        action->addCell(1, 2);
        action->afterCells();
        action->trigger();
        action->onKeyPressed(sf::Keyboard::Z);
    }
    return 0;
}
