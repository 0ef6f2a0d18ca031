#include "menu/menu_scene.hpp"

#include "core/game.hpp"
#include "dialogue/welcome_scs.hpp"
#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

std::string savesFile(int count)
{
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += "save" + std::to_string(i) + "\n";
    return text;
}

TEST(MenuScene, ButtonsFollowTheNumberOfSaves)
{
    struct Case {
        int saves;
        bool continueEnabled, newGameEnabled;
        int selected;
    } const cases[] = {{0, false, true, 1}, {1, true, true, 0}, {4, true, true, 0}, {5, true, false, 0},
                       {7, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saves);
        TempGameDir dir;
        dir.writeFile("Files/saves/saves.txt", savesFile(c.saves));
        MenuScene menu;
        const auto& set = menu.buttonSet();
        EXPECT_EQ(set.buttons[0].enabled, c.continueEnabled);
        EXPECT_EQ(set.buttons[1].enabled, c.newGameEnabled);
        EXPECT_TRUE(set.buttons[2].enabled);
        EXPECT_EQ(set.selected, c.selected);
        EXPECT_EQ(set.buttons[static_cast<std::size_t>(c.selected)].highlighted, 1);
        const sf::Color grey(120, 120, 120, 255);
        EXPECT_EQ(set.buttons[0].label.getFillColor() == grey, !c.continueEnabled);
        EXPECT_EQ(set.buttons[1].label.getFillColor() == grey, !c.newGameEnabled);
    }
}

// The player is told when the save list cannot be read, and no new game is
// offered then: it could not be listed without writing over the list.
TEST(MenuScene, AListThatCannotBeReadIsShownAndHoldsBackANewGame)
{
    TempGameDir dir;
    std::filesystem::create_directories(dir.path() / "Files/saves/saves.txt");
    dir.writeFile("Files/saves/Ana/text.data", "save_name=Ana\n");
    dir.writeFile("Files/saves/Ana/complete.data", "");
    MenuScene menu;
    const auto& set = menu.buttonSet();
    EXPECT_TRUE(set.buttons[0].enabled);
    EXPECT_FALSE(set.buttons[1].enabled);
    std::string note = menu.saveListNote().getString();
    std::replace(note.begin(), note.end(), '\n', ' ');  // the note is wrapped to its box
    EXPECT_NE(note.find("The save list cannot be read"), std::string::npos) << note;
    EXPECT_NE(note.find("not a regular file"), std::string::npos) << note;

    TempGameDir readable;
    readable.writeFile("Files/saves/saves.txt", savesFile(1));
    EXPECT_TRUE(MenuScene().saveListNote().getString().isEmpty());
}

TEST(MenuScene, UpFromNewGameDoesNothingWithoutSaves)
{
    TempGameDir dir;
    MenuScene menu;
    menu.onKeyPressed(sf::Keyboard::Up);
    EXPECT_EQ(menu.buttonSet().selected, 1);
}

TEST(MenuScene, DownFromContinueSkipsAGreyNewGame)
{
    TempGameDir dir;
    dir.writeFile("Files/saves/saves.txt", savesFile(5));
    MenuScene menu;
    menu.onKeyPressed(sf::Keyboard::Down);
    EXPECT_EQ(menu.buttonSet().selected, 2);
}

// Found by the soak under LeakSanitizer: two choices in one frame made two
// scenes, and the second replaced (and so lost) the first. The first choice stands.
TEST(MenuScene, TheFirstChoiceOfAFrameStands)
{
    TempGameDir dir;
    dir.writeFile("Files/saves/saves.txt", savesFile(1));
    Game game(Game::Headless{});
    game.start(std::make_unique<MenuScene>());
    const auto key = [](sf::Keyboard::Key code) {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        return event;
    };
    // New Game, then Continue, in the same frame.
    game.frame({key(sf::Keyboard::Down), key(sf::Keyboard::Enter), key(sf::Keyboard::Up), key(sf::Keyboard::Enter)},
               0.f);
    ASSERT_EQ(game.stack().size(), 1u);
    EXPECT_EQ(dynamic_cast<MenuScene*>(game.stack().back().get()), nullptr);
    EXPECT_NE(dynamic_cast<WelcomeSCS*>(game.stack().back().get()), nullptr) << "New Game, chosen first, stands";
}

TEST(MenuScene, QuitEmptiesTheStackAndEndsTheGame)
{
    TempGameDir dir;
    Game game(Game::Headless{});
    game.start(std::make_unique<MenuScene>());
    sf::Event down;
    down.type = sf::Event::KeyPressed;
    down.key = {sf::Keyboard::Down, false, false, false, false};
    sf::Event enter = down;
    enter.key.code = sf::Keyboard::Enter;
    EXPECT_TRUE(game.frame({down}, 0.01f));
    EXPECT_FALSE(game.frame({enter}, 0.01f));
    EXPECT_TRUE(game.stack().empty());
}

// The pendulum on the board swings over time, smoothly and never further
// than its reach; a frame that takes no time leaves it where it is.
TEST(MenuScene, ThePendulumSwingsSmoothlyWithinItsReach)
{
    TempGameDir dir;
    MenuScene menu;
    const float reach = MenuScene::pendulumReach;
    const float step = 0.03f;
    // The fastest a swing of that reach and period turns, through the bottom.
    const float fastest = reach * 6.2832f / MenuScene::pendulumPeriod;
    float lowest = 0.f;
    float highest = 0.f;
    float previous = menu.pendulumAngle();
    for (int i = 0; i < static_cast<int>(2.5f * MenuScene::pendulumPeriod / step); ++i) {
        menu.update(step);
        const float angle = menu.pendulumAngle();
        ASSERT_LE(std::fabs(angle), reach) << "after " << (i + 1) * step << " s";
        EXPECT_NE(angle, previous) << "after " << (i + 1) * step << " s: it never stands still";
        EXPECT_LE(std::fabs(angle - previous), fastest * step * 1.01f) << "after " << (i + 1) * step << " s";
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        previous = angle;
    }
    EXPECT_GT(highest, 0.95f * reach) << "it swings all the way to one side";
    EXPECT_LT(lowest, -0.95f * reach) << "and to the other";
    menu.update(0.f);
    EXPECT_EQ(menu.pendulumAngle(), previous);
}

}  // namespace
