#include "base/asset_files.hpp"
#include "save/save_disk.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Names = std::vector<std::string>;

class SaveListTest : public ::testing::Test {
protected:
    // A save folder as the game writes it, with a plain picture.
    void writeSave(const std::string& name, const std::string& meta, const std::string& text = "save_name=x\n")
    {
        dir.writeFile("Files/saves/" + name + "/meta.data", meta);
        dir.writeFile("Files/saves/" + name + "/text.data", text);
        dir.writeFile("Files/saves/" + name + "/number.data", "");
        sf::Image picture;
        picture.create(800, 600, sf::Color::Green);
        picture.saveToFile((dir.path() / ("Files/saves/" + name + "/thumbnail.png")).string());
    }

    Names entriesOfSavesFolder() const
    {
        Names found;
        for (const auto& entry : fs::directory_iterator(dir.path() / "Files" / "saves"))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    TempGameDir dir{false};
    FixedDate date{7, 3, 2024};
    CapturedStream errors{std::cerr};
    CapturedStream graphicsErrors{sf::err()};
};

SaveSummary summaryOf(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t playSeconds)
{
    SaveSummary summary("", false);
    summary.day = day;
    summary.month = month;
    summary.year = year;
    summary.playSeconds = playSeconds;
    return summary;
}
}

TEST_F(SaveListTest, LoadsNamesAndSummariesOnce)
{
    dir.writeFile("Files/saves/saves.txt", "2\nAlice\nBob\n");
    writeSave("Alice", "7 3 2024\n3605");
    dir.writeFile("Files/saves/Bob/meta.data", "31 12 1999 59");  // any blanks between the numbers

    EXPECT_EQ(saveList(), (Names{"Alice", "Bob"}));
    ASSERT_EQ(saveSummaries.size(), 2u);
    const SaveSummary& alice = saveSummaries[0];
    EXPECT_EQ(alice.day, 7);
    EXPECT_EQ(alice.month, 3);
    EXPECT_EQ(alice.year, 2024);
    EXPECT_EQ(alice.playSeconds, 3605);
    const SaveSummary& bob = saveSummaries[1];
    EXPECT_EQ(bob.day, 31);
    EXPECT_EQ(bob.month, 12);
    EXPECT_EQ(bob.year, 1999);
    EXPECT_EQ(bob.playSeconds, 59);

    dir.writeFile("Files/saves/saves.txt", "1\nCarol\n");
    EXPECT_EQ(saveList(), (Names{"Alice", "Bob"}));
    EXPECT_EQ(saveSummaries.size(), 2u);
}

TEST_F(SaveListTest, ReadsWhateverShapeOfListItFinds)
{
    struct Case {
        const char* what;
        const char* content;  // null: no saves.txt at all
        Names expected;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, {}},
        {"empty", "", {}},
        {"zero", "0\n", {}},
        {"CR LF", "2\r\nAlice\r\nBob\r\n", {"Alice", "Bob"}},
        {"no final line break", "2\nAlice\nBob", {"Alice", "Bob"}},
        {"count beyond the names", "5\nAlice\nBob\n", {"Alice", "Bob"}},
        {"count below the names", "1\nAlice\nBob\n", {"Alice"}},
        {"names on one line", "2 Alice Bob\n", {"Alice", "Bob"}},
        {"blank lines between", "2\n\nAlice\n  \nBob\n", {"Alice", "Bob"}},
        {"no count", "Alice\nBob\n", {}},
        {"negative count", "-2\nAlice\n", {}},
    };
    sf::Context graphics;  // one graphics context for all cases, not one per case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameDir fresh(false);
        if (c.content)
            fresh.writeFile("Files/saves/saves.txt", c.content);
        EXPECT_EQ(saveList(), c.expected);
        EXPECT_EQ(saveSummaries.size(), c.expected.size());
    }
}

TEST_F(SaveListTest, MissingSavesFolderIsCreated)
{
    fs::remove_all(dir.path() / "Files" / "saves");
    EXPECT_TRUE(saveList().empty());
    EXPECT_TRUE(fs::is_directory(dir.path() / "Files" / "saves"));
}

TEST_F(SaveListTest, NamesThatCannotBeSaveFoldersAreSkippedAndReported)
{
    dir.writeFile("Files/saves/saves.txt", "6\nAlice\n../outside\nAlice\n.hidden\n..\nBob\n");
    EXPECT_EQ(saveList(), (Names{"Alice", "Bob"}));
    EXPECT_EQ(saveSummaries.size(), 2u);
    for (const char* line : {"saves.txt:3:", "saves.txt:4:", "saves.txt:5:", "saves.txt:6:"})
        EXPECT_NE(errors.text().find(std::string("Files/saves/") + line), std::string::npos) << line;
    EXPECT_EQ(errors.text().find("saves.txt:7:"), std::string::npos);
}

// A new save's name must suit every platform; a save listed before under a
// name Windows refuses still loads where it was made: no progress is lost.
TEST_F(SaveListTest, ASaveMadeBeforeUnderAWindowsDeviceNameStillLoads)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows makes no folder of a device's name";
#endif
    dir.writeFile("Files/saves/saves.txt", "2\nCON\ntrailing.\n");
    writeSave("CON", "7 3 2024\n0", "save_name=CON\n");
    writeSave("trailing.", "7 3 2024\n0", "save_name=trailing.\n");
    EXPECT_EQ(saveList(), (Names{"CON", "trailing."}));
    EXPECT_EQ(SaveGame("CON", true).getText("save_name"), "CON");
    EXPECT_EQ(SaveGame("trailing.", true).getText("save_name"), "trailing.");
    EXPECT_EQ(errors.text(), "");
}

TEST_F(SaveListTest, BrokenMetaDataGivesZeros)
{
    struct Case {
        const char* what;
        const char* meta;  // null: no meta.data
        std::int32_t day, month, year, playSeconds;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, 0, 0, 0, 0, false},
        {"empty", "", 0, 0, 0, 0, true},
        {"three numbers", "7 3 2024", 0, 0, 0, 0, true},
        {"a word", "7 March 2024\n5", 0, 0, 0, 0, true},
        {"too large", "7 3 2024\n99999999999", 0, 0, 0, 0, true},
        {"CR LF", "7 3 2024\r\n5", 7, 3, 2024, 5, false},
        {"negative play time", "7 3 2024\n-5", 7, 3, 2024, 0, true},
        {"month out of range", "1 13 2024\n0", 1, 13, 2024, 0, false},
    };
    sf::Context graphics;  // one graphics context for all cases, not one per case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        fresh.writeFile("Files/saves/saves.txt", "1\nAlice\n");
        fresh.writeFile("Files/saves/Alice/text.data", "");
        if (c.meta)
            fresh.writeFile("Files/saves/Alice/meta.data", c.meta);
        saveList();
        ASSERT_EQ(saveSummaries.size(), 1u);
        EXPECT_EQ(saveSummaries[0].day, c.day);
        EXPECT_EQ(saveSummaries[0].month, c.month);
        EXPECT_EQ(saveSummaries[0].year, c.year);
        EXPECT_EQ(saveSummaries[0].playSeconds, c.playSeconds);
        EXPECT_EQ(caught.text().find("Files/saves/Alice/meta.data") != std::string::npos, c.reported);
    }
}

TEST_F(SaveListTest, DeletingTheSecondOfThreeKeepsTheOthersInOrder)
{
    {
        FixedDate first(1, 1, 2024);
        SaveGame a("First", false);
    }
    {
        FixedDate second(2, 2, 2024);
        SaveGame b("Second", false);
    }
    {
        FixedDate third(3, 3, 2024);
        SaveGame c("Third", false);
    }
    deleteSave("Second");

    EXPECT_EQ(saveList(), (Names{"First", "Third"}));
    ASSERT_EQ(saveSummaries.size(), 2u);
    EXPECT_EQ(saveSummaries[0].day, 1);
    EXPECT_EQ(saveSummaries[1].day, 3);
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "2\nFirst\nThird\n");
    EXPECT_EQ(entriesOfSavesFolder(), (Names{"First", "Third", "saves.txt"}));

    resetSaveList();
    EXPECT_EQ(saveList(), (Names{"First", "Third"}));
    EXPECT_EQ(saveSummaries[1].month, 3);
}

TEST_F(SaveListTest, DeletingNeverReachesOutsideTheListedSaves)
{
    dir.writeFile("Files/outside/keep.txt", "mine");
    dir.writeFile("Files/saves/Unlisted/keep.txt", "mine");
    dir.writeFile("Files/saves/saves.txt", "2\n../outside\nAlice\n");
    writeSave("Alice", "7 3 2024\n0");

    for (const char* name : {"../outside", "Unlisted", "", "Files"})
        deleteSave(name);
    EXPECT_EQ(dir.readFile("Files/outside/keep.txt"), "mine");
    EXPECT_EQ(dir.readFile("Files/saves/Unlisted/keep.txt"), "mine");
    EXPECT_EQ(saveList(), Names{"Alice"});
    EXPECT_TRUE(dir.exists("Files/saves/Alice/meta.data"));
    EXPECT_NE(errors.text().find("no save called \"Unlisted\""), std::string::npos);
}

TEST_F(SaveListTest, DeletingASaveWhoseFolderIsGoneStillUnlistsIt)
{
    dir.writeFile("Files/saves/saves.txt", "2\nGhost\nAlice\n");
    writeSave("Alice", "7 3 2024\n0");
    deleteSave("Ghost");
    EXPECT_EQ(saveList(), Names{"Alice"});
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nAlice\n");
}

// A write swaps ".<name>.new/" in for "<name>/" through ".<name>.old/"; the
// leftovers of a crash at each point are laid out by hand here. A new folder is
// complete only with its marker, written last.
TEST_F(SaveListTest, LoadingTheListSettlesAnInterruptedWrite)
{
    struct Case {
        const char* what;
        bool folder;
        bool newer;
        bool older;
        std::string expectedState;  // the variable "state" of the save afterwards
    };
    const std::vector<Case> cases = {
        {"crash between the two renames", false, true, true, "new"},
        {"a new folder without its marker is never taken", false, true, true, "old"},
        {"an empty folder in the save's place does not outweigh the old copy", true, false, true, "old"},
        {"crash before the old folder was removed", true, false, true, "current"},
        {"crash while the new folder was written", true, true, false, "current"},
        {"only the old folder left", false, false, true, "old"},
        {"nothing interrupted", true, false, false, "current"},
    };
    sf::Context graphics;  // one graphics context for all cases, not one per case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameDir fresh(false);
        fresh.writeFile("Files/saves/saves.txt", "1\nAlice\n");
        const bool emptyFolder = c.expectedState == "old" && c.folder;
        const bool unmarked = c.expectedState == "old" && c.newer;
        if (emptyFolder)
            fs::create_directories(fresh.path() / "Files/saves/Alice");
        else if (c.folder) {
            fresh.writeFile("Files/saves/Alice/text.data", "state=current\n");
            fresh.writeFile("Files/saves/Alice/meta.data", "1 1 2024\n10");
        }
        if (c.newer) {
            fresh.writeFile("Files/saves/.Alice.new/text.data", "state=new\n");
            // Complete only when the folder itself is gone (it was swapped out).
            if (!c.folder) {
                fresh.writeFile("Files/saves/.Alice.new/meta.data", "2 2 2024\n20");
                if (!unmarked)
                    fresh.writeFile("Files/saves/.Alice.new/complete.data", "");
            }
        }
        if (c.older) {
            fresh.writeFile("Files/saves/.Alice.old/text.data", "state=old\n");
            fresh.writeFile("Files/saves/.Alice.old/meta.data", "3 3 2024\n30");
        }
        fresh.writeFile("Files/saves/.Stray.new/text.data", "of no listed save\n");
        fresh.writeFile("Files/saves/.saves.tmp.txt", "half a list");

        EXPECT_EQ(saveList(), Names{"Alice"});
        SaveGame loaded("Alice", true);
        EXPECT_EQ(loaded.getText("state"), c.expectedState);
        const std::map<std::string, std::int32_t> dayOf = {{"current", 1}, {"new", 2}, {"old", 3}};
        ASSERT_EQ(saveSummaries.size(), 1u);
        EXPECT_EQ(saveSummaries[0].day, dayOf.at(c.expectedState));
        for (const char* leftover : {".Alice.new", ".Alice.old", ".Stray.new", ".saves.tmp.txt"})
            EXPECT_FALSE(fresh.exists(std::string("Files/saves/") + leftover)) << leftover;
    }
}

TEST_F(SaveListTest, WritesTheListWithNothingLeftBeside)
{
    saveList();
    saveNames = {"Alice", "Bob"};
    writeSaveList();
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "2\nAlice\nBob\n");
    EXPECT_EQ(entriesOfSavesFolder(), Names{"saves.txt"});
    saveNames.clear();
    writeSaveList();
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "0\n");
}

TEST_F(SaveListTest, AcceptsOnlyNamesThatCanBeAFolderOfTheirOwn)
{
    dir.writeFile("Files/saves/saves.txt", "1\nBob\n");
    dir.writeFile("Files/saves/blocker", "not a save");
    if (canMakeSymbolicLinks)
        fs::create_directory_symlink(dir.path() / "Files", dir.path() / "Files/saves/linked");
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"Alice", true},
        {"bob", false},  // a file system that folds case would give Bob's folder
        {"BOB", false},
        {"Bob", false},
        {"saves.txt", false},  // the list file itself
        {"SAVES.TXT", false},
        {"Saves.Txt", false},
        {"saves.txt.", false},  // Windows drops a final dot: the list file again
        {"saves", true},
        {"blocker", false},  // a file of someone else's stands in its place
        {"linked", false},   // so does a symbolic link
        {"x", true},
        {std::string(24, 'a'), true},
        {std::string(25, 'a'), false},
        {"Ana-Maria_2", true},
        {"\xc8\x98tefan", false},  // folded otherwise by other file systems
        {"\xc5\xbf" "aves.txt", false},  // a long s, which NTFS folds to the list file's S
        // Names Windows keeps for its devices, with or without an extension, in any case.
        {"CON", false},
        {"con", false},
        {"Nul.save", false},
        {"aux.txt.old", false},
        {"PRN", false},
        {"COM1", false},
        {"com9", false},
        {"LPT0", false},
        {"Lpt7.x", false},
        {"COM10", true},
        {"CONSOLE", true},
        {"LPT", true},
        {"Icon", true},
        {"a:b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a?b", false},
        {"a*b", false},
        {"a\"b", false},
        {"", false},
        {"a b", false},
        {"a\tb", false},
        {"a/b", false},
        {"a\\b", false},
        {"a\rb", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"a\x01", false},
        {"a\x7f", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"../Bob", false},
        {"trailing.", false},
        {"mid.dot", true},
    };
    for (const auto& c : cases) {
        if (c.name == "linked" && !canMakeSymbolicLinks)
            continue;
        EXPECT_EQ(isAcceptableSaveName(c.name), c.accepted) << '"' << c.name << '"';
    }
}

TEST_F(SaveListTest, MonthNamesDatesAndPlayTimes)
{
    const char* const months[] = {"?????", "Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie", "Iulie",
                                  "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie", "?????"};
    for (int month = 0; month <= 13; ++month)
        EXPECT_EQ(monthName(month), months[month]) << month;
    EXPECT_EQ(monthName(-1), "?????");

    EXPECT_EQ(dateText(summaryOf(7, 3, 2024, 0)), "07 Martie 2024");
    EXPECT_EQ(dateText(summaryOf(25, 12, 1999, 0)), "25 Decembrie 1999");
    EXPECT_EQ(dateText(summaryOf(1, 13, 2024, 0)), "01 ????? 2024");
    EXPECT_EQ(dateText(summaryOf(0, 0, 0, 0)), "00 ????? 0");

    const struct {
        std::int32_t seconds;
        const char* text;
    } times[] = {{0, "0:00:00"}, {59, "0:00:59"}, {60, "0:01:00"}, {3600, "1:00:00"},
                 {3605, "1:00:05"}, {40000, "11:06:40"}, {360000, "100:00:00"}};
    for (const auto& t : times)
        EXPECT_EQ(playTimeText(summaryOf(1, 1, 2024, t.seconds)), t.text) << t.seconds;
}

// Found by a review: "saves.txt" was accepted as a save's name. A new save of
// that name became a folder in the list's place, and "Delete" on a listed one
// renamed the list file itself.
TEST_F(SaveListTest, TheListFileIsNeverASave)
{
    for (const char* name : {"saves.txt", "SAVES.txt"}) {
        SCOPED_TRACE(name);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        SaveGame refused(name, false);
        EXPECT_EQ(refused.listIndex, -1);
        EXPECT_FALSE(fs::is_directory(fresh.path() / "Files/saves" / name));
        SaveGame alice("Alice", false);
        EXPECT_EQ(fresh.readFile("Files/saves/saves.txt"), "1\nAlice\n");
        resetSaveList();
        EXPECT_EQ(saveList(), Names{"Alice"});
    }

    dir.writeFile("Files/saves/saves.txt", "3\nsaves.txt\nSaves.TXT\nAlice\n");
    writeSave("Alice", "7 3 2024\n0");
    EXPECT_EQ(saveList(), Names{"Alice"});
    EXPECT_NE(errors.text().find("saves.txt:2:"), std::string::npos);
    EXPECT_NE(errors.text().find("saves.txt:3:"), std::string::npos);
    EXPECT_FALSE(deleteSave("saves.txt"));
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "3\nsaves.txt\nSaves.TXT\nAlice\n");
    EXPECT_TRUE(deleteSave("Alice"));
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "0\n");
}

// Found by a review: a save listed in two spellings of one name shares one folder
// where the file system folds case; deleting one then deleted both. Where the two
// spellings are two folders, both stay saves.
TEST_F(SaveListTest, ANameListedTwiceInAnotherCaseIsSkippedOnlyWhereItIsTheSameFolder)
{
    if (!canMakeSymbolicLinks)
        GTEST_SKIP() << "symbolic links cannot be made here";
    dir.writeFile("Files/saves/saves.txt", "3\nAlice\nALICE\nalice\n");
    writeSave("Alice", "7 3 2024\n0");
    writeSave("ALICE", "8 3 2024\n0");
    // As a file system that folds case would see it: "alice" is Alice's folder.
    fs::create_directory_symlink("Alice", dir.path() / "Files/saves/alice");
    EXPECT_EQ(saveList(), (Names{"Alice", "ALICE"}));
    EXPECT_NE(errors.text().find("saves.txt:4: \"alice\" is listed twice"), std::string::npos) << errors.text();
}

// Found by a review: recovery took a symbolically linked ".<name>.new" as the
// save and read it from wherever it pointed; a save's place taken by a link was
// read through it as well.
TEST_F(SaveListTest, SymbolicLinksAreNeverTakenForASave)
{
    if (!canMakeSymbolicLinks)
        GTEST_SKIP() << "symbolic links cannot be made here";
    dir.writeFile("outside/text.data", "state=outside\n");
    dir.writeFile("outside/complete.data", "");
    dir.writeFile("Files/saves/saves.txt", "2\nAlice\nBob\n");
    fs::create_directory_symlink(dir.path() / "outside", dir.path() / "Files/saves/.Alice.new");
    fs::create_directory_symlink(dir.path() / "outside", dir.path() / "Files/saves/Bob");

    EXPECT_EQ(saveList(), Names{"Alice"});
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "Files/saves/Alice")));
    EXPECT_EQ(dir.readFile("outside/text.data"), "state=outside\n");
    EXPECT_TRUE(dir.exists("outside/complete.data"));
    EXPECT_NE(errors.text().find("Files/saves/Bob"), std::string::npos);
}

// Found by a review: when putting a copy back failed, recovery only reported it,
// and the sweep of temporaries then removed that copy, the only one left.
TEST_F(SaveListTest, ACopyThatCannotBePutBackStaysForTheNextStart)
{
    dir.writeFile("Files/saves/saves.txt", "1\nAlice\n");
    dir.writeFile("Files/saves/.Alice.old/text.data", "state=old\n");
    dir.writeFile("Files/saves/.Alice.old/meta.data", "3 3 2024\n30");
    SaveDisk::watch(1, SaveDisk::Fault::error);  // the rename that puts it back
    saveList();
    SaveDisk::stopWatching();
    ASSERT_EQ(SaveDisk::stepsTaken().size(), 1u);
    EXPECT_NE(SaveDisk::stepsTaken()[0].find("rename"), std::string::npos);
    EXPECT_EQ(dir.readFile("Files/saves/.Alice.old/text.data"), "state=old\n");
    EXPECT_NE(errors.text().find("tried again at the next start"), std::string::npos);

    resetSaveList();
    EXPECT_EQ(saveList(), Names{"Alice"});
    EXPECT_EQ(SaveGame("Alice", true).getText("state"), "old");
    EXPECT_FALSE(dir.exists("Files/saves/.Alice.old"));
}

// Found by a review: Delete said "was deleted." when the list could not be
// rewritten; the save left the screen and came back at the next start.
TEST_F(SaveListTest, ADeleteWhoseListCannotBeRewrittenKeepsTheSave)
{
    dir.writeFile("Files/saves/saves.txt", "2\nAlice\nBob\n");
    writeSave("Alice", "7 3 2024\n0", "save_name=Alice\n");
    writeSave("Bob", "8 3 2024\n0");
    saveList();
    fs::create_directory(dir.path() / "Files/saves/.saves.tmp.txt");  // the list's temporary cannot be made

    EXPECT_FALSE(deleteSave("Alice"));
    EXPECT_EQ(saveNames, (Names{"Alice", "Bob"}));
    ASSERT_EQ(saveSummaries.size(), 2u);
    EXPECT_EQ(saveSummaries[0].day, 7);
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "2\nAlice\nBob\n");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/text.data"), "save_name=Alice\n");
    EXPECT_FALSE(dir.exists("Files/saves/.Alice.old"));
    EXPECT_NE(errors.text().find("stays listed"), std::string::npos);
}

// Every step of deleting a save failing in turn: the save is gone from the
// screen, the list and the folders together, or stays in all three.
TEST_F(SaveListTest, EachFailedStepOfADeleteLeavesScreenListAndFoldersAgreeing)
{
    sf::Context graphics;
    for (long step = 1;; ++step) {
        SCOPED_TRACE(step);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        fresh.writeFile("Files/saves/saves.txt", "2\nAlice\nBob\n");
        for (const char* name : {"Alice", "Bob"}) {
            fresh.writeFile(std::string("Files/saves/") + name + "/text.data", std::string("save_name=") + name + "\n");
            fresh.writeFile(std::string("Files/saves/") + name + "/meta.data", "1 1 2024\n0");
        }
        saveList();
        SaveDisk::watch(step, SaveDisk::Fault::error);
        const bool deleted = deleteSave("Alice");
        SaveDisk::stopWatching();
        const bool failedAStep = static_cast<long>(SaveDisk::stepsTaken().size()) >= step;
        const bool listedInMemory = std::find(saveNames.begin(), saveNames.end(), "Alice") != saveNames.end();
        EXPECT_EQ(listedInMemory, !deleted);
        const bool listedOnDisk = fresh.readFile("Files/saves/saves.txt").find("Alice") != std::string::npos;
        EXPECT_EQ(listedOnDisk, !deleted);
        if (!deleted)
            EXPECT_EQ(fresh.readFile("Files/saves/Alice/text.data"), "save_name=Alice\n");
        resetSaveList();
        const bool listedAfterRestart = std::find(saveList().begin(), saveList().end(), "Alice") != saveList().end();
        EXPECT_EQ(listedAfterRestart, !deleted);
        if (listedAfterRestart)
            EXPECT_EQ(SaveGame("Alice", true).getText("save_name"), "Alice");
        EXPECT_FALSE(fresh.exists("Files/saves/.Alice.old"));
        if (!failedAStep)
            break;
    }
}

// Loading the list at start-up (the main menu asks for it) decodes no picture:
// only the save screen reads thumbnails, when it shows them.
TEST_F(SaveListTest, LoadingTheListReadsNoThumbnail)
{
    dir.writeFile("Files/saves/saves.txt", "2\nAlice\nBob\n");
    writeSave("Alice", "7 3 2024\n0");
    writeSave("Bob", "8 3 2024\n0");
    dir.writeFile("Files/saves/Bob/thumbnail.png", "not a picture");
    EXPECT_EQ(saveList(), (Names{"Alice", "Bob"}));
    EXPECT_EQ(graphicsErrors.text(), "") << "a thumbnail was decoded";
    EXPECT_EQ(errors.text(), "");
}

namespace {
// Every entry under Files/saves/ with its content (folders as "/"), to show
// that nothing was moved, removed or rewritten.
std::map<std::string, std::string> treeOf(const TempGameDir& dir)
{
    std::map<std::string, std::string> tree;
    const fs::path saves = dir.path() / "Files" / "saves";
    for (const auto& entry : fs::recursive_directory_iterator(saves)) {
        const std::string relative = fs::relative(entry.path(), saves).string();
        tree[relative] = entry.is_directory() ? "/" : (entry.file_size() > 4096 ? "big" : dir.readFile("Files/saves/" + relative));
    }
    return tree;
}

// A save folder the game wrote whole: its variables and the marker, no picture.
void writeCompleteSave(const TempGameDir& dir, const std::string& folder, const std::string& state)
{
    dir.writeFile("Files/saves/" + folder + "/text.data", "state=" + state + "\n");
    dir.writeFile("Files/saves/" + folder + "/number.data", "");
    dir.writeFile("Files/saves/" + folder + "/meta.data", "1 1 2024\n10");
    dir.writeFile("Files/saves/" + folder + "/complete.data", "");
}

struct ReadFaultGuard {
    ~ReadFaultGuard() { AssetFiles::failReadsOf("", AssetFiles::Stage::open, 0); }
};
}

// A list that is there but cannot be read must not be taken for an empty one:
// that used to unlist every save, remove the copies of an interrupted write
// (the only whole copy of that save) and let a new game write a list of one.
TEST_F(SaveListTest, AListThatCannotBeReadChangesNothingAndSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(const TempGameDir&)> breakList;
        const char* reason;  // in what the player and the error stream are told
    };
    const std::string goodList = "3\nAna\nBob\nCat\n";
    const std::vector<Case> cases = {
        {"not allowed to open it",
         [](const TempGameDir&) { AssetFiles::failReadsOf("Files/saves/saves.txt", AssetFiles::Stage::open, EACCES); },
         "Permission denied"},
        {"the disk fails to open it",
         [](const TempGameDir&) { AssetFiles::failReadsOf("Files/saves/saves.txt", AssetFiles::Stage::open, EIO); },
         "Input/output error"},
        {"the disk fails to read it",
         [](const TempGameDir&) { AssetFiles::failReadsOf("Files/saves/saves.txt", AssetFiles::Stage::read, EIO); },
         "cannot be read (Input/output error)"},
        {"larger than any list",
         [](const TempGameDir& d) { fs::resize_file(d.path() / "Files/saves/saves.txt", AssetFiles::maxTextBytes + 1); },
         "larger than"},
        {"a folder in its place",
         [](const TempGameDir& d) {
             fs::remove(d.path() / "Files/saves/saves.txt");
             fs::create_directory(d.path() / "Files/saves/saves.txt");
         },
         "not a regular file"},
        {"no count", [](const TempGameDir& d) { d.writeFile("Files/saves/saves.txt", "Ana\nBob\nCat\n"); },
         "does not start with the number of saves"},
    };
    sf::Context graphics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameDir fresh(false);
        CapturedStream told(std::cerr);
        ReadFaultGuard guard;
        fresh.writeFile("Files/saves/saves.txt", goodList);
        writeCompleteSave(fresh, "Ana", "ana");
        writeCompleteSave(fresh, "Cat", "cat");
        // Bob's write was cut between its two renames: the new copy is his only whole one.
        writeCompleteSave(fresh, ".Bob.new", "new");
        writeCompleteSave(fresh, ".Bob.old", "old");
        fresh.writeFile("Files/saves/.Zed.new/text.data", "half a write\n");
        c.breakList(fresh);
        const auto before = treeOf(fresh);

        // The saves in their own folders are offered; nothing on the disk changes.
        EXPECT_EQ(saveList(), (Names{"Ana", "Cat"}));
        EXPECT_EQ(saveListState(), SaveListState::unreadable);
        EXPECT_NE(saveListProblem().find(c.reason), std::string::npos) << saveListProblem();
        EXPECT_NE(saveListNotice().find("cannot be read"), std::string::npos) << saveListNotice();
        EXPECT_NE(saveListNotice().find(c.reason), std::string::npos) << saveListNotice();
        EXPECT_NE(told.text().find("Files/saves/saves.txt: cannot be read"), std::string::npos) << told.text();
        EXPECT_FALSE(isAcceptableSaveName("Dan"));
        {
            SaveGame created("Dan", false);
            EXPECT_LT(created.listIndex, 0);
        }
        EXPECT_FALSE(deleteSave("Ana"));
        EXPECT_FALSE(writeSaveList());
        EXPECT_EQ(saveList(), (Names{"Ana", "Cat"}));
        EXPECT_EQ(treeOf(fresh), before);

        // Once the list can be read again, nothing was lost: Bob's write is finished.
        AssetFiles::failReadsOf("", AssetFiles::Stage::open, 0);
        fs::remove_all(fresh.path() / "Files/saves/saves.txt");
        fresh.writeFile("Files/saves/saves.txt", goodList);
        resetSaveList();
        EXPECT_EQ(saveList(), (Names{"Ana", "Bob", "Cat"}));
        EXPECT_EQ(saveListState(), SaveListState::read);
        EXPECT_EQ(SaveGame("Bob", true).getText("state"), "new");
        EXPECT_FALSE(fresh.exists("Files/saves/.Zed.new"));
        resetSaveList();
    }
}

// Saves whose folders are whole but that no list names (a list lost, or a
// crash between a new save's folder and its list) are listed again, in the
// order of their names, after the listed ones and up to the slots.
TEST_F(SaveListTest, CompleteSavesThatNoListNamesAreListedAgain)
{
    struct Case {
        const char* what;
        const char* list;  // null: no list at all
        Names expected;
        Names unlistedOnDisk;  // folders (or temporaries) that stay for want of a slot
        std::string written;   // the list afterwards
    };
    const std::vector<Case> cases = {
        {"a list naming one", "1\nAna\n", {"Ana", "Bob", "Dan", "Eve"}, {}, "4\nAna\nBob\nDan\nEve\n"},
        {"no list at all", nullptr, {"Bob", "Dan", "Eve", "Fay"}, {}, "4\nBob\nDan\nEve\nFay\n"},
        {"an empty list", "0\n", {"Bob", "Dan", "Eve"}, {}, "3\nBob\nDan\nEve\n"},
        {"more than the slots", "4\nAna\nX1\nX2\nX3\n", {"Ana", "X1", "X2", "X3", "Bob"}, {"Dan", ".Eve.new"},
         "5\nAna\nX1\nX2\nX3\nBob\n"},
    };
    sf::Context graphics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameDir fresh(false);
        CapturedStream told(std::cerr);
        if (c.list)
            fresh.writeFile("Files/saves/saves.txt", c.list);
        for (const char* name : {"Ana", "X1", "X2", "X3"})
            if (c.list && std::string(c.list).find(name) != std::string::npos)
                writeCompleteSave(fresh, name, name);
        writeCompleteSave(fresh, "Dan", "dan");
        writeCompleteSave(fresh, "Bob", "bob");
        // A first write cut short after its marker: the new folder is the save.
        writeCompleteSave(fresh, ".Eve.new", "eve");
        // Only an old copy: a finished deletion when a list was read, the last copy when the list is lost.
        writeCompleteSave(fresh, ".Fay.old", "fay");
        // Written before the marker existed: only a list can vouch for it.
        fresh.writeFile("Files/saves/Old/text.data", "state=old\n");

        EXPECT_EQ(saveList(), c.expected);
        EXPECT_EQ(fresh.readFile("Files/saves/saves.txt"), c.written);
        for (const std::string& name : c.expected)
            EXPECT_FALSE(SaveGame(name, true).getText("state").empty()) << name;
        for (const std::string& entry : c.unlistedOnDisk)
            EXPECT_TRUE(fresh.exists("Files/saves/" + entry)) << entry;
        // Put back in its place when the list was lost; a finished deletion when a list was read.
        EXPECT_FALSE(fresh.exists("Files/saves/.Fay.old"));
        EXPECT_EQ(fresh.exists("Files/saves/Fay"), !c.list) << "a deleted save stays deleted";
        EXPECT_TRUE(fresh.exists("Files/saves/Old/text.data"));
        EXPECT_NE(saveListNotice().find("had lost"), std::string::npos) << saveListNotice();
        EXPECT_NE(told.text().find("Files/saves/Bob: is a complete save that no list named; listed again"),
                  std::string::npos) << told.text();
        resetSaveList();
    }
}

// Start-up tidies only the temporaries it can tell the origin of.
TEST_F(SaveListTest, EntriesOfTheSavesFolderThatAreNotOursStay)
{
    dir.writeFile("Files/saves/saves.txt", "0\n");
    dir.writeFile("Files/saves/.DS_Store", "the desktop's own");
    dir.writeFile("Files/saves/.notes/today.txt", "the player's notes");
    dir.writeFile("Files/saves/.saves.txt.new/text.data", "not a save's name");
    dir.writeFile("Files/saves/.Half.new/text.data", "a write cut short");
    dir.writeFile("Files/saves/.saves.tmp.txt", "half a list");
    EXPECT_TRUE(saveList().empty());
    EXPECT_EQ(entriesOfSavesFolder(), (Names{".DS_Store", ".notes", ".saves.txt.new", "saves.txt"}));
    EXPECT_TRUE(saveListNotice().empty());
}
