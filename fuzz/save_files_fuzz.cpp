// The save file readers: saves.txt, text.data, number.data and meta.data of any
// content (the input holds the four, cut at lines "%%"), laid out as the save
// folder "a", then the list and every listed save read as the game reads them.
#include "fuzz_support.hpp"

#include "save/save_list.hpp"

#include <filesystem>
#include <fstream>

namespace {
void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    fuzz::setUp();
    const std::vector<std::string> files = fuzz::parts(fuzz::text(data, size), 4);
    std::error_code ignored;
    fs::remove_all("Files", ignored);
    fs::create_directories("Files/saves/a");
    writeFile("Files/saves/saves.txt", files[0]);
    writeFile("Files/saves/a/text.data", files[1]);
    writeFile("Files/saves/a/number.data", files[2]);
    writeFile("Files/saves/a/meta.data", files[3]);

    resetSaveList();
    const std::vector<std::string> names = saveList();
    if (names.size() != saveSummaries.size())
        __builtin_trap();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SaveGame save(names[i], true);
        if (save.listIndex != static_cast<std::int32_t>(i))
            __builtin_trap();
        save.getVariableAsText("save_name");
        dateText(saveSummaries[i]);
        playTimeText(saveSummaries[i]);
    }
    resetSaveList();
    return 0;
}
