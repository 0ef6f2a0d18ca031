// Typed input to a save: the input is what a player types at a dialogue's text
// input (each byte one code; a byte 0xFF takes the next three bytes as one wide
// code, so codes beyond 255 are typed too), ended by Enter. The answer goes
// into a text variable of a listed save; the raw input goes into a second one,
// which is what reaches the writer when text comes from anywhere but the
// keyboard.
//
// Every input goes through the save's line format in memory: the variables are
// turned into the lines write() puts into text.data and number.data, and read
// back by what a load reads them with. One input in fullWriteEvery (chosen by
// the input's bytes, so a finding repeats on its own) also writes the whole
// save to the disk (thumbnail, files, flushes, the swap of folders) and loads
// it back from its folder: that is what costs, hundreds of times the rest.
//
// What it proves: no control character (below 32, or 127) is ever typed into
// a value, and no value can change a save beyond itself. The save read back
// is the one written with both values whole; or, for a value that was
// refused, the same without it; or (from the disk only) the save as it was
// before the write. No other variable appears or changes (a typed line break
// cannot add "current_room=..."), and no number changes.
#include "fuzz_support.hpp"

#include "dialogue/speech_manager.hpp"
#include "save/save_list.hpp"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Texts = std::map<std::string, std::string>;
using Numbers = std::map<std::string, std::int32_t>;

const char* const saveName = "typed";
// One input in this many also writes the whole save to the disk and loads it back.
constexpr std::uint32_t fullWriteEvery = 1024;

// Whether this input takes the whole round trip through the disk (FNV-1a of its bytes).
bool writesToTheDisk(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash % fullWriteEvery == 0;
}

// The codes of the input, as the window hands them over one by one.
std::vector<std::uint32_t> typedCodes(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint32_t> codes;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 3 < size) {
            codes.push_back(static_cast<std::uint32_t>(data[i + 1]) << 16 | static_cast<std::uint32_t>(data[i + 2]) << 8 |
                            data[i + 3]);
            i += 3;
        } else {
            codes.push_back(data[i]);
        }
    }
    return codes;
}

// The answer a dialogue's text input stores after these codes and Enter.
std::string typedAnswer(const std::vector<std::uint32_t>& codes)
{
    SpeechManager manager(std::vector<std::string>{"? Name the bird", "- jackdaw_name"});
    for (int step = 0; step < 64 && manager.state != SpeechManager::State::Entering; ++step)
        manager.step(1.f);
    if (manager.state != SpeechManager::State::Entering)
        __builtin_trap();  // the prompt never asked for an answer
    for (const std::uint32_t code : codes)
        manager.enterCharacter(code);
    manager.enterCharacter(13);
    return currentSave->getText("jackdaw_name");
}

// The listed save every input writes; created (and written once) at the first input.
SaveGame& theSave()
{
    static SaveGame* save = nullptr;
    if (!save) {
        resetSaveList();
        save = new SaveGame(saveName, false);
    }
    return *save;
}

void setBaseline(SaveGame& save)
{
    save.textVariables = {{"save_name", saveName}, {"current_room", "quorvin_classroom"}, {"inventory_slot_0", "apple"}};
    save.numberVariables = {{"coin", 3}, {"current_player_x", 550}};
}

// Whether what was read back is what was written, or the same without one or
// both of the two values (a value that would break the line format is refused).
bool writtenOrRefused(const Texts& loaded, const Texts& written)
{
    for (int refused = 0; refused < 4; ++refused) {
        Texts expected = written;
        if (refused & 1)
            expected.erase("jackdaw_name");
        if (refused & 2)
            expected.erase("jackdaw_note");
        if (loaded == expected)
            return true;
    }
    return false;
}

// The save with the typed answer and the raw text in two variables, turned
// into its file lines and read back as a load reads them, in memory.
void formatAndCheck(SaveGame& save, const std::string& answer, const std::string& raw)
{
    setBaseline(save);
    save.setText("jackdaw_name", answer);
    save.setText("jackdaw_note", raw);
    const std::string folder = "Files/saves/" + std::string(saveName) + "/";
    std::istringstream textLines(SaveGame::variableFileText(save.textVariables, folder + "text.data"));
    std::istringstream numberLines(SaveGame::variableFileText(save.numberVariables, folder + "number.data"));
    if (!writtenOrRefused(SaveGame::readTextVariables(textLines), save.textVariables))
        __builtin_trap();  // a variable appeared, vanished or changed
    if (SaveGame::readNumberVariables(numberLines) != save.numberVariables)
        __builtin_trap();
}

// Writes the save with the typed answer and the raw text in two variables and
// checks what a load reads back. `before` is what was on disk before the write.
void writeAndCheck(SaveGame& save, const std::string& answer, const std::string& raw, Texts& before)
{
    setBaseline(save);
    save.setText("jackdaw_name", answer);
    save.setText("jackdaw_note", raw);
    const Texts written = save.textVariables;
    const Numbers numbers = save.numberVariables;
    save.write();

    SaveGame loaded(saveName, true);
    // Allowed: as written, without one or both refused values, or not written at all.
    if (loaded.textVariables != before && !writtenOrRefused(loaded.textVariables, written))
        __builtin_trap();  // a variable appeared, vanished or changed
    if (loaded.textVariables != before && loaded.numberVariables != numbers)
        __builtin_trap();
    before = loaded.textVariables;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    SaveGame& save = theSave();
    currentSave = &save;
    static Texts onDisk;
    static bool first = true;
    if (first) {
        onDisk = SaveGame(saveName, true).textVariables;
        first = false;
    }

    setBaseline(save);
    const std::string answer = typedAnswer(typedCodes(data, size));
    for (const char c : answer)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            __builtin_trap();  // a control character was typed into a value
    const std::string raw = fuzz::text(data, size);
    formatAndCheck(save, answer, raw);
    if (writesToTheDisk(data, size))
        writeAndCheck(save, answer, raw, onDisk);
    currentSave = nullptr;
    return 0;
}
