#include "core/console.hpp"

#include "core/game_state_lock.hpp"
#include "state/inventory.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace {
// Runs the console over the given input and returns everything it wrote.
std::string console(const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    runConsole(in, out);
    return out.str();
}

// What the console writes for one line: the prompt, then the answer.
std::string answered(const std::string& answer)
{
    return "> " + answer;
}

const std::string finalPrompt = "> ";
const std::string unknownCommand = "   -> Uknown command.\n";
const std::string unknownInventoryCommand = "   -> Uknown inventory command.\n";
const std::string cleared = "   => Inventory cleared.\n";
const std::string isTrue = "   = true\n";
const std::string isFalse = "   = false\n";

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { state.addStandardItems(); }

    GameStateFixture state;
};

TEST(ConsoleWithoutSave, EveryLineWithAWordAnswersNoSaveFile)
{
    ASSERT_EQ(currentSave, nullptr);
    const std::string noSave = "   -> No save file.\n";
    EXPECT_EQ(console("inv clear\n: var x 0\nhello\n\n   \n: inv give apple 1"),
              answered(noSave) + answered(noSave) + answered(noSave) + "> > " + answered(noSave) + finalPrompt);
}

TEST(ConsoleWithoutSave, StopsWhenTheInputHasEndedOrFailed)
{
    EXPECT_EQ(console(""), finalPrompt);
    std::istringstream broken("inv clear\n");
    broken.setstate(std::ios::badbit);
    std::ostringstream out;
    runConsole(broken, out);
    EXPECT_EQ(out.str(), finalPrompt);
}

TEST_F(ConsoleTest, InvClearEmptiesEverySlot)
{
    ASSERT_TRUE(giveItem("apple", 4));
    ASSERT_TRUE(giveItem("brass_key", 2));
    currentSave->setText(inventorySlotKey(9), "old_relic");
    EXPECT_EQ(console("inv clear\n"), answered(cleared) + finalPrompt);
    for (const std::string& line : inventoryLines())
        EXPECT_EQ(line, "-- --------");
    EXPECT_TRUE(currentSave->textVariables.empty());
    EXPECT_TRUE(currentSave->numberVariables.empty());

    EXPECT_EQ(console("inv clear\ninv clear   \r\n\tinv  clear\n"),
              answered(cleared) + answered(cleared) + answered(cleared) + finalPrompt)
        << "an empty inventory, trailing blanks and a CR LF line end change nothing";
}

TEST_F(ConsoleTest, UnknownCommandsChangeNothing)
{
    const std::pair<std::string, std::string> cases[] = {
        {"inv", unknownInventoryCommand},
        {"inv clear now", unknownInventoryCommand},
        {"inv Clear", unknownInventoryCommand},
        {"inv give apple 1", unknownInventoryCommand},
        {"Inv clear", unknownCommand},
        {":var x 0", unknownCommand},
        {":inv give apple 1", unknownCommand},
        {"hello", unknownCommand},
        {"var x 0", unknownCommand},
        {":", unknownCommand},
        {": ", unknownCommand},
        {":  ", unknownCommand},
        {": foo x 1", unknownCommand},
        {": var", unknownCommand},
        {": inv", unknownCommand},
        {":  var x 0", unknownCommand},   // the condition text starts with a blank
    };
    ASSERT_TRUE(giveItem("apple", 2));
    currentSave->unsavedChanges = false;
    const auto textsBefore = currentSave->textVariables;
    const auto numbersBefore = currentSave->numberVariables;
    for (const auto& [line, answer] : cases)
        EXPECT_EQ(console(line + "\n"), answered(answer) + finalPrompt) << '"' << line << '"';
    EXPECT_EQ(currentSave->textVariables, textsBefore);
    EXPECT_EQ(currentSave->numberVariables, numbersBefore);
    EXPECT_FALSE(currentSave->unsavedChanges);
}

TEST_F(ConsoleTest, VariableConditionsAnswerFalseForTheFirstInterval)
{
    struct Case {
        const char* line;
        std::int32_t value;
        std::string answer;
    };
    const Case cases[] = {
        {": var door 0-5", 0, isFalse},
        {": var door 0-5", 9, isTrue},      // in no interval
        {": var door 0-5 6-9", 7, isTrue},  // in a later interval
        {": var door 0-5 6-9", 3, isFalse},
        {": var door", 3, isTrue},          // no intervals: no outcome
    };
    for (const Case& c : cases) {
        currentSave->setNumber(c.value, "door");
        EXPECT_EQ(console(std::string(c.line) + "\n"), answered(c.answer) + finalPrompt) << c.line << " at " << c.value;
    }
    currentSave->removeNumber("door");
    EXPECT_EQ(console(": var door 0-5\n"), answered(isFalse) + finalPrompt) << "a missing variable is 0";
    EXPECT_EQ(currentSave->numberVariables.count("door"), 0u);
}

TEST_F(ConsoleTest, InventoryConditionsGiveAndRemoveOncePerLine)
{
    EXPECT_EQ(console(": inv give apple 2\n: inv give apple\n"), answered(isTrue) + answered(isTrue) + finalPrompt);
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(0)), 3);

    currentSave->unsavedChanges = false;
    EXPECT_EQ(console(": inv give unicorn 1\n"), answered(isFalse) + finalPrompt);
    EXPECT_FALSE(currentSave->unsavedChanges) << "an unknown item changes nothing";

    EXPECT_EQ(console(": inv remove 0\n: inv remove 0\n"), answered(isTrue) + answered(isFalse) + finalPrompt);
    EXPECT_EQ(currentSave->getText(inventorySlotKey(0)), "");
}

// An inventory operation that changed nothing is false, whatever the reason:
// a slot that is no slot, an argument that is no number, an unknown operation.
TEST_F(ConsoleTest, InventoryOperationsThatChangeNothingAnswerFalse)
{
    ASSERT_TRUE(giveItem("apple", 2));
    currentSave->unsavedChanges = false;
    const auto textsBefore = currentSave->textVariables;
    const auto numbersBefore = currentSave->numberVariables;
    for (const char* line : {": inv remove 12", ": inv remove x", ": inv remove -1", ": inv foo bar",
                             ": inv remove 5", ": inv give", ": inv give unicorn 3"})
        EXPECT_EQ(console(std::string(line) + "\n"), answered(isFalse) + finalPrompt) << line;
    EXPECT_EQ(currentSave->textVariables, textsBefore);
    EXPECT_EQ(currentSave->numberVariables, numbersBefore);
    EXPECT_FALSE(currentSave->unsavedChanges);
}

// The console thread and a game-like thread both change currentSave, each only
// under its side of GameStateLock. Each game frame checks that nothing else
// changed the save while the frame held it; a console command that ran without
// the lock would land inside frames (or break the maps outright).
TEST_F(ConsoleTest, CommandsNeverRunDuringAGameFrame)
{
    std::string input;
    for (int i = 0; i < 100; ++i)
        input += ": inv give apple 1\n: var frame 0-5\ninv clear\n: inv give brass_key 3\n";

    std::atomic<bool> consoleDone{false};
    std::atomic<int> frames{0};
    int framesDisturbed = 0;
    std::thread game([&] {
        while (!consoleDone) {
            GameStateLock::GameFrame frame;
            const int n = frames++;
            currentSave->setNumber(n, "frame");
            giveItem("cookie", 1);
            if (n % 3 == 0)
                clearSlot(n % inventorySlotCount);
            const auto textsAtStart = currentSave->textVariables;
            const auto numbersAtStart = currentSave->numberVariables;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (currentSave->textVariables != textsAtStart || currentSave->numberVariables != numbersAtStart)
                ++framesDisturbed;
        }
    });

    std::string output;
    std::thread consoleThread([&] {
        while (frames == 0)   // let the game run before the first command
            std::this_thread::yield();
        output = console(input);
        consoleDone = true;
    });
    consoleThread.join();
    game.join();

    EXPECT_EQ(framesDisturbed, 0);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 400);
    EXPECT_EQ(output.find("Uknown"), std::string::npos);
}

// The console thread is never joined: a command may arrive while main returns
// and the item tables are destroyed. Once the game has ended, no command runs.
TEST_F(ConsoleTest, NoCommandRunsOnceTheGameHasEnded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0)
                std::_Exit(2);
            __gnu_cxx::stdio_filebuf<char> buffer(pipeEnds[0], std::ios::in);
            std::istream in(&buffer);
            std::ostringstream out;
            std::thread([&] { runConsole(in, out); }).detach();
            const auto send = [&](const std::string& line) {
                if (write(pipeEnds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                    std::_Exit(3);
            };
            const auto slotHolds = [] {
                GameStateLock::GameFrame frame;
                return inventoryLines()[0] != "-- --------";
            };
            // While the game runs, commands do run.
            send(": inv give apple 1\n");
            for (int i = 0; i < 2000 && !slotHolds(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!slotHolds())
                std::_Exit(4);
            endConsole();
            send("inv clear\n");
            // Wait until the console has read the line and asked for the lock...
            for (int i = 0; i < 4000 && GameStateLock::commandsAsking() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (GameStateLock::commandsAsking() != 1)
                std::_Exit(5);
            // ...and then that it never gets it: a command let through would
            // hold the lock (leaving the count) within microseconds.
            for (int i = 0; i < 400; ++i) {
                if (GameStateLock::commandsAsking() != 1)
                    std::_Exit(6);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // The lock stays taken: look without it.
            std::_Exit(inventoryLines()[0] != "-- --------" ? 0 : 7);
        },
        ::testing::ExitedWithCode(0), "");
}
}
