#pragma once
#include <string>
#include <utility>
#include <vector>

// What room_preview is asked to draw.
struct PreviewOptions {
    std::string roomId;
    std::string outputPath;
    std::string filesDir = "Files";
    bool overlay = false;
    // Number variables that hold before the room is drawn, so a branch shows the child they select.
    std::vector<std::pair<std::string, int>> numbers;
};

// Reads the command line; false with `error` set when it is not usable.
bool parsePreviewOptions(int argc, char** argv, PreviewOptions& options, std::string& error);

extern const char* const previewUsage;
