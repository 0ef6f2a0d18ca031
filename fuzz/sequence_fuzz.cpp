// parseSequence: a sequence file of any content, split into lines as the game
// reads it, parsed, and then played by a speech manager whose player confirms
// every text, picks choices and types answers from the input's own bytes.
#include "fuzz_support.hpp"

#include "base/asset_files.hpp"
#include "dialogue/sequence_parser.hpp"
#include "dialogue/speech_manager.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::ScratchSave save;
    std::istringstream file(fuzz::text(data, size));
    std::vector<std::string> lines;
    std::string line;
    while (readTextLine(file, line))
        lines.push_back(line);

    BlockNode root = parseSequence(lines, 0, lines.size(), {"fuzz.txt", 1});
    (void)root;

    SpeechManager manager(lines, {"fuzz.txt", 1});
    manager.stepInterval = 0.f;
    std::size_t next = 0;   // the input's bytes, read again as the player's choices
    const auto pick = [&]() -> std::uint8_t { return size == 0 ? 0 : data[next++ % size]; };
    for (int steps = 0; steps < 20000 && manager.state != SpeechManager::State::Finished; ++steps) {
        switch (manager.state) {
        case SpeechManager::State::TextShown:
            manager.advance();
            break;
        case SpeechManager::State::Choosing:
            if (manager.choiceCount() <= 0)
                __builtin_trap();   // choosing among no choices
            manager.choose(pick() % manager.choiceCount());
            break;
        case SpeechManager::State::Entering: {
            // A new save is written with a picture of the screen: not here.
            const auto* input = static_cast<const InputNode*>(manager.top());
            if (input->target == "save_name")
                return 0;
            for (int typed = 0; typed < 4; ++typed)
                manager.enterCharacter(pick());
            manager.enterCharacter(13);
            break;
        }
        default:
            break;
        }
        manager.step(0.01f);
        manager.displayString();
    }
    return 0;
}
