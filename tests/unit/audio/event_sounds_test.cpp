// Which sound the player hears for each thing that happens, heard through the
// sound board's listeners while the real scenes run headless: the menus, the
// walk, the passages, the dialogues, the finale and the mute key.
#include "audio/dialogue_voice.hpp"
#include "audio/sound_board.hpp"
#include "core/game.hpp"
#include "dialogue/speech_box_scene.hpp"
#include "dialogue/speech_manager.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"
#include "support/test_environment.hpp"
#include "unit/inventory/inventory_test_support.hpp"
#include "unit/script/action_test_support.hpp"
#include "unit/world/world_test_support.hpp"
#include "world/room.hpp"
#include "world/walking_scene.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Key = sf::Keyboard::Key;
using Heard = std::vector<std::string>;

// A game folder of its own (rooms are written into it) that borrows the built
// pictures, items and font, with an empty save to play; every effect and music
// track the board is asked for is written down, each effect with the time of
// the test's own clock, which also spaces the dialogue's blips.
class EventSoundsTest : public ::testing::Test {
protected:
    EventSoundsTest()
    {
        borrowBuiltPictures(dir);
        writeRoom("yard", uniformRoomText(6, 8), nullptr);
        CapturedStream quiet(std::cerr);  // the empty save reports its missing files
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
        SoundBoard::setListener([this](SoundEffect effect) {
            effects.push_back(soundFileName(effect));
            times.push_back(seconds);
        });
        SoundBoard::setMusicListener([this](const std::string& track) { tracks.push_back(track); });
        SoundBoard::setSpeechClock([this] { return seconds; });
    }
    ~EventSoundsTest() override
    {
        SoundBoard::setListener({});
        SoundBoard::setMusicListener({});
        SoundBoard::setSpeechClock({});
        currentSave = nullptr;
        theGame = nullptr;
    }

    // A room with its picture and, unless `sound` is null, its sound.txt.
    void writeRoom(const std::string& id, const std::string& format, const char* sound)
    {
        const std::string folder = "Files/rooms/" + id + "/";
        dir.writeFile(folder + "format.txt", format);
        std::istringstream in(format);
        int height = 0;
        int width = 0;
        in >> height >> width;
        sf::Image picture;
        picture.create(static_cast<unsigned>(width) * 16, static_cast<unsigned>(height) * 16, sf::Color::Green);
        picture.saveToFile((dir.path() / (folder + "image.png")).string());
        std::filesystem::remove(dir.path() / (folder + "sound.txt"));
        if (sound)
            dir.writeFile(folder + "sound.txt", sound);
    }

    // The player stands at (x, y) of the next room built from the save.
    void standAt(int x, int y)
    {
        save->setNumber(x, "current_player_x");
        save->setNumber(y, "current_player_y");
        save->setNumber(1, "coords_from_save");
    }

    // One frame of `dt` seconds with its events; the test's clock moves first.
    void frame(Game& game, const std::vector<sf::Event>& events, float dt)
    {
        seconds += dt;
        game.frame(events, dt);
    }
    // Each key tapped (pressed and let go) in a frame of its own.
    void tap(Game& game, Key key) { frame(game, {keyEvent(key), keyEvent(key, sf::Event::KeyReleased)}, 0.01f); }

    void forget()
    {
        effects.clear();
        times.clear();
        tracks.clear();
    }

    TempGameDir dir{false};
    FakeKeyboard keys;
    std::unique_ptr<SaveGame> save;
    float seconds = 0.f;
    Heard effects;
    std::vector<float> times;
    Heard tracks;
};

// Every key of the main menu is heard once: a move, a refusal where the list
// ends or a grey entry leaves nowhere to go, a confirmation for a choice.
TEST_F(EventSoundsTest, EachMenuKeyIsHeardOnceAlsoAtTheEndOfTheList)
{
    struct Step {
        Key key;
        const char* heard;
    };
    struct Case {
        const char* what;
        int saves;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one save: Continue, New Game, Quit",
         1,
         {{Key::Up, "menu_refuse"},
          {Key::Down, "menu_move"},
          {Key::Down, "menu_move"},
          {Key::Down, "menu_refuse"},
          {Key::S, "menu_refuse"},
          {Key::Up, "menu_move"},
          {Key::W, "menu_move"},
          {Key::W, "menu_refuse"},
          {Key::X, nullptr}}},
        {"five saves: New Game is grey and skipped",
         5,
         {{Key::Down, "menu_move"}, {Key::Down, "menu_refuse"}, {Key::Up, "menu_move"}, {Key::Up, "menu_refuse"}}},
        {"no save: only New Game and Quit", 0, {{Key::Up, "menu_refuse"}, {Key::Down, "menu_move"}}},
        {"Quit chosen", 1, {{Key::Down, "menu_move"}, {Key::Down, "menu_move"}, {Key::Enter, "menu_confirm"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string list = std::to_string(c.saves) + "\n";
        for (int i = 0; i < c.saves; ++i)
            list += "save" + std::to_string(i) + "\n";
        TempGameDir caseDir;   // the save list is read once a game folder
        caseDir.writeFile("Files/saves/saves.txt", list);
        forget();
        Game game(Game::Headless{});
        game.start(std::make_unique<MenuScene>());
        EXPECT_EQ(tracks, Heard{"title"}) << "the title theme plays in the main menu";
        for (const Step& step : c.steps) {
            forget();
            tap(game, step.key);
            EXPECT_EQ(effects, step.heard ? Heard{step.heard} : Heard{}) << "key " << step.key;
        }
        EXPECT_TRUE(tracks.empty()) << "the menu's keys leave the music alone";
        theGame = nullptr;
    }
}

// The screens opened from a walk make their own sounds; the inventory's list
// is heard like any menu, refusing at its ends.
TEST_F(EventSoundsTest, ThePauseMenuAndTheInventoryOpenAndCloseWithTheirOwnSounds)
{
    Game game(Game::Headless{});
    game.start(std::make_unique<WalkingScene>("yard"));
    const struct {
        Key key;
        Heard heard;
        std::size_t scenes;   // on the stack after the key
    } steps[] = {
        {Key::Escape, {"pause_open"}, 2},
        {Key::Escape, {"pause_close"}, 1},
        {Key::C, {"inventory_open"}, 2},
        {Key::Up, {"menu_refuse"}, 2},
        {Key::Down, {"menu_move"}, 2},
        {Key::Up, {"menu_move"}, 2},
        {Key::Escape, {"inventory_close"}, 1},
    };
    for (const auto& step : steps) {
        forget();
        tap(game, step.key);
        EXPECT_EQ(effects, step.heard) << "key " << step.key;
        EXPECT_EQ(game.stack().size(), step.scenes) << "key " << step.key;
    }
}

// Two footfalls a walk cycle of four 0.2 s columns: the first as the walk
// enters its second column, then every 0.4 s, on the surface the room names.
TEST_F(EventSoundsTest, FootstepsFallAtTheRhythmOfTheWalkOnTheRoomsSurface)
{
    struct Case {
        const char* sound;   // the room's sound.txt; null: none
        const char* step;
    };
    const Case cases[] = {
        {"footsteps stone\n", "step_stone"}, {"music school\nfootsteps gravel\n", "step_gravel"},
        {"footsteps grass\n", "step_grass"}, {"footsteps wood\n", "step_wood"},
        {"music school\n", "step_wood"},     {nullptr, "step_wood"},
    };
    const float dt = 1.f / 60.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound ? c.sound : "no sound.txt");
        writeRoom("long", uniformRoomText(24, 8), c.sound);
        standAt(450, 150);
        keys.releaseAll();
        Game game(Game::Headless{});
        game.start(std::make_unique<WalkingScene>("long"));
        forget();
        for (int i = 0; i < 60; ++i)
            frame(game, {}, dt);
        EXPECT_EQ(effects, Heard{}) << "no footsteps while standing";

        const float walkStart = seconds;
        keys.press(Key::Down);
        for (int i = 0; i < 102; ++i)   // 1.7 s
            frame(game, {}, dt);
        keys.release(Key::Down);
        ASSERT_EQ(effects, Heard(4, c.step));
        const float expected[] = {0.2f, 0.6f, 1.0f, 1.4f};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(times[i] - walkStart, expected[i], 1.5f * dt) << "step " << i << ": in the frame its column begins";
        theGame = nullptr;
    }
}

// Walking out through a door is heard, and the next room's music takes over
// when its sound.txt names a track; otherwise the music that plays goes on.
TEST_F(EventSoundsTest, APassageSoundsTheDoorAndFadesToTheNextRoomsMusic)
{
    // A hall whose cell (4, 2) leads into the yard through the wall at its right.
    writeRoom("hall", gridText(6, 5, {{{4, 2}, 1}, {{5, 2}, 2}}, "0 0 0\n1 0 1\n2 t\nyard\n+x\n2 1 0\n"),
              "music school\n");
    struct Case {
        const char* yardSound;
        Heard tracks;
    };
    const Case cases[] = {
        {"music library\nfootsteps grass\n", {"school", "library"}},
        {"footsteps grass\n", {"school"}},
        {nullptr, {"school"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yardSound ? c.yardSound : "no sound.txt");
        writeRoom("yard", uniformRoomText(6, 8), c.yardSound);
        standAt(450, 250);
        keys.releaseAll();
        forget();
        keys.press(Key::Right);   // pushing out through the passage
        Game game(Game::Headless{});
        game.start(std::make_unique<WalkingScene>("hall"));
        EXPECT_EQ(tracks, Heard{"school"}) << "the hall's music is asked for as the hall is entered";
        const auto inYard = [&game] {
            auto* room = dynamic_cast<WalkingScene*>(game.stack().back().get());
            return room && room->currentRoom().id == "yard";
        };
        for (int i = 0; i < 20 && !inYard(); ++i)
            frame(game, {}, 0.05f);
        keys.release(Key::Right);
        ASSERT_TRUE(inYard());
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "door"), 1);
        EXPECT_EQ(tracks, c.tracks);
        theGame = nullptr;
    }
}

// As a dialogue's letters appear, blips come as often as the voice allows and
// never closer than its gap: no letter goes unheard once the gap has passed,
// spaces and punctuation are silent, and holding X to hurry changes neither.
TEST_F(EventSoundsTest, ADialoguesBlipsComeOnLettersNoCloserThanTheVoiceAllows)
{
    struct Case {
        const char* what;
        std::string text;
        bool hurried;
        int fewestBlips;
    };
    const Case cases[] = {
        {"at the normal pace", "* Hello there, 42 owls!", false, 5},
        {"with X held", "* Hello there, 42 owls!", true, 2},
        {"only punctuation", "* ... ?! -- ,;", false, 0},
    };
    const float dt = 1.f / 60.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys.releaseAll();
        if (c.hurried)
            keys.press(Key::X);
        seconds += 1.f;   // a while after the dialogue before
        SpeechBoxScene scene(std::vector<std::string>{c.text});
        forget();
        float lastBlip = -1.f;
        int blips = 0;
        for (int i = 0; i < 200 && scene.state != SpeechManager::State::TextShown; ++i) {
            const std::string before = scene.mainText.getString().toAnsiString();
            seconds += dt;
            scene.update(dt);
            const std::string after = scene.mainText.getString().toAnsiString();
            ASSERT_EQ(after.compare(0, before.size(), before), 0) << "the text grows at its end";
            bool letters = false;
            for (std::size_t k = before.size(); k < after.size(); ++k)
                letters = letters || std::isalnum(static_cast<unsigned char>(after[k]));
            const bool blipped = !effects.empty();
            ASSERT_LE(effects.size(), 1u) << "one blip a frame at the most";
            if (blipped) {
                EXPECT_EQ(effects[0], "blip");
                EXPECT_TRUE(letters) << "a blip on '" << after.substr(before.size()) << "'";
                if (lastBlip >= 0.f)
                    EXPECT_GE(seconds - lastBlip, DialogueVoice::blipGap - 1e-4f) << "at " << seconds;
                lastBlip = seconds;
                ++blips;
            } else if (letters && lastBlip >= 0.f) {
                EXPECT_LT(seconds - lastBlip, DialogueVoice::blipGap) << "a letter unheard at " << seconds;
            } else {
                EXPECT_FALSE(letters) << "the first letter is heard";
            }
            forget();
        }
        ASSERT_EQ(scene.state, SpeechManager::State::TextShown);
        EXPECT_GE(blips, c.fewestBlips);
        if (c.fewestBlips == 0)
            EXPECT_EQ(blips, 0);
        EXPECT_TRUE(tracks.empty());
    }
}

// A gift in a dialogue is heard as it reaches the pocket: once a gift, however
// many of the item it gives, and not at all for an item the game does not know.
TEST_F(EventSoundsTest, AGiftInADialogueIsHeardOnceAsItReachesThePocket)
{
    ShippedItems shipped;
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        long heard;
    };
    const Case cases[] = {
        {"an apple", {"/ 2 g", "apple", "1", "* Here."}, 1},
        {"three apples at once", {"/ 2 g", "apple", "3", "* Here."}, 1},
        {"two gifts", {"/ 1 g", "apple", "/ 1 g", "cookie", "* Here."}, 2},
        {"an unknown item", {"/ 1 g", "unicorn", "* Here."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeechBoxScene scene(c.lines);
        forget();
        for (int i = 0; i < 100 && scene.state != SpeechManager::State::TextShown; ++i) {
            seconds += 0.05f;
            scene.update(0.05f);
        }
        ASSERT_EQ(scene.state, SpeechManager::State::TextShown);
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "item_received"), c.heard);
    }
}

// Each BONG revealed strikes the great bell and starts the finale's music,
// which rooms leave alone from then on, until the main menu's theme hands the
// music back to the rooms.
TEST_F(EventSoundsTest, TheBongStartsTheFinaleMusicWhichTheRoomsLeaveAlone)
{
    writeRoom("tower", uniformRoomText(6, 8), "music clock_tower\n");
    dir.writeFile("Files/saves/saves.txt", "0\n");
    WalkingScene("tower");
    EXPECT_EQ(tracks, Heard{"clock_tower"});

    forget();
    SpeechBoxScene speech(std::vector<std::string>{"* The great clock: BONG, BONGO, BONG!"});
    for (int i = 0; i < 400 && speech.state != SpeechManager::State::TextShown; ++i) {
        seconds += 0.05f;
        speech.update(0.05f);
    }
    ASSERT_EQ(speech.state, SpeechManager::State::TextShown);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "bell"), 3) << "BONGO rings as its BONG appears";
    EXPECT_EQ(tracks, Heard(3, "finale"));

    forget();
    WalkingScene("tower");
    WalkingScene("yard");
    EXPECT_EQ(tracks, Heard{}) << "the finale plays on through the rooms";

    MenuScene menu;
    WalkingScene("tower");
    EXPECT_EQ(tracks, (Heard{"title", "clock_tower"})) << "after the main menu the rooms choose again";
}

// M silences everything and brings it back. The keys pressed meanwhile still
// ask for their sounds (the silence is the mix's), and M itself makes none.
TEST_F(EventSoundsTest, TheMuteKeySilencesAndBringsBackWithoutASoundOfItsOwn)
{
    dir.writeFile("Files/saves/saves.txt", "1\nsave0\n");
    Game game(Game::Headless{});
    game.start(std::make_unique<MenuScene>());
    const bool mutedBefore = SoundBoard::muted();
    const struct {
        Key key;
        bool muted;   // against the state before the test
        Heard heard;
    } steps[] = {
        {Key::M, true, {}},
        {Key::Down, true, {"menu_move"}},
        {Key::M, false, {}},
        {Key::Up, false, {"menu_move"}},
        {Key::M, true, {}},
        {Key::M, false, {}},
    };
    for (const auto& step : steps) {
        forget();
        tap(game, step.key);
        EXPECT_EQ(SoundBoard::muted(), step.muted != mutedBefore) << "key " << step.key;
        EXPECT_EQ(effects, step.heard) << "key " << step.key;
        EXPECT_TRUE(tracks.empty()) << "the music is not asked for again";
    }
}
}  // namespace
