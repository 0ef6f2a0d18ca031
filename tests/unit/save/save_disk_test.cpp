#include "save/save_disk.hpp"

#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file is written whole or the step says it was not: a missing folder and a
// full disk are refused with a reason.
TEST(SaveDisk, RefusesAFileItCannotWriteWhole)
{
    TempGameDir dir(false);
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a folder that is not there", (dir.path() / "no_such_folder" / "x.png").string()},
        {"a full disk", "/dev/full"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(SaveDisk::writeFile(c.path, std::string(4096, 'x'), why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    std::string why;
    EXPECT_TRUE(SaveDisk::writeFile("Files/saves/written.data", "whole", why)) << why;
    EXPECT_EQ(dir.readFile("Files/saves/written.data"), "whole");
}

// createFolders makes only the folders that are missing, each as a step of its
// own (so the fault tests can fail any of them), from the top down.
TEST(SaveDisk, CreatesTheMissingFoldersOfAPathOneStepEach)
{
    struct Case {
        const char* what;
        const char* path;
        bool created;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"already there", "Files/saves", true, {}},
        {"one missing", "Files/saves/new", true, {"create folder Files/saves/new"}},
        {"two missing", "Files/top/inner", true, {"create folder Files/top", "create folder Files/top/inner"}},
        {"a trailing slash", "Files/slashed/", true, {"create folder Files/slashed"}},
        {"a file in the way", "Files/plain.txt/inner", false, {"create folder Files/plain.txt"}},
    };
    for (const Case& c : cases) {
        TempGameDir dir(false);
        dir.writeFile("Files/plain.txt", "not a folder");
        std::string why;
        SaveDisk::watch();
        const bool created = SaveDisk::createFolders(c.path, why);
        SaveDisk::stopWatching();
        EXPECT_EQ(created, c.created) << c.what;
        EXPECT_EQ(SaveDisk::stepsTaken(), c.steps) << c.what;
        EXPECT_EQ(fs::is_directory(dir.path() / c.path), c.created) << c.what;
        EXPECT_EQ(why.empty(), c.created) << c.what;
        EXPECT_EQ(dir.readFile("Files/plain.txt"), "not a folder") << c.what;
    }
}

// A folder whose creation the disk refuses stops the path there: nothing below it is tried.
TEST(SaveDisk, AFailedFolderStopsThePath)
{
    TempGameDir dir(false);
    std::string why;
    SaveDisk::watch(1, SaveDisk::Fault::error);
    EXPECT_FALSE(SaveDisk::createFolders("Files/top/inner", why));
    SaveDisk::stopWatching();
    EXPECT_EQ(SaveDisk::stepsTaken(), std::vector<std::string>{"create folder Files/top"});
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "Files/top"));
}

}  // namespace
