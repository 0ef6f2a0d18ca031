/*
 * Reads room_preview's command line into PreviewOptions. The options may come anywhere among the
 * arguments; --files and --set consume the next argument, and every word not starting with "--" is
 * positional. Exactly two positional words are needed: the room id, then the output picture.
 */
#include "preview_options.hpp"

const char* const previewUsage =
    "usage: room_preview <room id> <out.png> [--files <Files dir>] [--overlay] [--set name=integer]...\n"
    "  draws the room at its drawn scale (the picture 4 times enlarged) with its pictures placed;\n"
    "  --overlay adds the solid parts of the cells, the action cells by kind and the passages' exits.\n"
    "  It needs a display: run it under xvfb-run -a where there is none.\n";

namespace {
bool readInteger(const std::string& text, int& value)
{
    std::size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Empty text or a lone minus is refused, as is text longer than ten characters.
    if (at == text.size() || text.size() > 10)
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    value = std::stoi(text);
    return true;
}
}

bool parsePreviewOptions(int argc, char** argv, PreviewOptions& options, std::string& error)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--overlay") {
            options.overlay = true;
        } else if (arg == "--files" || arg == "--set") {
            // An option that takes a value must not be the last argument.
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            if (arg == "--files") {
                options.filesDir = value;
                continue;
            }
            const std::size_t equals = value.find('=');
            int number = 0;
            // The name is the text before the first '=': "gold=12" gives ("gold", 12), "=5" is
            // refused for its empty name, and "a=b=3" is refused because "b=3" is not an integer.
            if (equals == std::string::npos || equals == 0 || !readInteger(value.substr(equals + 1), number)) {
                error = "--set takes name=integer, not '" + value + "'";
                return false;
            }
            options.numbers.emplace_back(value.substr(0, equals), number);
        } else if (arg.compare(0, 2, "--") == 0) {
            error = "unknown option " + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        error = "give the room id and the output picture";
        return false;
    }
    options.roomId = positional[0];
    options.outputPath = positional[1];
    return true;
}
