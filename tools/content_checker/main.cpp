// content_checker <Files dir>: checks the game's content (rooms, action
// records, dialogues, item tables, the pictures' colours) and prints every
// problem with its file, line and column. Exits with 1 when it found an error, else 0; 2 when it
// cannot run.
#include "content_checker.hpp"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: content_checker <Files folder>   (the built one, e.g. build/release/game/Files)\n";
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        std::cerr << "content_checker: " << argv[1] << " is not a folder\n";
        return 2;
    }
    const FindingReport report = checkContent(argv[1]);
    report.print(std::cout);
    return report.errorCount() > 0 ? 1 : 0;
}
