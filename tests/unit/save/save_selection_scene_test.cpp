/*
 * Drives the save selection screen over saves written to a temporary game folder, either by
 * calling onKeyPressed directly or inside a headless RunningGame whose frames update the scene
 * stack and overlays. The scene reads the save list and the first save's date, play time and
 * thumbnail as soon as it is built. Enter on a save opens the action buttons and sets chosenSave
 * to the save's index plus one, with 0 meaning none. Play is the first action and Delete the
 * second, and Escape goes back to the list. The fixture's CurrentSaveGuard clears whatever save a
 * test leaves installed.
 */
#include "save/save_selection_scene.hpp"

#include "dialogue/welcome_scs.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_list.hpp"
#include "save/save_popup_scene.hpp"
#include "unit/save/save_screen_test_support.hpp"
#include "world/room.hpp"
#include "world/walking_scene.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
using Key = sf::Keyboard::Key;

// Saves "save0", "save1", ... each in a room of its own ("room0", ...), made
// on day i + 1 with 3605 + i seconds of play.
void writeNumberedSaves(const TempGameDir& dir, int count)
{
    // Save i gets day 1 + i and 3605 + i seconds, so the date and play time labels differ from
    // save to save: save 0 reads 01 Martie 2024 and 1:00:05, and save 1 reads 02 Martie and
    // 1:00:06.
    std::vector<SaveOnDisk> saves;
    for (int i = 0; i < count; ++i)
        saves.push_back({"save" + std::to_string(i), "room" + std::to_string(i), 1 + i, 3, 2024, 3605 + i});
    writeSaves(dir, saves);
}

class SaveSelectionSceneTest : public ::testing::Test {
protected:
    SaveSelectionSceneTest() { loadSharedResources(); }
    // Hides the free function of the same name so tests write into the fixture's folder; the free
    // one stays reachable as ::writeNumberedSaves for a folder of a test's own.
    void writeNumberedSaves(int count) { ::writeNumberedSaves(dir, count); }

    static std::string caption(const Button& button) { return button.label.getString().toAnsiString(); }

    TempGameDir dir;
    // saveGuard is declared after dir, so it is destroyed first and the current save is cleared
    // while the temporary folder still exists.
    CurrentSaveGuard saveGuard;
    FakeKeyboard keys;  // the walking scene polls the keyboard
};

TEST_F(SaveSelectionSceneTest, FewerThanFiveSavesAreFilledUpWithGreyButtonsTheSelectionSkips)
{
    writeNumberedSaves(2);
    SaveSelectionScene scene;
    const SaveSelectionBS& buttons = scene.saveButtons();
    ASSERT_EQ(buttons.buttons.size(), 5u);
    // Buttons start at 60 and step by 100, each 80 high, which leaves 20 between them.
    const float tops[] = {60.f, 160.f, 260.f, 360.f, 460.f};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Button& button = buttons.buttons[i];
        EXPECT_FLOAT_EQ(button.position.y, tops[i]);
        EXPECT_FLOAT_EQ(button.size.y, 80.f);
        // With two saves, slots 2 to 4 are fillers: captioned "---", disabled, grey, and with the
        // label raised by 10 instead of lowered by 5.
        const bool filler = i >= 2;
        EXPECT_EQ(caption(button), filler ? "---" : "save" + std::to_string(i));
        EXPECT_EQ(button.enabled, !filler);
        EXPECT_EQ(button.label.getFillColor() == sf::Color(120, 120, 120, 255), filler);
        EXPECT_FLOAT_EQ(button.labelOffsetY, filler ? -10.f : 5.f);
    }
    EXPECT_EQ(buttons.selected, 0);
    // 3605 seconds is 1 hour, 0 minutes and 5 seconds, hence 1:00:05.
    EXPECT_EQ(scene.dateLabel().getString().toAnsiString(), "Data : 01 Martie 2024");
    EXPECT_EQ(scene.playTimeLabel().getString().toAnsiString(), "Timp de joc : 1:00:05");
    ASSERT_NE(scene.thumbnailSprite().getTexture(), nullptr);
    EXPECT_EQ(scene.thumbnailSprite().getTexture()->getSize(), sf::Vector2u(8, 6));
    EXPECT_EQ(scene.thumbnailSprite().getTexture()->copyToImage().getPixel(0, 0), sf::Color(20, 40, 60));

    // The first Down goes to save 1; the second cannot reach a disabled filler, so the selection
    // stays on save 1, and S leaves it there too.
    scene.onKeyPressed(Key::Down);
    scene.onKeyPressed(Key::Down);
    scene.onKeyPressed(Key::S);
    EXPECT_EQ(buttons.selected, 1);
    EXPECT_EQ(scene.dateLabel().getString().toAnsiString(), "Data : 02 Martie 2024");
    EXPECT_EQ(scene.playTimeLabel().getString().toAnsiString(), "Timp de joc : 1:00:06");
    ASSERT_NE(scene.thumbnailSprite().getTexture(), nullptr);
    EXPECT_EQ(scene.thumbnailSprite().getTexture()->getSize(), sf::Vector2u(8, 6));
    // The full 8 x 6 rectangle shows that switching saves gives the sprite the new picture's whole
    // area.
    EXPECT_EQ(scene.thumbnailSprite().getTextureRect(), sf::IntRect(0, 0, 8, 6));
}

TEST_F(SaveSelectionSceneTest, OnlyTheFirstFiveOfSevenSavesCanBeChosen)
{
    writeNumberedSaves(7);
    SaveSelectionScene scene;
    const SaveSelectionBS& buttons = scene.saveButtons();
    ASSERT_EQ(buttons.buttons.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(caption(buttons.buttons[i]), "save" + std::to_string(i));
        EXPECT_TRUE(buttons.buttons[i].enabled);
    }
    // Eight Downs from button 0 stop at the last button, 4; a selection that wrapped around five
    // buttons would end on 3.
    for (int i = 0; i < 8; ++i)
        scene.onKeyPressed(Key::Down);
    EXPECT_EQ(buttons.selected, 4);
}

TEST_F(SaveSelectionSceneTest, EscapeStepsBackFromTheActionsThenToTheMainMenu)
{
    writeNumberedSaves(2);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    auto* screen = run.top<SaveSelectionScene>();
    // Down then Enter chooses save 1, so chosenSave is 1 + 1 = 2.
    run.press({Key::Down, Key::Enter});
    EXPECT_EQ(screen->chosenSave, 2);
    // The first Escape only closes the actions: the same scene stays on top, with no save chosen.
    run.press({Key::Escape});
    ASSERT_EQ(run.top<SaveSelectionScene>(), screen);
    EXPECT_EQ(screen->chosenSave, 0);
    EXPECT_EQ(screen->saveButtons().selected, 1) << "the list keeps its selection";
    // The second Escape replaces the screen by the main menu rather than pushing it, so the stack
    // is still one scene deep.
    run.press({Key::Escape});
    EXPECT_NE(run.top<MenuScene>(), nullptr);
    EXPECT_EQ(run.game.stack().size(), 1u);
}

TEST_F(SaveSelectionSceneTest, DeletingTheOnlySaveAnnouncesItAndReturnsToTheMainMenu)
{
    writeNumberedSaves(1);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    // Enter chooses save 0, Down moves to Delete, and Enter deletes.
    run.press({Key::Enter, Key::Down, Key::Enter});

    // With no save left, the screen gives way to the main menu, and the "was deleted." pop-up lies
    // over it as an overlay.
    EXPECT_NE(run.top<MenuScene>(), nullptr);
    EXPECT_EQ(run.game.stack().size(), 1u);
    ASSERT_EQ(run.game.overlayList().size(), 1u);
    auto* popup = dynamic_cast<SavePopupScene*>(run.game.overlayList().front().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->nameLabel().getString().toAnsiString(), "save0");
    EXPECT_EQ(popup->messageLabel().getString().toAnsiString(), "was deleted.");
    EXPECT_FALSE(dir.exists("Files/saves/save0"));
    EXPECT_TRUE(saveList().empty());
    // The list file is rewritten with a count of 0 and no names.
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "0\n");
}

TEST_F(SaveSelectionSceneTest, DeletingOneOfThreeSavesOpensAFreshScreenWithTheOtherTwo)
{
    writeNumberedSaves(3);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    auto* first = run.top<SaveSelectionScene>();
    run.press({Key::Down, Key::Enter, Key::Down, Key::Enter});

    // Deleting replaces the screen by a new scene, so its buttons are rebuilt from the shorter
    // list: save 2 moves up to slot 1, and slot 2 becomes a filler.
    auto* fresh = run.top<SaveSelectionScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(run.game.stack().size(), 1u);
    EXPECT_EQ(run.game.overlayList().size(), 1u);
    const SaveSelectionBS& buttons = fresh->saveButtons();
    EXPECT_EQ(caption(buttons.buttons[0]), "save0");
    EXPECT_EQ(caption(buttons.buttons[1]), "save2");
    EXPECT_FALSE(buttons.buttons[2].enabled);
    EXPECT_EQ(fresh->chosenSave, 0);
    // The new screen starts with no save chosen and shows the first save's date again.
    EXPECT_EQ(fresh->dateLabel().getString().toAnsiString(), "Data : 01 Martie 2024");
    EXPECT_FALSE(dir.exists("Files/saves/save1"));
    EXPECT_TRUE(dir.exists("Files/saves/save0/text.data"));
    EXPECT_TRUE(dir.exists("Files/saves/save2/text.data"));
}

TEST_F(SaveSelectionSceneTest, PlayLoadsTheSaveAndOpensItsRoomAtTheSavedPlace)
{
    writeNumberedSaves(2);
    CapturedStream quiet(std::cerr);  // the rooms of these saves are not on disk
    // An earlier save carrying a marker text, to show that Play replaces currentSave instead of
    // loading into it.
    setCurrentSave(std::make_unique<SaveGame>("previous", true));
    currentSave->setText("marker", "old");
    RunningGame run(std::make_unique<SaveSelectionScene>());
    // Down and Enter choose save 1; the second Enter takes the first action, Play.
    run.press({Key::Down, Key::Enter, Key::Enter});

    auto* walking = run.top<WalkingScene>();
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(run.game.stack().size(), 1u);
    EXPECT_TRUE(run.game.overlayList().empty()) << "playing shows no pop-up";
    // The room comes from save 1's current_room; the player's x comes from its number.data, and
    // coords_from_save is set to 1.
    EXPECT_EQ(walking->currentRoom().id, "room1");
    ASSERT_NE(currentSave, nullptr);
    EXPECT_EQ(currentSave->saveName, "save1");
    EXPECT_EQ(currentSave->listIndex, 1);
    EXPECT_EQ(currentSave->getText("marker"), "") << "the previous save was replaced";
    EXPECT_EQ(currentSave->getNumber("coords_from_save"), 1);
    EXPECT_EQ(currentSave->getNumber("current_player_x"), 3);
}

TEST_F(SaveSelectionSceneTest, PlayOnASaveWithoutARoomStartsInTheClassroom)
{
    // The save's text.data holds an empty current_room, which sends play to the classroom with the
    // reason on cerr.
    writeSaves(dir, {{"fresh", ""}});
    CapturedStream errors(std::cerr);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    run.press({Key::Enter, Key::Enter});
    auto* walking = run.top<WalkingScene>();
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(walking->currentRoom().id, "quorvin_classroom");
    // The fallback room is also written into the loaded save, so it is stored as the save's room.
    EXPECT_EQ(currentSave->getText("current_room"), "quorvin_classroom");
    EXPECT_NE(errors.text().find("no current room"), std::string::npos);
}

TEST_F(SaveSelectionSceneTest, PlayOnASaveThatCannotBeReadStaysOnTheScreen)
{
    struct Case {
        const char* what;
        const char* removed;
    } const cases[] = {{"folder gone", "Files/saves/save0"}, {"text.data gone", "Files/saves/save0/text.data"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so a file removed in one case cannot affect the other.
        TempGameDir caseDir;
        ::writeNumberedSaves(caseDir, 1);
        // The scene is built while the folder is still complete, so it lists save 0, and only Play
        // meets the missing files.
        auto owned = std::make_unique<SaveSelectionScene>();
        SaveSelectionScene* const screen = owned.get();
        std::filesystem::remove_all(caseDir.path() / c.removed);
        CapturedStream errors(std::cerr);
        // A known save is installed so the test can check that a failed Play leaves currentSave
        // pointing at it.
        auto played = std::make_unique<SaveGame>("before", true);
        SaveGame* const before = played.get();
        setCurrentSave(std::move(played));
        RunningGame run(std::move(owned));
        run.press({Key::Enter, Key::Enter});
        EXPECT_EQ(run.top<SaveSelectionScene>(), screen);
        EXPECT_EQ(screen->chosenSave, 0);
        EXPECT_EQ(currentSave, before);
        EXPECT_NE(errors.text().find("cannot be played"), std::string::npos);
        // Cleared before the next case installs its own save; CurrentSaveGuard only acts at the
        // end of the test.
        clearCurrentSave();
    }
}

// Makes a folder's entries impossible to rename or remove, even for root, while it
// lives (the file system's immutable flag); false when the system does not allow it.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::filesystem::path& folder) : path(folder.string())
    {
        // A zero exit status means both the file system and the privileges allowed the flag;
        // chattr's error output is thrown away.
        locked = std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0;
    }
    ~ImmutableFolder()
    {
        // Clears only a flag it set, so the temporary folder can still be removed afterwards.
        if (locked)
            std::system(("chattr -i '" + path + "' 2>/dev/null").c_str());
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    std::string path;
    bool locked = false;
};

TEST_F(SaveSelectionSceneTest, ASaveThatCannotBeRemovedStaysListedAndTheScreenStays)
{
    writeNumberedSaves(2);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    auto* screen = run.top<SaveSelectionScene>();
    CapturedStream errors(std::cerr);
    {
        // Locking Files/saves makes removing save0's folder fail, and also making or replacing any
        // entry in it, saves.txt included.
        ImmutableFolder locked(dir.path() / "Files" / "saves");
        if (!locked.locked)
            GTEST_SKIP() << "this file system cannot make a folder immutable";
        // The delete runs inside the block, so the lock is lifted when the block ends, before the
        // checks and before the fixture removes the folder.
        run.press({Key::Enter, Key::Down, Key::Enter});
    }
    // A failed delete keeps the same screen and closes the actions. A "was not deleted." pop-up
    // appears, save0 is named on cerr, and both the list and saves.txt are unchanged.
    EXPECT_EQ(run.top<SaveSelectionScene>(), screen);
    EXPECT_EQ(screen->chosenSave, 0);
    ASSERT_EQ(run.game.overlayList().size(), 1u) << "the player is told";
    auto* popup = dynamic_cast<SavePopupScene*>(run.game.overlayList().front().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->messageLabel().getString().toAnsiString(), "was not deleted.");
    EXPECT_EQ(saveList(), (std::vector<std::string>{"save0", "save1"}));
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "2\nsave0\nsave1\n");
    EXPECT_TRUE(dir.exists("Files/saves/save0/text.data"));
    EXPECT_NE(errors.text().find("save0"), std::string::npos);
}

// Found by a review: once the first save's picture failed to load, the sprite
// kept its empty rectangle and every other save's thumbnail was invisible.
TEST_F(SaveSelectionSceneTest, OneFailedThumbnailHidesOnlyItsOwnSave)
{
    writeNumberedSaves(3);
    CapturedStream errors(std::cerr);
    // The picture loader reports its failure on sf::err, so that stream is captured as well as
    // cerr.
    CapturedStream graphicsErrors(sf::err());
    // Save 0's thumbnail becomes bytes that are not a picture.
    dir.writeFile("Files/saves/save0/thumbnail.png", "not a picture");
    SaveSelectionScene scene;
    // Save 0 is shown first, so its failed picture leaves the sprite 0 wide.
    EXPECT_EQ(scene.thumbnailSprite().getGlobalBounds().width, 0.f);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        scene.onKeyPressed(Key::Down);
        EXPECT_EQ(scene.thumbnailSprite().getTextureRect(), sf::IntRect(0, 0, 8, 6));
        // Each good thumbnail shows its full 8 x 6 rectangle, drawn at a scale of 0.4, so it is
        // 3.2 wide.
        EXPECT_NEAR(scene.thumbnailSprite().getGlobalBounds().width, 8 * 0.4f, 0.01f);
    }
    // Two Ups return to save 0, which empties the sprite again instead of keeping the last good
    // picture.
    scene.onKeyPressed(Key::Up);
    scene.onKeyPressed(Key::Up);
    EXPECT_EQ(scene.thumbnailSprite().getGlobalBounds().width, 0.f) << "the failed one shows no picture";
}

// Found by a review: every listed save's thumbnail stayed in memory (300 saves
// took 655 MB), and a 4000 x 4000 thumbnail was loaded as it was. The screen
// reads a thumbnail only when it shows it, and none larger than the game writes.
TEST_F(SaveSelectionSceneTest, OnlyTheThumbnailsShownAreInMemoryAndNoneTooLarge)
{
    writeNumberedSaves(7);
    CapturedStream errors(std::cerr);
    sf::Image tooLarge;
    // Save 2 gets a picture one pixel wider than 800 x 600, and save 3 gets one exactly 800 x 600.
    tooLarge.create(801, 600, sf::Color::Red);
    ASSERT_TRUE(tooLarge.saveToFile((dir.path() / "Files/saves/save2/thumbnail.png").string()));
    sf::Image largest;
    largest.create(800, 600, sf::Color::Blue);
    ASSERT_TRUE(largest.saveToFile((dir.path() / "Files/saves/save3/thumbnail.png").string()));

    SaveSelectionScene scene;
    // Only save 0, the first shown, has had its thumbnail read so far.
    EXPECT_EQ(scene.thumbnailsInMemory(), 1) << "only the first save is shown";
    scene.onKeyPressed(Key::Down);
    scene.onKeyPressed(Key::Down);
    EXPECT_EQ(scene.thumbnailSprite().getGlobalBounds().width, 0.f) << "801 x 600 is refused";
    EXPECT_NE(errors.text().find("Files/saves/save2/thumbnail.png"), std::string::npos);
    // Saves 0 and 1 are held; the refused save 2 adds nothing to the count.
    EXPECT_EQ(scene.thumbnailsInMemory(), 2);
    scene.onKeyPressed(Key::Down);
    // 800 x 600 is accepted at its full size.
    EXPECT_EQ(scene.thumbnailSprite().getTextureRect(), sf::IntRect(0, 0, 800, 600));
    // Five Downs stop at save 4, the last button, and five Ups go back. Saves 5 and 6 have no
    // button and are never read, so 5 shown minus 1 refused gives 4 thumbnails.
    for (int i = 0; i < 10; ++i)
        scene.onKeyPressed(i < 5 ? Key::Down : Key::Up);
    EXPECT_EQ(scene.thumbnailsInMemory(), 4) << "five shown, one refused; the sixth and seventh never";
}

// Found by a review: Delete announced "was deleted." although the list could
// not be rewritten; the save left the screen and came back at the next start.
TEST_F(SaveSelectionSceneTest, ADeleteThatCannotRewriteTheListSaysSoAndKeepsTheSave)
{
    writeNumberedSaves(2);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    auto* screen = run.top<SaveSelectionScene>();
    CapturedStream errors(std::cerr);
    std::filesystem::create_directory(dir.path() / "Files/saves/.saves.tmp.txt");  // the list's temporary cannot be made
    run.press({Key::Enter, Key::Down, Key::Enter});

    EXPECT_EQ(run.top<SaveSelectionScene>(), screen);
    // As with a folder that cannot be removed, a list that cannot be rewritten leaves the screen
    // in place with no save chosen, and the save keeps its folder and its place in saves.txt.
    EXPECT_EQ(screen->chosenSave, 0);
    ASSERT_EQ(run.game.overlayList().size(), 1u);
    auto* popup = dynamic_cast<SavePopupScene*>(run.game.overlayList().front().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->nameLabel().getString().toAnsiString(), "save0");
    EXPECT_EQ(popup->messageLabel().getString().toAnsiString(), "was not deleted.");
    EXPECT_EQ(saveList(), (std::vector<std::string>{"save0", "save1"}));
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "2\nsave0\nsave1\n");
    EXPECT_TRUE(dir.exists("Files/saves/save0/text.data"));
    // With the obstacle gone, the list is reset and read again from disk, as at the next start,
    // and it still names both saves.
    std::filesystem::remove(dir.path() / "Files/saves/.saves.tmp.txt");
    resetSaveList();
    EXPECT_EQ(saveList(), (std::vector<std::string>{"save0", "save1"}));
}

TEST_F(SaveSelectionSceneTest, TheActionSelectionIsKeptFromOneSaveToTheNext)
{
    writeNumberedSaves(2);
    SaveSelectionScene scene;
    // Enter on save 0, Down to Delete, Escape to the list, Down to save 1, Enter: the actions open
    // again on Delete, the one last selected, instead of on Play.
    for (Key key : {Key::Enter, Key::Down, Key::Escape, Key::Down, Key::Enter})
        scene.onKeyPressed(key);
    EXPECT_EQ(scene.chosenSave, 2);
    EXPECT_EQ(scene.actionButtons().selected, 1);
    EXPECT_EQ(scene.actionButtons().buttons[1].highlighted, 1);
}

TEST_F(SaveSelectionSceneTest, KeysAfterADeleteInTheSameFrameDoNothing)
{
    writeNumberedSaves(3);
    RunningGame run(std::make_unique<SaveSelectionScene>());
    run.press({Key::Enter, Key::Down});
    // One frame carries Enter, its release and a second Enter. The first deletes save 0 and
    // replaces the screen, so the second must not act; save1 and save2 remain.
    run.game.frame({keyEvent(Key::Enter), keyEvent(Key::Enter, sf::Event::KeyReleased), keyEvent(Key::Enter)}, 0.01f);
    EXPECT_EQ(saveList(), (std::vector<std::string>{"save1", "save2"}));
}

TEST_F(SaveSelectionSceneTest, TheMainMenuLeadsToTheSaveScreenAndToTheOpeningCutScene)
{
    writeNumberedSaves(1);
    CapturedStream quiet(std::cerr);
    {
        RunningGame run(std::make_unique<MenuScene>());
        // Enter on the first menu entry replaces the menu by the save screen, leaving the stack
        // one scene deep.
        run.press({Key::Enter});
        EXPECT_NE(run.top<SaveSelectionScene>(), nullptr);
        EXPECT_EQ(run.game.stack().size(), 1u);
    }
    {
        RunningGame run(std::make_unique<MenuScene>());
        // Down and Enter pick the second entry, which replaces the menu by the opening cut scene.
        run.press({Key::Down, Key::Enter});
        EXPECT_NE(run.top<WelcomeSCS>(), nullptr);
        EXPECT_EQ(run.game.stack().size(), 1u);
    }
}

TEST(SavePopupScene, MessageByKindAndLayout)
{
    loadSharedResources();
    const std::pair<int, const char*> cases[] = {
        {0, "was saved."}, {1, "was deleted."}, {2, "was loaded."}, {3, "was not deleted."}, {4, ""}, {-1, ""}};
    for (const auto& [kind, message] : cases) {
        SCOPED_TRACE(kind);
        SavePopupScene popup("Alice", kind);
        EXPECT_EQ(popup.messageLabel().getString().toAnsiString(), message);
        EXPECT_EQ(popup.nameLabel().getString().toAnsiString(), "Alice");
        // Whatever the kind, the name keeps the same dark red colour and the same place, with the
        // message 50 below it.
        EXPECT_EQ(popup.nameLabel().getFillColor(), sf::Color(128, 0, 0, 255));
        EXPECT_EQ(popup.nameLabel().getPosition(), sf::Vector2f(20.f, 35.f));
        EXPECT_EQ(popup.messageLabel().getPosition(), sf::Vector2f(20.f, 85.f));
        EXPECT_TRUE(popup.isOverlay);
        EXPECT_FALSE(popup.inThumbnail);
    }
}

}  // namespace
