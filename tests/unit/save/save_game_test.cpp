#include "core/game.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "scene/scene.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <sys/resource.h>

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
    ASSERT_NE(saveSummaries[2].thumbnail, nullptr);
    EXPECT_EQ(saveSummaries[2].thumbnail->getSize(), sf::Vector2u(800, 600));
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
    game.start(new PaintScene(sf::Color::Red, {0, 0, 100, 100}, true));
    game.pendingScene = new PaintScene(sf::Color::Blue, {0, 0, 800, 600}, false);  // a menu on top
    game.frame({}, 0.f);
    ASSERT_EQ(game.stack().size(), 2u);

    save.write();
    sf::Image written;
    ASSERT_TRUE(written.loadFromFile((dir.path() / "Files/saves/Alice/thumbnail.png").string()));
    EXPECT_EQ(written.getSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(written.getPixel(10, 10), sf::Color::Red);
    EXPECT_EQ(written.getPixel(400, 300), sf::Color::Black);
    ASSERT_NE(saveSummaries[0].thumbnail, nullptr);
    const sf::Image kept = saveSummaries[0].thumbnail->copyToImage();
    EXPECT_EQ(kept.getPixel(10, 10), sf::Color::Red);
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
    auto* watcher = new ListWatchingScene(dir);
    game.start(watcher);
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
    Game game(Game::Headless{});
    game.start(new PaintScene(sf::Color(200, 60, 20), {0.f, 0.f, 800.f, 600.f}, true));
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
}
