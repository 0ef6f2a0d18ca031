#pragma once
// Command-line options of the robustness programs: "--name=number".
#include <cstdlib>
#include <string>

// The number given as --name=N, or fallback when the option is absent or not a number.
inline long option(int argc, char** argv, const std::string& name, long fallback)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(prefix, 0) != 0)
            continue;
        char* end = nullptr;
        const long value = std::strtol(arg.c_str() + prefix.size(), &end, 10);
        return end != arg.c_str() + prefix.size() && *end == '\0' ? value : fallback;
    }
    return fallback;
}
