#include "core/game.hpp"
#include "save/save_disk.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "scene/scene.hpp"
#include "support/test_environment.hpp"
#include "unit/save/save_write_steps.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {
// Every temporary entry ("." first) left in Files/saves/.
std::vector<std::string> temporariesIn(const TempGameDir& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path() / "Files" / "saves"))
        if (entry.path().filename().string()[0] == '.')
            found.push_back(entry.path().filename().string());
    return found;
}

class SaveGameTest : public ::testing::Test {
protected:
    SaveGameTest()
    {
        theGame = nullptr;  // no world drawn unless a test starts one
    }
    ~SaveGameTest() override { theGame = nullptr; }

    // A listed save on disk with the given files, loaded from its folder.
    std::unique_ptr<SaveGame> loadSave(const std::string& textData, const std::string& numberData)
    {
        dir.writeFile("Files/saves/saves.txt", "1\nLoaded\n");
        dir.writeFile("Files/saves/Loaded/meta.data", "7 3 2024\n3600");
        dir.writeFile("Files/saves/Loaded/text.data", textData);
        dir.writeFile("Files/saves/Loaded/number.data", numberData);
        saveList();
        return std::make_unique<SaveGame>("Loaded", true);
    }

    TempGameDir dir{false};
    FixedDate date{7, 3, 2024};
    CapturedStream errors{std::cerr};
    CapturedStream graphicsErrors{sf::err()};
};

// A scene that paints one rectangle, to see what reaches the thumbnail.
class PaintScene final : public Scene {
public:
    PaintScene(sf::Color color, sf::FloatRect area, bool shownInThumbnail) : shape({area.width, area.height})
    {
        shape.setPosition(area.left, area.top);
        shape.setFillColor(color);
        inThumbnail = shownInThumbnail;
    }
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override { target.draw(shape, states); }
    void update(float) override {}
    void onResize(unsigned, unsigned) override {}

private:
    sf::RectangleShape shape;
};
}

TEST_F(SaveGameTest, ReadsOfAbsentKeysGiveDefaultsAndCreateNothing)
{
    auto save = loadSave("", "");
    EXPECT_EQ(save->getText("nothing"), "");
    EXPECT_EQ(save->getNumber("nothing"), 0);
    EXPECT_EQ(save->getVariableAsText("nothing"), "");
    EXPECT_TRUE(save->textVariables.empty());
    EXPECT_TRUE(save->numberVariables.empty());
    EXPECT_FALSE(save->unsavedChanges);
}

TEST_F(SaveGameTest, EveryChangeSetsTheFlagAndOnlyChangesDo)
{
    struct Case {
        const char* what;
        std::function<void(SaveGame&)> prepare;
        std::function<void(SaveGame&)> change;
        bool flagged;
    };
    const std::vector<Case> cases = {
        {"setText", [](SaveGame&) {}, [](SaveGame& s) { s.setText("k", "v"); }, true},
        {"setText with the same value", [](SaveGame& s) { s.textVariables["k"] = "v"; },
         [](SaveGame& s) { s.setText("k", "v"); }, true},
        {"setNumber", [](SaveGame&) {}, [](SaveGame& s) { s.setNumber(5, "k"); }, true},
        {"setNumber with the same value", [](SaveGame& s) { s.numberVariables["k"] = 5; },
         [](SaveGame& s) { s.setNumber(5, "k"); }, true},
        {"removeText of a present key", [](SaveGame& s) { s.textVariables["k"] = "v"; },
         [](SaveGame& s) { s.removeText("k"); }, true},
        {"removeText of a key holding \"\"", [](SaveGame& s) { s.textVariables["k"] = ""; },
         [](SaveGame& s) { s.removeText("k"); }, true},
        {"removeText of an absent key", [](SaveGame& s) { s.numberVariables["k"] = 1; },
         [](SaveGame& s) { s.removeText("k"); }, false},
        {"removeNumber of a present key", [](SaveGame& s) { s.numberVariables["k"] = 1; },
         [](SaveGame& s) { s.removeNumber("k"); }, true},
        {"removeNumber of an absent key", [](SaveGame& s) { s.textVariables["k"] = "v"; },
         [](SaveGame& s) { s.removeNumber("k"); }, false},
        {"reads", [](SaveGame& s) { s.textVariables["k"] = "v"; },
         [](SaveGame& s) { s.getText("k"); s.getNumber("k"); s.getVariableAsText("k"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto save = loadSave("", "");
        c.prepare(*save);
        c.change(*save);
        EXPECT_EQ(save->unsavedChanges, c.flagged);
    }
}

TEST_F(SaveGameTest, TextAndNumberTablesAreSeparate)
{
    auto save = loadSave("", "");
    save->setText("k", "x");
    save->setNumber(5, "k");
    EXPECT_EQ(save->getText("k"), "x");
    EXPECT_EQ(save->getNumber("k"), 5);
    EXPECT_EQ(save->getVariableAsText("k"), "x");  // the text variable wins

    save->removeText("k");
    EXPECT_EQ(save->getVariableAsText("k"), "5");
    EXPECT_EQ(save->textVariables.count("k"), 0u);

    save->setNumber(-12, "k");
    EXPECT_EQ(save->getVariableAsText("k"), "-12");
    save->setText("empty", "");
    EXPECT_EQ(save->textVariables.count("empty"), 1u);  // "" is a value, not absence
    save->removeNumber("k");
    EXPECT_EQ(save->getNumber("k"), 0);
    EXPECT_EQ(save->getVariableAsText("k"), "");
}

TEST_F(SaveGameTest, LoadingReadsTextDataLineByLine)
{
    auto save = loadSave("b=2\r\n"
                         "a=1\n"
                         "k=x=y\n"
                         "=v\n"
                         "\n"
                         "\r\n"
                         "no equals sign\n"
                         "a=second\n"
                         "empty=\n"
                         "last=no line break",
                         "");
    const std::map<std::string, std::string> expected = {
        {"", "v"}, {"a", "1"}, {"b", "2"}, {"empty", ""}, {"k", "x=y"}, {"last", "no line break"}};
    EXPECT_EQ(save->textVariables, expected);
    EXPECT_FALSE(save->unsavedChanges);
    EXPECT_EQ(save->saveName, "Loaded");
    EXPECT_EQ(save->saveFolder, "Files/saves/Loaded/");
    EXPECT_EQ(save->listIndex, 0);
}

TEST_F(SaveGameTest, LoadingReadsTheLeadingIntegerOfNumberValues)
{
    auto save = loadSave("",
                         "plain=42\n"
                         "negative=-12\n"
                         "trailing=12abc\n"
                         "letters=abc\n"
                         "blank=  7\n"
                         "empty=\n"
                         "crlf=5\r\n"
                         "huge=99999999999\n"
                         "tiny=-99999999999\n"
                         "plain=1\n"
                         "x=y=3\n");
    const std::map<std::string, std::int32_t> expected = {{"plain", 42},
                                                          {"negative", -12},
                                                          {"trailing", 12},
                                                          {"letters", 0},
                                                          {"blank", 7},
                                                          {"empty", 0},
                                                          {"crlf", 5},
                                                          {"huge", std::numeric_limits<std::int32_t>::max()},
                                                          {"tiny", std::numeric_limits<std::int32_t>::min()},
                                                          {"x", 0}};
    EXPECT_EQ(save->numberVariables, expected);
}

TEST_F(SaveGameTest, MissingVariableFilesLoadAsEmptyTables)
{
    dir.writeFile("Files/saves/saves.txt", "1\nBare\n");
    dir.writeFile("Files/saves/Bare/meta.data", "1 1 2024\n0");
    saveList();
    SaveGame save("Bare", true);
    EXPECT_TRUE(save.textVariables.empty());
    EXPECT_TRUE(save.numberVariables.empty());
    EXPECT_FALSE(save.unsavedChanges);
    EXPECT_EQ(errors.text(), "");  // a missing file is an empty one, not a fault
}

TEST_F(SaveGameTest, NewSaveIsCreatedOnDiskAtOnce)
{
    dir.writeFile("Files/saves/saves.txt", "2\nFirst\nSecond\n");
    SaveGame save("Alice", false);

    EXPECT_FALSE(save.unsavedChanges);
    EXPECT_EQ(save.listIndex, 2);
    EXPECT_EQ(save.getText("save_name"), "Alice");
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "3\nFirst\nSecond\nAlice\n");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/text.data"), "save_name=Alice\n");
    EXPECT_TRUE(dir.exists("Files/saves/Alice/number.data"));
    EXPECT_EQ(dir.readFile("Files/saves/Alice/number.data"), "");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/meta.data"), "7 3 2024\n0");
    EXPECT_TRUE(dir.exists("Files/saves/Alice/thumbnail.png"));
    EXPECT_TRUE(temporariesIn(dir).empty());

    ASSERT_EQ(saveNames.size(), 3u);
    ASSERT_EQ(saveSummaries.size(), 3u);
    EXPECT_EQ(saveNames[2], "Alice");
    EXPECT_EQ(saveSummaries[2].day, 7);
    EXPECT_EQ(saveSummaries[2].month, 3);
    EXPECT_EQ(saveSummaries[2].year, 2024);
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile((dir.path() / "Files/saves/Alice/thumbnail.png").string()));
    EXPECT_EQ(picture.getSize(), sf::Vector2u(800, 600));
    EXPECT_TRUE(dir.exists("Files/saves/Alice/complete.data")) << "the marker of a complete write";
}

TEST_F(SaveGameTest, NewSaveCreatesAMissingSavesFolder)
{
    fs::remove_all(dir.path() / "Files" / "saves");
    SaveGame save("Alice", false);
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nAlice\n");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/text.data"), "save_name=Alice\n");
}

TEST_F(SaveGameTest, RefusedNewNamesNeverReachTheDisk)
{
    dir.writeFile("Files/saves/saves.txt", "1\nAlice\n");
    dir.writeFile("Files/saves/Alice/text.data", "mine=1\n");
    ASSERT_EQ(saveList(), std::vector<std::string>{"Alice"});
    for (const std::string name : {"../outside", "Alice", "", ".hidden", "a b"}) {
        SCOPED_TRACE(name);
        SaveGame save(name, false);
        EXPECT_EQ(save.listIndex, -1);
        save.write();
        EXPECT_EQ(saveNames, std::vector<std::string>{"Alice"});
    }
    EXPECT_FALSE(dir.exists("Files/outside"));
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nAlice\n");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/text.data"), "mine=1\n");
    EXPECT_NE(errors.text().find("not an acceptable name"), std::string::npos);
}

TEST_F(SaveGameTest, WriteStoresSortedVariablesThatLoadBack)
{
    SaveGame save("Alice", false);
    save.setText("b", "2");
    save.setText("a", "1");
    save.setText("k", "x=y");
    save.setText("empty", "");
    save.setNumber(-7, "neg");
    save.setNumber(3, "count");
    save.setNumber(std::numeric_limits<std::int32_t>::min(), "lowest");
    save.write();

    EXPECT_FALSE(save.unsavedChanges);
    EXPECT_EQ(dir.readFile("Files/saves/Alice/text.data"), "a=1\nb=2\nempty=\nk=x=y\nsave_name=Alice\n");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/number.data"), "count=3\nlowest=-2147483648\nneg=-7\n");
    EXPECT_TRUE(temporariesIn(dir).empty());

    SaveGame loaded("Alice", true);
    EXPECT_EQ(loaded.textVariables, save.textVariables);
    EXPECT_EQ(loaded.numberVariables, save.numberVariables);
    EXPECT_EQ(loaded.listIndex, 0);
}

TEST_F(SaveGameTest, WriteAddsWholeSecondsOfPlayAndKeepsTheCreationDate)
{
    sf::Clock outside;
    auto save = loadSave("", "");
    ASSERT_EQ(saveSummaries.at(0).playSeconds, 3600);
    {
        FixedDate later(1, 1, 2030);
        save->write();
    }
    const std::int32_t played = saveSummaries[0].playSeconds;
    EXPECT_GE(played, 3600);
    EXPECT_LE(played, 3600 + static_cast<std::int32_t>(outside.getElapsedTime().asSeconds()));
    EXPECT_EQ(dir.readFile("Files/saves/Loaded/meta.data"), "7 3 2024\n" + std::to_string(played));
}

TEST_F(SaveGameTest, ThumbnailShowsOnlyTheScenesMeantForIt)
{
    SaveGame save("Alice", false);
    Game game(Game::Headless{});
    game.start(std::make_unique<PaintScene>(sf::Color::Red, sf::FloatRect(0, 0, 100, 100), true));
    game.pendingScene = std::make_unique<PaintScene>(sf::Color::Blue, sf::FloatRect(0, 0, 800, 600), false);  // a menu on top
    game.frame({}, 0.f);
    ASSERT_EQ(game.stack().size(), 2u);

    save.write();
    sf::Image written;
    ASSERT_TRUE(written.loadFromFile((dir.path() / "Files/saves/Alice/thumbnail.png").string()));
    EXPECT_EQ(written.getSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(written.getPixel(10, 10), sf::Color::Red);
    EXPECT_EQ(written.getPixel(400, 300), sf::Color::Black);
    theGame = nullptr;
}

TEST_F(SaveGameTest, WriteOfASaveNoLongerListedWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(SaveGame&)> unlist;
    };
    const std::vector<Case> cases = {
        {"its save deleted", [](SaveGame& s) { deleteSave(s.saveName); }},
        {"index past the end", [](SaveGame& s) { s.listIndex = 99; }},
        {"negative index", [](SaveGame& s) { s.listIndex = -1; }},
        {"an earlier save deleted, the index now names another", [](SaveGame&) { deleteSave("First"); }},
    };
    sf::Context graphics;  // one graphics context for all cases, not one per case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        fresh.writeFile("Files/saves/saves.txt", "3\nFirst\nSecond\nThird\n");
        for (const char* name : {"First", "Second", "Third"}) {
            fresh.writeFile(std::string("Files/saves/") + name + "/text.data", std::string("save_name=") + name + "\n");
            fresh.writeFile(std::string("Files/saves/") + name + "/meta.data", "1 1 2024\n0");
        }
        saveList();
        SaveGame second("Second", true);
        ASSERT_EQ(second.listIndex, 1);
        c.unlist(second);
        const std::string listBefore = fresh.readFile("Files/saves/saves.txt");
        const std::vector<std::string> namesBefore = saveNames;
        second.setText("changed", "yes");

        second.write();
        EXPECT_TRUE(second.unsavedChanges);
        EXPECT_EQ(saveNames, namesBefore);
        EXPECT_EQ(saveSummaries.size(), namesBefore.size());
        EXPECT_EQ(fresh.readFile("Files/saves/saves.txt"), listBefore);
        EXPECT_EQ(fresh.readFile("Files/saves/Third/text.data"), "save_name=Third\n");
        EXPECT_EQ(fresh.readFile("Files/saves/Third/meta.data"), "1 1 2024\n0");
        EXPECT_EQ(fresh.readFile("Files/saves/Second/text.data").find("changed"), std::string::npos);
        EXPECT_NE(caught.text().find("no longer listed"), std::string::npos);
    }
}

TEST_F(SaveGameTest, DeletedSaveIsNotRecreatedByWrite)
{
    SaveGame save("Alice", false);
    deleteSave("Alice");
    save.write();
    EXPECT_FALSE(dir.exists("Files/saves/Alice"));
    EXPECT_TRUE(temporariesIn(dir).empty());
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "0\n");
}

namespace {
// A scene that, when the thumbnail draws it, notes what the save list on disk says.
class ListWatchingScene final : public Scene {
public:
    explicit ListWatchingScene(const TempGameDir& folder) : dir(folder) { inThumbnail = true; }
    void draw(sf::RenderTarget&, sf::RenderStates) const override { seen.push_back(dir.readFile("Files/saves/saves.txt")); }
    void update(float) override {}
    void onResize(unsigned, unsigned) override {}

    const TempGameDir& dir;
    mutable std::vector<std::string> seen;
};
}

// Found by the fault tests (a saving program killed at random moments): the list
// named a new save before its files existed, so a crash in between left a listed
// save that loaded as an empty game. The files come first now.
TEST_F(SaveGameTest, ANewSaveIsListedOnlyOnceItsFilesAreWritten)
{
    Game game(Game::Headless{});
    auto owned = std::make_unique<ListWatchingScene>(dir);
    ListWatchingScene* const watcher = owned.get();
    game.start(std::move(owned));
    SaveGame created("Newcomer", false);
    ASSERT_EQ(watcher->seen.size(), 1u) << "the thumbnail was drawn once";
    EXPECT_EQ(watcher->seen[0].find("Newcomer"), std::string::npos) << "listed while its files were written";
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nNewcomer\n");
    EXPECT_TRUE(dir.exists("Files/saves/Newcomer/text.data"));
}

// Found by the fault tests: a disk that takes only part of the thumbnail (here a
// file size limit) left a cut picture in the save, because the graphics library
// does not check its writes. Such a write is refused: the old save stays whole.
TEST_F(SaveGameTest, AThumbnailCutShortByTheDiskLeavesThePreviousSaveWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to set";
#else
    Game game(Game::Headless{});
    game.start(std::make_unique<PaintScene>(sf::Color(200, 60, 20), sf::FloatRect(0.f, 0.f, 800.f, 600.f), true));
    SaveGame save("Steady", false);
    save.setNumber(1, "marker");
    save.write();
    const std::string oldPicture = dir.readFile("Files/saves/Steady/thumbnail.png");
    save.setNumber(2, "marker");

    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit previous {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit small = previous;
    small.rlim_cur = 4096;   // the data files fit, the picture does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    save.write();
    ::setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_TRUE(save.unsavedChanges);
    EXPECT_EQ(dir.readFile("Files/saves/Steady/thumbnail.png"), oldPicture);
    EXPECT_EQ(SaveGame("Steady", true).getNumber("marker"), 1);
    EXPECT_NE(errors.text().find("thumbnail.png"), std::string::npos) << errors.text();
    save.write();
    EXPECT_EQ(SaveGame("Steady", true).getNumber("marker"), 2) << "saving works again";
#endif
}

// Found by a review: a typed line break reached text.data, so "a", line feed,
// "foo=b" as a name wrote a variable foo of the player's choosing. A variable
// that would not read back as written is refused: left out and reported.
TEST_F(SaveGameTest, WriteRefusesVariablesThatWouldBreakTheLineFormat)
{
    SaveGame save("Alice", false);
    save.setText("jackdaw_name", "a\nfoo=b");
    save.setText("room", "x\rcurrent_room=elsewhere");
    save.setText("a=b", "c");
    save.setText("line\nbreak", "d");
    save.setNumber(7, "n=1");
    save.setText("kept", "tab\tand = sign");
    save.setNumber(3, "count");
    save.write();

    EXPECT_FALSE(save.unsavedChanges);
    EXPECT_EQ(dir.readFile("Files/saves/Alice/text.data"), "kept=tab\tand = sign\nsave_name=Alice\n");
    EXPECT_EQ(dir.readFile("Files/saves/Alice/number.data"), "count=3\n");
    SaveGame loaded("Alice", true);
    EXPECT_EQ(loaded.textVariables.count("foo"), 0u);
    EXPECT_EQ(loaded.textVariables.count("current_room"), 0u);
    EXPECT_EQ(loaded.getText("kept"), "tab\tand = sign");
    for (const char* key : {"jackdaw_name", "room", "a=b", "line\\x0abreak", "n=1"})
        EXPECT_NE(errors.text().find(std::string("\"") + key + "\""), std::string::npos) << key;
}

// The line format without the disk (what the typed-input fuzzing checks most
// inputs with) is the one write() puts into the files and a load reads back.
TEST_F(SaveGameTest, TheLineFormatInMemoryIsTheOneOnTheDisk)
{
    const std::map<std::string, std::string> texts = {
        {"kept", "tab\tand = sign"}, {"jackdaw_name", "a\nfoo=b"}, {"a=b", "c"}, {"empty", ""}, {"wide", "\xc3\xa9t\xc3\xa9"}};
    const std::map<std::string, std::int32_t> numbers = {
        {"count", 3}, {"low", std::numeric_limits<std::int32_t>::min()}, {"n=1", 7}, {"line\nbreak", 1}};
    SaveGame save("Alice", false);
    save.textVariables = texts;
    save.numberVariables = numbers;
    save.write();

    const std::string textLines = SaveGame::variableFileText(texts, "Files/saves/Alice/text.data");
    const std::string numberLines = SaveGame::variableFileText(numbers, "Files/saves/Alice/number.data");
    EXPECT_EQ(textLines, dir.readFile("Files/saves/Alice/text.data"));
    EXPECT_EQ(numberLines, dir.readFile("Files/saves/Alice/number.data"));
    EXPECT_EQ(textLines, "empty=\nkept=tab\tand = sign\nwide=\xc3\xa9t\xc3\xa9\n");
    EXPECT_EQ(numberLines, "count=3\nlow=-2147483648\n");

    std::istringstream textStream(textLines);
    std::istringstream numberStream(numberLines);
    const SaveGame loaded("Alice", true);
    EXPECT_EQ(SaveGame::readTextVariables(textStream), loaded.textVariables);
    EXPECT_EQ(SaveGame::readNumberVariables(numberStream), loaded.numberVariables);
    EXPECT_EQ(loaded.numberVariables,
              (std::map<std::string, std::int32_t>{{"count", 3}, {"low", std::numeric_limits<std::int32_t>::min()}}));

    // Lines a hostile file could hold read as a load reads them: the first "="
    // splits, a repeated name keeps its first value, numbers clamp.
    std::istringstream hostile("a=b=c\n\nno equals\na=again\r\n=empty name\n");
    EXPECT_EQ(SaveGame::readTextVariables(hostile),
              (std::map<std::string, std::string>{{"a", "b=c"}, {"", "empty name"}}));
    std::istringstream large("n=99999999999999999999\nm= -12abc\nz=x\n");
    EXPECT_EQ(SaveGame::readNumberVariables(large),
              (std::map<std::string, std::int32_t>{{"n", 2147483647}, {"m", -12}, {"z", 0}}));
}

// Found by a review: a new save was listed although its first write failed, so
// the list named a save with an empty folder that took one of the five slots.
TEST_F(SaveGameTest, ANewSaveWhoseFirstWriteFailsIsNotListedAndItsNameStaysFree)
{
    dir.writeFile("Files/saves/saves.txt", "1\nFirst\n");
    dir.writeFile("Files/saves/First/text.data", "save_name=First\n");
    saveList();
    dir.writeFile("Files/saves/.Alice.new", "something in the way");
    SaveGame save("Alice", false);
    EXPECT_EQ(save.listIndex, -1);
    EXPECT_EQ(saveNames, std::vector<std::string>{"First"});
    EXPECT_EQ(saveSummaries.size(), 1u);
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nFirst\n");
    EXPECT_FALSE(dir.exists("Files/saves/Alice"));
    EXPECT_TRUE(isAcceptableSaveName("Alice"));
    EXPECT_NE(errors.text().find("not listed"), std::string::npos);

    // The list cannot be written: the folder is whole, yet the save is not listed.
    fs::remove(dir.path() / "Files/saves/.Alice.new");
    fs::create_directory(dir.path() / "Files/saves/.saves.tmp.txt");
    SaveGame second("Alice", false);
    EXPECT_EQ(second.listIndex, -1);
    EXPECT_EQ(saveNames, std::vector<std::string>{"First"});
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nFirst\n");
    EXPECT_TRUE(isAcceptableSaveName("Alice"));
}

namespace {
// What a save on disk holds after a start of the game: its "marker" number, or
// -1 when it is not listed, -2 when it is listed but does not load whole.
int markerAfterRestart(const TempGameDir& dir, const std::string& name)
{
    resetSaveList();
    const std::vector<std::string>& names = saveList();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return -1;
    SaveGame loaded(name, true);
    const std::string meta = dir.readFile("Files/saves/" + name + "/meta.data");
    if (loaded.getText("save_name") != name || loaded.getText("stamp") != std::to_string(loaded.getNumber("marker")) ||
        meta.empty())
        return -2;
    return loaded.getNumber("marker");
}
}

// Every step of a write failing in turn (the disk refusing it). Found by a
// review: the flushes of folders were not checked, and the swap went on without
// them. A failed step keeps the old save, is reported and leaves the changes unsaved.
TEST_F(SaveGameTest, EachFailedStepOfAWriteKeepsTheOldSaveAndTheChangesUnsaved)
{
    long flushesFailed = 0;
    for (long step = 1;; ++step) {
        SCOPED_TRACE(step);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        {
            SaveGame created("Alice", false);
            created.setNumber(1, "marker");
            created.setText("stamp", "1");
            created.write();
        }
        resetSaveList();
        saveList();
        SaveGame save("Alice", true);
        save.setNumber(2, "marker");
        save.setText("stamp", "2");
        SaveDisk::watch(step, SaveDisk::Fault::error);
        save.write();
        SaveDisk::stopWatching();
        const std::vector<std::string> steps = SaveDisk::stepsTaken();
        if (static_cast<long>(steps.size()) < step) {
            EXPECT_FALSE(save.unsavedChanges);
            EXPECT_EQ(markerAfterRestart(fresh, "Alice"), 2);
            break;
        }
        const std::string failed = steps[static_cast<std::size_t>(step - 1)];
        SCOPED_TRACE(failed);
        if (failed.find("flush") == 0)
            ++flushesFailed;
        // A picture that cannot be written leaves the old one in the new save; an
        // old copy that cannot be removed after the swap is a leftover for the next start.
        const bool pictureStep = failed.find("thumbnail") != std::string::npos;
        const bool afterTheSwap = failed == "remove Files/saves/.Alice.old";
        if (!pictureStep && !afterTheSwap) {
            EXPECT_TRUE(save.unsavedChanges);
            EXPECT_NE(caught.text().find("Files/saves"), std::string::npos);
        }
        const int marker = markerAfterRestart(fresh, "Alice");
        EXPECT_TRUE(marker == 1 || marker == 2) << marker;
        if (save.unsavedChanges && failed != "flush folder Files/saves")
            EXPECT_EQ(marker, 1) << "a write that failed before its swap changed the save";
        EXPECT_TRUE(temporariesIn(fresh).empty());
    }
    EXPECT_GE(flushesFailed, 3);
}

// Every step of creating a save failing in turn: it is listed only when it was
// written whole; otherwise its name stays free and nothing else changed.
TEST_F(SaveGameTest, EachFailedStepOfANewSaveLeavesItUnlistedOrWhole)
{
    for (long step = 1;; ++step) {
        SCOPED_TRACE(step);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        fresh.writeFile("Files/saves/saves.txt", "1\nFirst\n");
        fresh.writeFile("Files/saves/First/text.data", "save_name=First\nstamp=0\n");
        saveList();
        SaveDisk::watch(step, SaveDisk::Fault::error);
        bool listed = false;
        {
            SaveGame created("Alice", false);
            listed = created.listIndex >= 0;
            EXPECT_EQ(listed, std::find(saveNames.begin(), saveNames.end(), "Alice") != saveNames.end());
        }
        SaveDisk::stopWatching();
        const bool faultHit = static_cast<long>(SaveDisk::stepsTaken().size()) >= step;
        if (!listed) {
            EXPECT_TRUE(isAcceptableSaveName("Alice"));
            EXPECT_EQ(fresh.readFile("Files/saves/saves.txt"), "1\nFirst\n");
        }
        resetSaveList();
        const std::vector<std::string>& names = saveList();
        const bool listedAfterRestart = std::find(names.begin(), names.end(), "Alice") != names.end();
        if (listedAfterRestart)
            EXPECT_EQ(SaveGame("Alice", true).getText("save_name"), "Alice");
        EXPECT_TRUE(listed || !listedAfterRestart);
        EXPECT_EQ(fresh.readFile("Files/saves/First/text.data"), "save_name=First\nstamp=0\n");
        if (!faultHit) {
            EXPECT_TRUE(listed);
            break;
        }
    }
}

namespace {
// Every file of a save folder with its bytes.
std::map<std::string, std::string> filesOf(const TempGameDir& dir, const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path() / folder))
        files[entry.path().filename().string()] = dir.readFile(folder + "/" + entry.path().filename().string());
    return files;
}

// "Alice" listed and written whole with marker 1, and a red thumbnail of its
// own (a new write, with no game to draw, would make it black).
void prepareAlice(const TempGameDir& dir)
{
    {
        SaveGame created("Alice", false);
        created.setNumber(1, "marker");
        created.setText("stamp", "1");
        created.write();
    }
    sf::Image red;
    red.create(800, 600, sf::Color::Red);
    ASSERT_TRUE(red.saveToFile((dir.path() / "Files/saves/Alice/thumbnail.png").string()));
    resetSaveList();
    saveList();
}

// Writes Alice with marker 2 while the disk watch fails step failAt (0: none);
// returns the steps taken.
std::vector<std::string> writeAliceFailing(long failAt, bool& unsaved)
{
    SaveGame save("Alice", true);
    save.setNumber(2, "marker");
    save.setText("stamp", "2");
    SaveDisk::watch(failAt, SaveDisk::Fault::error);
    save.write();
    SaveDisk::stopWatching();
    unsaved = save.unsavedChanges;
    return SaveDisk::stepsTaken();
}
}

// Every byte of a save passes through SaveDisk, the thumbnail's and the new
// folder's included, so a disk refusing either can be tried. The thumbnail
// refused: the save goes on with its old picture. The folder refused: the old
// save stays as it was, byte for byte. Either way it stays listed and whole.
TEST_F(SaveGameTest, AFailedThumbnailOrNewFolderKeepsTheOldSaveListedAndWhole)
{
    struct Case {
        const char* failed;
        int marker;  // what the save holds afterwards
        bool unsaved;
    };
    const Case cases[] = {
        {"write Files/saves/.Alice.new/.thumbnail.tmp.png", 2, false},
        {"create folder Files/saves/.Alice.new", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failed);
        long failAt = 0;
        {
            TempGameDir rehearsal(false);
            prepareAlice(rehearsal);
            bool unsaved = false;
            const std::vector<std::string> steps = writeAliceFailing(0, unsaved);
            const auto found = std::find(steps.begin(), steps.end(), c.failed);
            ASSERT_NE(found, steps.end()) << "not a step of the write";
            failAt = static_cast<long>(found - steps.begin()) + 1;
        }
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        prepareAlice(fresh);
        const std::map<std::string, std::string> before = filesOf(fresh, "Files/saves/Alice");
        bool unsaved = false;
        const std::vector<std::string> steps = writeAliceFailing(failAt, unsaved);
        ASSERT_EQ(steps[static_cast<std::size_t>(failAt - 1)], c.failed);
        EXPECT_EQ(unsaved, c.unsaved);
        EXPECT_NE(caught.text().find("Files/saves/"), std::string::npos) << "the failure was not reported";
        EXPECT_EQ(markerAfterRestart(fresh, "Alice"), c.marker);
        EXPECT_EQ(fresh.readFile("Files/saves/Alice/thumbnail.png"), before.at("thumbnail.png"));
        if (c.unsaved)
            EXPECT_EQ(filesOf(fresh, "Files/saves/Alice"), before);
        EXPECT_TRUE(temporariesIn(fresh).empty());
        EXPECT_FALSE(fresh.exists("Files/saves/Alice/.thumbnail.tmp.png"));
    }
}

// Without a saves folder, its creation is a step too: refused, it is reported,
// and no save is listed that is not whole.
TEST_F(SaveGameTest, ASavesFolderThatCannotBeCreatedIsReportedAndListsNothingHalfMade)
{
    fs::remove_all(dir.path() / "Files" / "saves");
    resetSaveList();
    SaveDisk::watch(1, SaveDisk::Fault::error);
    {
        SaveGame created("Alice", false);
        EXPECT_EQ(created.listIndex >= 0, std::find(saveNames.begin(), saveNames.end(), "Alice") != saveNames.end());
    }
    SaveDisk::stopWatching();
    ASSERT_FALSE(SaveDisk::stepsTaken().empty());
    EXPECT_EQ(SaveDisk::stepsTaken()[0], "create folder Files/saves");
    EXPECT_NE(errors.text().find("Files/saves: cannot be created"), std::string::npos);
    resetSaveList();
    const std::vector<std::string>& names = saveList();
    if (std::find(names.begin(), names.end(), "Alice") != names.end()) {
        EXPECT_EQ(SaveGame("Alice", true).getText("save_name"), "Alice");
        EXPECT_TRUE(dir.exists("Files/saves/Alice/meta.data"));
    }
}

namespace {
// Asks for the outcome as the game thread does once a frame, never waiting;
// gives up after ten seconds.
SaveWriter::Outcome collectWhenDone(SaveGame& save)
{
    sf::Clock clock;
    SaveWriter::Outcome outcome = save.collectWrite();
    while (outcome == SaveWriter::Outcome::writing && clock.getElapsedTime().asSeconds() < 10.f) {
        sf::sleep(sf::milliseconds(1));
        outcome = save.collectWrite();
    }
    return outcome;
}
}

// A save from the pause menu writes while play goes on: what it writes is what
// the variables were when it started, the save on disk stays the previous one,
// whole, until the new folder takes its place, and the outcome is collected once.
TEST_F(SaveGameTest, AWriteUnderWayKeepsTheVariablesOfItsMomentAndTheOldSaveWhole)
{
    SaveGame save("Alice", false);
    save.setNumber(1, "marker");
    save.setText("stamp", "1");
    const long swap = stepOfAWrite(save, "rename Files/saves/Alice -> ");
    ASSERT_GT(swap, 0);
    EXPECT_EQ(save.collectWrite(), SaveWriter::Outcome::idle);

    save.setNumber(2, "marker");
    save.setText("stamp", "2");
    SaveDisk::watch(swap, SaveDisk::Fault::hold);
    save.startWrite();
    ASSERT_TRUE(SaveDisk::waitUntilHeld(10.0));
    EXPECT_TRUE(save.writing());
    EXPECT_EQ(save.collectWrite(), SaveWriter::Outcome::writing);
    EXPECT_FALSE(save.unsavedChanges);
    save.setNumber(3, "marker");   // play goes on
    save.setText("stamp", "3");
    EXPECT_TRUE(save.unsavedChanges);
    EXPECT_EQ(SaveGame("Alice", true).getNumber("marker"), 1) << "the save on disk is still the previous one";
    EXPECT_TRUE(dir.exists("Files/saves/.Alice.new/complete.data")) << "the new copy waits whole beside it";

    SaveDisk::release();
    EXPECT_EQ(collectWhenDone(save), SaveWriter::Outcome::written);
    SaveDisk::stopWatching();
    EXPECT_FALSE(save.writing());
    EXPECT_EQ(save.collectWrite(), SaveWriter::Outcome::idle) << "an outcome is collected once";
    EXPECT_EQ(markerAfterRestart(dir, "Alice"), 2) << "the variables of the moment of saving";
    EXPECT_TRUE(save.unsavedChanges) << "the changes made meanwhile wait for the next write";
    EXPECT_TRUE(temporariesIn(dir).empty());
}

// A step of a write under way that the disk refuses is reported on the error
// stream, and the game thread learns of it when it next asks: the write failed,
// the changes are unsaved again, the save on disk is the previous one.
TEST_F(SaveGameTest, AFailedStepOfAWriteUnderWayReachesTheGameThreadWhenItAsks)
{
    const char* const failing[] = {"create folder Files/saves/.Alice.new", "write Files/saves/.Alice.new/complete.data",
                                   "write Files/saves/.Alice.new/text.data", "flush folder Files/saves/.Alice.new",
                                   "rename Files/saves/Alice -> "};
    for (const char* prefix : failing) {
        SCOPED_TRACE(prefix);
        TempGameDir fresh(false);
        CapturedStream caught(std::cerr);
        SaveGame save("Alice", false);
        save.setNumber(1, "marker");
        save.setText("stamp", "1");
        const long step = stepOfAWrite(save, prefix);
        ASSERT_GT(step, 0);

        save.setNumber(2, "marker");
        save.setText("stamp", "2");
        SaveDisk::watch(step, SaveDisk::Fault::error);
        save.startWrite();
        EXPECT_FALSE(save.unsavedChanges) << "not known to have failed before the game thread asks";
        EXPECT_EQ(collectWhenDone(save), SaveWriter::Outcome::failed);
        SaveDisk::stopWatching();
        EXPECT_TRUE(save.unsavedChanges);
        EXPECT_NE(caught.text().find("Files/saves/"), std::string::npos) << caught.text();
        EXPECT_EQ(markerAfterRestart(fresh, "Alice"), 1);
        EXPECT_TRUE(temporariesIn(fresh).empty());
    }
}

// A save that stops being used (another one loaded, the program ending) finishes
// its write first: nothing is cut short by the game itself.
TEST_F(SaveGameTest, ASaveLetGoInTheMiddleOfItsWriteFinishesItFirst)
{
    auto save = std::make_unique<SaveGame>("Alice", false);
    save->setNumber(1, "marker");
    save->setText("stamp", "1");
    const long last = static_cast<long>(stepOfAWrite(*save, "remove Files/saves/.Alice.old"));
    ASSERT_GT(last, 0);
    save->setNumber(2, "marker");
    save->setText("stamp", "2");
    SaveDisk::watch(last, SaveDisk::Fault::hold);
    save->startWrite();
    ASSERT_TRUE(SaveDisk::waitUntilHeld(10.0));
    std::thread letGo([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SaveDisk::release();
    });
    save.reset();
    EXPECT_TRUE(temporariesIn(dir).empty()) << "the write ended before its save was let go";
    letGo.join();
    SaveDisk::stopWatching();
    EXPECT_EQ(markerAfterRestart(dir, "Alice"), 2);
}
