/*
 * Resets the kernel's resident high-water mark on construction and reports how far it has risen
 * since, reading both figures from /proc/self/status.
 */
#include "peak_memory.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

PeakMemory::PeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    // The state is checked after close, so a write that fails on flush also counts as no reset.
    reset = static_cast<bool>(clear);
    startKib = statusKib("VmRSS:");
}

long PeakMemory::riseSoFar() const
{
    return (statusKib("VmHWM:") - startKib) * 1024;
}

long PeakMemory::statusKib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, std::strlen(field), field) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}
