#pragma once
// What every fuzz target shares: a quiet, empty working folder, so no reader
// finds a picture to load (no graphics context is ever needed) and no report
// floods the output, and a save in memory for the readers that reach variables.
#include "save/save_game.hpp"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Context.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

class QuietWorkFolder {
public:
    QuietWorkFolder()
    {
        namespace fs = std::filesystem;
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "qp-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            fs::current_path(pattern);
        errors = std::cerr.rdbuf(&sink);
        output = std::cout.rdbuf(&sink);
        graphics = sf::err().rdbuf(&sink);
    }
    ~QuietWorkFolder()
    {
        std::cerr.rdbuf(errors);
        std::cout.rdbuf(output);
        sf::err().rdbuf(graphics);
        const std::filesystem::path folder = std::filesystem::current_path();
        std::error_code ignored;
        std::filesystem::current_path(folder.parent_path(), ignored);
        if (folder.filename().string().rfind("qp-fuzz-", 0) == 0)
            std::filesystem::remove_all(folder, ignored);
    }
    QuietWorkFolder(const QuietWorkFolder&) = delete;
    QuietWorkFolder& operator=(const QuietWorkFolder&) = delete;

private:
    // Swallows everything written to it.
    struct NullBuffer final : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    NullBuffer sink;
    std::streambuf* errors = nullptr;
    std::streambuf* output = nullptr;
    std::streambuf* graphics = nullptr;
};

// Sets up the folder once. Every picture the readers make (an empty sf::Texture)
// needs the graphics library's shared context, which lives as long as one of its
// resources does: a context held for the whole run saves building it per input,
// and keeps its one-time allocations out of the fuzzer's leak checks.
//
// The context is never destroyed. Destroying it closes the display, and the GL
// library then unloads Mesa's driver (swrast_dri.so) at exit, before the leak
// check runs: what the driver still holds from its own globals turns into
// "leaks" allocated from an unknown module, which no suppression by name can
// match (the fuzzer then stops with a "deadly signal" and an empty input). Kept
// open, the driver stays loaded, its memory stays reachable and its frames keep
// their name (fuzz/leaks.supp).
inline void setUp()
{
    static QuietWorkFolder folder;
    static const sf::Context* const graphics = new sf::Context;
    (void)graphics;
}

}  // namespace fuzz

// Called by libFuzzer once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

namespace fuzz {

// A fresh save in memory for one input (never written: it is not listed).
class ScratchSave {
public:
    ScratchSave() : save("fuzz", true)
    {
        save.setNumber(1, "coin");
        save.setNumber(-7, "negative");
        save.setText("name", "Bob $name");
        previous = currentSave;
        currentSave = &save;
    }
    ~ScratchSave() { currentSave = previous; }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    SaveGame save;

private:
    SaveGame* previous = nullptr;
};

inline std::string text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut at each line "%%" into at most `parts` texts (the last takes the rest).
inline std::vector<std::string> parts(const std::string& whole, std::size_t count)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    const std::string separator = "\n%%\n";
    while (result.size() + 1 < count) {
        const std::size_t at = whole.find(separator, start);
        if (at == std::string::npos)
            break;
        result.push_back(whole.substr(start, at + 1 - start));
        start = at + separator.size();
    }
    result.push_back(whole.substr(start));
    result.resize(count);
    return result;
}

}  // namespace fuzz
