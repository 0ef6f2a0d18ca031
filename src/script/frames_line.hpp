#pragma once
#include <string>

// Line 3 of a picture record, "frames <count> <milliseconds>": the picture is a
// horizontal strip of <count> equal frames shown in turn, each for <milliseconds>.
class FramesLine final {
public:
    static constexpr int maxFrameCount = 4096;
    static constexpr int maxFrameMilliseconds = 3600000;

    // True when the line is one and can be shown (count 1..4096, 1..3600000 ms);
    // false with `problem` saying what is wrong, or with `problem` empty when the
    // line speaks of no frames.
    static bool read(const std::string& line, int& count, int& milliseconds, std::string& problem);
};
