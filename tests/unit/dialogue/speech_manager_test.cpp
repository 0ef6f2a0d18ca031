/*
 * Tests SpeechManager, the step-driven player of a dialogue sequence. It starts at Advance with
 * only the root on its stack. It reveals texts, prompts and choices one byte per step, and waits
 * at TextShown and Choosing until advance or choose is called. It also runs commands and actions,
 * substitutes save variables into texts, and collects typed answers into the save. The helpers
 * stepOnce, stepTimes, stepUntil and playThrough force exactly one step per call, so tests count
 * steps, not seconds. Conditions, substitution and input read or write the current save, so those
 * tests hold a PlayingSave.
 */
#include "dialogue/speech_manager.hpp"

#include "save/save_list.hpp"
#include "support/test_environment.hpp"
#include "unit/dialogue/dialogue_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using State = SpeechManager::State;

// Steps of 0.25 s against an interval of 0.25 s: exact in binary, one step per call after the first.
constexpr float interval = 0.25f;

// Passing twice the interval makes the gathered time exceed it, which a step needs. Zeroing the
// timer afterwards drops the left-over, so the next call again makes one step and no more.
void stepOnce(SpeechManager& manager)
{
    manager.stepInterval = interval;
    manager.step(interval * 2.f);
    manager.timer = 0.f;
}

void stepTimes(SpeechManager& manager, int count)
{
    for (int i = 0; i < count; ++i)
        stepOnce(manager);
}

// Steps until the state is reached (at most `limit` steps); false if it never is.
bool stepUntil(SpeechManager& manager, State wanted, int limit = 200)
{
    for (int i = 0; i < limit && manager.state != wanted; ++i)
        stepOnce(manager);
    return manager.state == wanted;
}

// The texts the player sees, in order, confirming each text and picking `choice` at every choice.
std::vector<std::string> playThrough(SpeechManager& manager, int choice = 0)
{
    std::vector<std::string> shown;
    // The 1000-step cap ends a sequence that never finishes instead of looping forever.
    for (int i = 0; i < 1000 && manager.state != State::Finished; ++i) {
        stepOnce(manager);
        // A shown text is recorded and confirmed at once, so the next step moves past it.
        if (manager.state == State::TextShown) {
            shown.push_back(manager.display);
            manager.advance();
        } else if (manager.state == State::Choosing) {
            manager.choose(choice);
        }
    }
    return shown;
}

TEST(SpeechManager, StartsAtAdvanceAndStepsOnlyAfterMoreThanTheInterval)
{
    // A line starting "* " is a text node; the stack starts holding only the root node.
    SpeechManager manager(Lines{"* ab"});
    EXPECT_EQ(manager.state, State::Advance);
    ASSERT_EQ(manager.stack.size(), 1u);
    EXPECT_EQ(manager.stack[0], &manager.root);

    manager.stepInterval = interval;
    manager.step(interval);                 // exactly the interval: not yet
    EXPECT_EQ(manager.state, State::Advance);
    manager.step(interval);                 // 0.5 gathered: one step, 0.25 left over
    EXPECT_EQ(manager.state, State::TypingText);
    manager.step(3.f);                      // however much gathers, one step per call
    EXPECT_EQ(manager.display, "a");
    manager.step(0.f);                      // the left-over time still counts
    EXPECT_EQ(manager.display, "ab");
}

TEST(SpeechManager, RevealsATextOneBytePerStepThenShowsIt)
{
    // The five-byte text a, line break, b, line break, c.
    SpeechManager manager(Lines{"* a", "b", "c"});
    // The first step leaves Advance for TypingText with nothing shown yet. Each following step
    // reveals one more byte, line breaks included.
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::TypingText);
    const std::vector<std::string> expected{"a", "a\n", "a\nb", "a\nb\n", "a\nb\nc"};
    for (const std::string& display : expected) {
        stepOnce(manager);
        EXPECT_EQ(manager.display, display);
        EXPECT_EQ(manager.state, State::TypingText);
    }
    // One step after the last byte the text counts as complete, and further steps leave it
    // waiting.
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::TextShown);
    stepTimes(manager, 3);
    EXPECT_EQ(manager.state, State::TextShown) << "a shown text waits for the player";

    // advance returns to Advance. With no node left, the next step clears the display and
    // finishes, and Finished stays put.
    manager.advance();
    EXPECT_EQ(manager.state, State::Advance);
    stepOnce(manager);
    EXPECT_EQ(manager.display, "");
    EXPECT_EQ(manager.state, State::Finished);
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::Finished);
}

TEST(SpeechManager, EmptySequencesFinishAtTheFirstStepAndEmptyTextsWait)
{
    // No lines and only blank lines both give a sequence with no nodes.
    for (const Lines& lines : {Lines{}, Lines{"", ""}}) {
        SpeechManager manager(lines);
        stepOnce(manager);
        EXPECT_EQ(manager.state, State::Finished);
    }
    // "* " is a text node whose text is empty: after the entering step and the completing step it
    // still waits at TextShown.
    SpeechManager emptyText(Lines{"* "});
    stepTimes(emptyText, 2);
    EXPECT_EQ(emptyText.state, State::TextShown);
    EXPECT_EQ(emptyText.display, "");
}

TEST(SpeechManager, AdvanceActsOnlyOnAShownText)
{
    SpeechManager manager(Lines{"* ab"});
    // Two steps show one byte of "ab", so advance arrives while the text is still being revealed.
    stepTimes(manager, 2);
    manager.advance();
    EXPECT_EQ(manager.state, State::TypingText) << "a text being revealed cannot be skipped";
}

TEST(SpeechManager, RevealsPromptAndChoicesAndPassesEmptyChoicesInTheSameStep)
{
    // The first indented line gives the count 4, then a branch length per choice (all zero here).
    // The next four lines are the choices, two of them empty after the two-space indent.
    SpeechManager manager(Lines{"> q", "  4 0 0 0 0", "  AB", "  ", "  C", "  "});
    // choiceCount stays 0 until the prompt node is entered.
    EXPECT_EQ(manager.choiceCount(), 0);
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::TypingPrompt);
    EXPECT_EQ(manager.choiceCount(), 4);
    stepOnce(manager);
    EXPECT_EQ(manager.display, "q");
    stepOnce(manager);                       // prompt complete
    EXPECT_EQ(manager.state, State::TypingChoices);
    EXPECT_EQ(manager.display, "");
    struct Expected {
        int choiceIndex;
        std::string display;
    };
    // Choice 1 is empty, so the step after "AB" jumps to index 2 and already reveals "C": an empty
    // choice takes no step of its own.
    const Expected steps[] = {{0, "A"}, {0, "AB"}, {2, "C"}};
    for (const Expected& e : steps) {
        stepOnce(manager);
        EXPECT_EQ(manager.choiceIndex, e.choiceIndex);
        EXPECT_EQ(manager.display, e.display);
    }
    stepOnce(manager);                       // C complete; the empty last choice ends the list
    EXPECT_EQ(manager.state, State::Choosing);
    EXPECT_EQ(manager.choiceCount(), 4);
}

TEST(SpeechManager, PlaysTheChosenBranchWholeThenWhatFollows)
{
    // "3 1 2 1" gives three choices whose branches take 1, 2 and 1 of the following nodes in
    // order: "one", then "two" and "two more", then "three". Only the chosen branch plays, the
    // others are skipped, and "after" follows every choice.
    const Lines lines{"> q", "  3 1 2 1", "  a", "  b", "  c", "* one", "* two", "* two more", "* three", "* after"};
    for (int choice = 0; choice < 3; ++choice) {
        SpeechManager manager(lines);
        const std::vector<std::vector<std::string>> expected{
            {"one", "after"}, {"two", "two more", "after"}, {"three", "after"}};
        EXPECT_EQ(playThrough(manager, choice), expected[static_cast<std::size_t>(choice)]) << choice;
    }
    // Here choice 0 has a branch of length 0 and "* b" is choice 1's branch, so picking 0 shows
    // only "after".
    SpeechManager zeroBranch(Lines{"> q", "  2 0 1", "  a", "  b", "* b", "* after"});
    EXPECT_EQ(playThrough(zeroBranch, 0), (std::vector<std::string>{"after"}));
}

TEST(SpeechManager, ChooseActsOnlyWhileChoosingAndWithinTheChoices)
{
    SpeechManager manager(Lines{"> q", "  1 0", "  a"});
    stepOnce(manager);
    // Called during TypingPrompt, choose is ignored.
    manager.choose(0);
    EXPECT_EQ(manager.state, State::TypingPrompt);
    ASSERT_TRUE(stepUntil(manager, State::Choosing));
    // With a single choice, 1 and -1 are out of range and leave the manager waiting; 0 then picks
    // it.
    manager.choose(1);
    manager.choose(-1);
    EXPECT_EQ(manager.state, State::Choosing);
    manager.choose(0);
    EXPECT_EQ(manager.state, State::Advance);
}

TEST(SpeechManager, ConditionsPickABranchOrNone)
{
    PlayingSave playing;
    // The condition compares the save number mood against the values 0 and 1. The next line gives
    // each value a branch of one node. A value matching neither, like 7, runs no branch, and
    // "after" plays in every case.
    const Lines lines{": var mood 0 1", "  1 1", "* sad", "* happy", "* after"};
    struct Case {
        int mood;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{0, {"sad", "after"}}, {1, {"happy", "after"}}, {7, {"after"}}};
    for (const Case& c : cases) {
        playing.save().setNumber(c.mood, "mood");
        CapturedStream trace(std::cout);
        SpeechManager manager(lines);
        EXPECT_EQ(playThrough(manager), c.shown) << c.mood;
    }
}

TEST(SpeechManager, AConditionWithoutASaveSelectsNothing)
{
    // Without a current save the condition matches no value, so "* zero" is skipped.
    SpeechManager manager(Lines{": var mood 0", "  1", "* zero", "* after"});
    EXPECT_EQ(playThrough(manager), (std::vector<std::string>{"after"}));
}

TEST(SpeechManager, CommandsPassAfterOneStep)
{
    // A command node keeps the text after "# ". It is reached in one step and left in the next.
    SpeechManager manager(Lines{"# FACE anna", "# anything"});
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::AtCommand);
    EXPECT_EQ(static_cast<CommandNode*>(manager.top())->command, "FACE anna");
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::Advance);
    stepOnce(manager);
    EXPECT_EQ(static_cast<CommandNode*>(manager.top())->command, "anything");
    // One step leaves the second command, and the next finds nothing left.
    stepTimes(manager, 2);
    EXPECT_EQ(manager.state, State::Finished);
}

TEST(SpeechManager, AnActionEntryTriggersOnceAndUpdatesEveryScene)
{
    PlayingSave playing;
    HeadlessGame headless;
    // The two lines after the action entry name the variable counter and the change += 2.
    SpeechManager manager(Lines{"/ 2 v", "counter", "+= 2", "* after"});
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::RunAction);
    // Reaching RunAction does not yet apply the change; the following step applies it.
    EXPECT_EQ(playing.save().getNumber("counter"), 0);
    stepOnce(manager);
    EXPECT_EQ(playing.save().getNumber("counter"), 2);
    EXPECT_TRUE(headless.game.updateAll);
    EXPECT_EQ(manager.state, State::Advance);
    // Playing on does not apply the action again; counter stays 2.
    EXPECT_EQ(playThrough(manager), (std::vector<std::string>{"after"}));
    EXPECT_EQ(playing.save().getNumber("counter"), 2);
}

TEST(SpeechManager, SubstitutesVariablesWhenATextStarts)
{
    PlayingSave playing;
    SaveGame& save = playing.save();
    // Edge cases: one name set both as text and as number, a negative number, a text holding a
    // hash and a line break, a text that looks like a reference, and a lone dollar.
    save.setText("save_name", "Bob");
    save.setText("both", "text");
    save.setNumber(5, "both");
    save.setNumber(-7, "debt");
    save.setText("odd", "#1\nx");
    save.setText("loop", "$loop");
    save.setText("cash", "$");
    struct Case {
        std::string text;
        std::string expected;
    };
    // A "$name" reference runs to the next space or line break, which it consumes. A text variable
    // wins over a number of the same name, an unknown name becomes empty, and substituted values
    // are not scanned again. For example, "$loop and $loop !" gives "$loopand $loop!". A name
    // ending the string ends the reference, so "$cash !$cash" gives "$!$".
    const Case cases[] = {
        {"Hello, $save_name !", "Hello, Bob!"},
        {"$save_name", "Bob"},
        {"owes $debt coins", "owes -7coins"},
        {"$both", "text"},
        {"[$missing ]", "[]"},
        {"a $save_name\nb", "a Bobb"},
        {"$odd !", "#1\nx!"},
        {"$loop and $loop !", "$loopand $loop!"},
        {"$cash !$cash", "$!$"},
        {"no dollar", "no dollar"},
        {"$", ""},
    };
    // An empty sequence is enough, since substituteVariables is called directly.
    SpeechManager manager(Lines{});
    for (const Case& c : cases)
        EXPECT_EQ(manager.substituteVariables(c.text), c.expected) << c.text;

    SpeechManager withText(Lines{"* Hello, $save_name !"});
    EXPECT_EQ(playThrough(withText), (std::vector<std::string>{"Hello, Bob!"}));
}

double secondsToSubstitute(const SpeechManager& manager, const std::string& text)
{
    // Keeps the fastest of three runs of thread CPU time, so a one-off pause does not count.
    double best = 1e9;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double start = threadCpuSeconds();
        const std::string result = manager.substituteVariables(text);
        best = std::min(best, threadCpuSeconds() - start);
        // Each three-byte "$a " becomes the two bytes "xy", so the output is two thirds of the
        // input.
        EXPECT_EQ(result.size(), text.size() / 3 * 2);
    }
    return best;
}

// Each "$" costs the characters it replaces, not a copy of the rest of the
// text: four times the dollars take about four times as long, not sixteen.
TEST(SpeechManager, SubstitutingVariablesTakesTimeInProportionToTheText)
{
    PlayingSave playing;
    playing.save().setText("a", "xy");
    SpeechManager manager(Lines{});
    const auto dollars = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += "$a ";
        return text;
    };
    EXPECT_EQ(manager.substituteVariables(dollars(3)), "xyxyxy");
    // The large text has four times the dollars. Linear work takes about 4x, and work that grows
    // with the square takes about 16x. The bound of 8x plus 20 ms allows for noise but still
    // catches the square case.
    const double small = secondsToSubstitute(manager, dollars(200000));
    const double large = secondsToSubstitute(manager, dollars(800000));
    EXPECT_LT(large, 8.0 * small + 0.02) << small << " s for 200,000 dollars, " << large << " s for 800,000";
}

TEST(SpeechManager, LeavesVariablesAloneWithoutASave)
{
    // Without a current save nothing is substituted, and the reference shows as written, space
    // included.
    SpeechManager manager(Lines{"* Hi $save_name !"});
    EXPECT_EQ(playThrough(manager), (std::vector<std::string>{"Hi $save_name !"}));
}

TEST(SpeechManager, ATextInputStoresTheTypedAnswer)
{
    PlayingSave playing;
    // "? Say" shows a prompt, and "- answer" names the text variable that receives the typed
    // answer.
    SpeechManager manager(Lines{"? Say", "- answer", "* You said $answer"});
    ASSERT_TRUE(stepUntil(manager, State::TypingInputPrompt));
    // Three steps reveal the three bytes of "Say", and one more enters Entering.
    stepTimes(manager, 3);
    EXPECT_EQ(manager.display, "Say");
    EXPECT_EQ(manager.state, State::TypingInputPrompt);
    stepOnce(manager);
    EXPECT_EQ(manager.state, State::Entering);
    // The input line is ">  ", then the typed text, then a cursor that blinks on alternate steps.
    EXPECT_EQ(manager.displayString(), ">  _");
    stepOnce(manager);
    EXPECT_EQ(manager.displayString(), ">   ") << "the cursor blinks";

    // Backspace (8) on empty input does nothing. The blank is refused, so the last Backspace takes
    // "b" and leaves "a".
    for (std::uint32_t code : {8u, std::uint32_t{'a'}, std::uint32_t{' '}, std::uint32_t{'b'}, 8u})
        manager.enterCharacter(code);
    EXPECT_EQ(manager.input, "a");
    manager.enterCharacter(0x100u + 'z');   // its low byte is a 'z', yet the code is none of the typed ones
    EXPECT_EQ(manager.input, "a");
    manager.enterCharacter('z');
    EXPECT_EQ(manager.input, "az");
    manager.enterCharacter(8);
    // Enter (13) stores the answer in the save and returns to Advance.
    manager.enterCharacter(13);
    EXPECT_EQ(playing.save().getText("answer"), "a");
    EXPECT_EQ(manager.state, State::Advance);
    EXPECT_EQ(playThrough(manager), (std::vector<std::string>{"You said a"}));
}

TEST(SpeechManager, TypedCharactersCountOnlyWhileEntering)
{
    PlayingSave playing;
    SpeechManager manager(Lines{"? Say", "- answer"});
    // Before the input node is reached, typed keys and Enter are ignored.
    manager.enterCharacter('x');
    manager.enterCharacter(13);
    EXPECT_EQ(manager.input, "");
    EXPECT_EQ(manager.state, State::Advance);
    ASSERT_TRUE(stepUntil(manager, State::Entering));
    manager.enterCharacter(13);
    EXPECT_TRUE(playing.save().textVariables.count("answer")) << "Enter on an empty input stores the empty text";
}

TEST(SpeechManager, AnInputForAnotherVariableWithoutASaveStoresNothingAndGoesOn)
{
    SpeechManager manager(Lines{"? Say", "- answer", "* done"});
    // With no save, Enter on a variable other than save_name stores nothing and creates no save,
    // and the sequence plays on.
    ASSERT_TRUE(stepUntil(manager, State::Entering));
    manager.enterCharacter('a');
    manager.enterCharacter(13);
    EXPECT_EQ(currentSave, nullptr);
    EXPECT_EQ(playThrough(manager), (std::vector<std::string>{"done"}));
}

TEST(SpeechManager, TheSaveNameInputCreatesTheNewSave)
{
    TempGameDir dir(false);
    HeadlessGame headless;   // the new save draws the game into its thumbnail
    FixedDate date(7, 3, 2024);
    SpeechManager manager(Lines{"? Name", "- save_name", "* Hi $save_name !"});
    ASSERT_TRUE(stepUntil(manager, State::Entering));
    for (char c : std::string("Ada"))
        manager.enterCharacter(static_cast<std::uint32_t>(c));
    manager.enterCharacter(13);
    // Enter on save_name creates the save on disk, lists it and makes it current, so the greeting
    // can substitute the name.
    ASSERT_NE(currentSave, nullptr);
    EXPECT_EQ(currentSave->saveName, "Ada");
    EXPECT_TRUE(dir.exists("Files/saves/Ada/text.data"));
    EXPECT_EQ(saveList(), (std::vector<std::string>{"Ada"}));
    EXPECT_EQ(playThrough(manager), (std::vector<std::string>{"Hi Ada!"}));
    // currentSave outlives the test, so it is cleared before the next one.
    clearCurrentSave();
}

TEST(SpeechManager, ARefusedSaveNameIsAskedAgainAndNeverReachesTheDisk)
{
    TempGameDir dir(false);
    // saves.txt holds a count and then one name per line, so "Taken" is already listed.
    dir.writeFile("Files/saves/saves.txt", "1\nTaken\n");
    CapturedStream errors(std::cerr);   // the listed save has no folder
    struct Case {
        std::string typed;
        std::string hint;
    };
    // Each refused name keeps the manager at Entering with no save, and sets a hint naming the
    // reason.
    const Case cases[] = {
        {"", "(type a name)"},
        {"Taken", "(that name is taken)"},
        {"a/b", "(not a usable name)"},
        {"..", "(not a usable name)"},
        {"con.txt", "(Windows keeps that name for itself)"},
        {"a:b", "(no < > : \" | ? * in a name)"},
        {"end.", "(a name cannot end in a dot)"},
    };
    for (const Case& c : cases) {
        SpeechManager manager(Lines{"? Name", "- save_name"});
        ASSERT_TRUE(stepUntil(manager, State::Entering));
        for (char ch : c.typed)
            manager.enterCharacter(static_cast<std::uint32_t>(ch));
        manager.enterCharacter(13);
        EXPECT_EQ(manager.state, State::Entering) << c.typed;
        EXPECT_EQ(currentSave, nullptr) << c.typed;
        EXPECT_EQ(manager.inputHint, c.hint) << c.typed;
        // manager.display holds the hint, which follows the typed text on the input line.
        EXPECT_EQ(manager.displayString(), ">  " + c.typed + manager.display) << "the hint has a line of its own";
        manager.enterCharacter('z');
        EXPECT_EQ(manager.inputHint, "") << "the hint goes with the next key";
        EXPECT_EQ(manager.displayString(), ">  " + c.typed + "z" + manager.display);
    }
    // No refused name changed the list or made a folder.
    EXPECT_EQ(saveList(), (std::vector<std::string>{"Taken"}));
    EXPECT_EQ(dir.readFile("Files/saves/saves.txt"), "1\nTaken\n");
    EXPECT_FALSE(dir.exists("Files/saves/a"));
}

TEST(SpeechManager, NoNewSaveWhenFiveAreListed)
{
    TempGameDir dir(false);
    // Five listed saves leave no free slot for a new one.
    dir.writeFile("Files/saves/saves.txt", "5\na\nb\nc\nd\ne\n");
    CapturedStream errors(std::cerr);   // the listed saves have no folders
    SpeechManager manager(Lines{"? Name", "- save_name"});
    ASSERT_TRUE(stepUntil(manager, State::Entering));
    manager.enterCharacter('f');
    manager.enterCharacter(13);
    EXPECT_EQ(manager.state, State::Entering);
    EXPECT_EQ(currentSave, nullptr);
    EXPECT_EQ(manager.inputHint, "(no free save slot)");
    EXPECT_FALSE(dir.exists("Files/saves/f"));
}

// A typed line break would end the variable's line in the save and start a new
// variable: only printable characters enter an answer. A code above 255 must
// not enter as its low byte either (U+010A would be a line feed).
TEST(SpeechManager, OnlyPrintableCharactersEnterAnAnswer)
{
    PlayingSave playing;
    SpeechManager manager(Lines{"? Name the bird", "- jackdaw_name", "* done"});
    ASSERT_TRUE(stepUntil(manager, State::Entering));
    // Only printable ASCII enters: line feed, NUL, tab and the other control codes, DEL, the blank
    // and every code above 126 are left out.
    const std::uint32_t typed[] = {'a', 10, 'f', 'o', 'o', '=', 'b', 0, 9, 11, 12, 27, 31, 127, 32, 0x10A, 0x13D,
                                   0xE9, '~', '!'};
    for (std::uint32_t code : typed)
        manager.enterCharacter(code);
    EXPECT_EQ(manager.input, "afoo=b~!");
    manager.enterCharacter(8);
    EXPECT_EQ(manager.input, "afoo=b~");
    manager.enterCharacter(13);
    EXPECT_EQ(playing.save().getText("jackdaw_name"), "afoo=b~");
    // Even with "=" in the answer, the save holds just the one variable.
    EXPECT_EQ(playing.save().textVariables.size(), 1u) << "no variable of the player's making";
}

// A text variable takes the letters the font draws beyond ASCII, kept as
// UTF-8; a save name, which names a folder, takes printable ASCII only. A
// refused letter is never dropped silently: the hint tells of it.
TEST(SpeechManager, LettersBeyondAsciiEnterTextVariablesAndARefusalIsTold)
{
    struct Case {
        const char* target;
        std::u32string typed;
        std::string input;
        std::string hint;   // after the last letter
    };
    // The font of these cases draws every letter but ă and Ă.
    const Case cases[] = {
        {"jackdaw_name", U"Cioc\u00e2nel", "Cioc\xc3\xa2nel", ""},
        {"jackdaw_name", U"\u0218tefan\u021b", "\xc8\x98tefan\xc8\x9b", ""},
        {"jackdaw_name", U"\u00c9lo\u00efse", "\xc3\x89lo\xc3\xafse", ""},
        {"jackdaw_name", U"Cioc\u0103", "Cioc", "(that letter cannot be used here)"},
        {"jackdaw_name", U"a\u00d7", "a", "(\xc3\x97 cannot be used here)"},
        {"jackdaw_name", U"a ", "a", "(a blank cannot be used here)"},
        {"save_name", U"Ana\u0218", "Ana", "(only letters a-z, digits and signs)"},
        {"save_name", U"Ana\u00e9", "Ana", "(only letters a-z, digits and signs)"},
    };
    for (const Case& c : cases) {
        PlayingSave playing;
        SpeechManager manager(Lines{"? Name", std::string("- ") + c.target});
        // drawsLetter decides which codes count as drawn by the font; this one rejects only 0x102
        // and 0x103.
        manager.drawsLetter = [](std::uint32_t code) { return code != 0x102 && code != 0x103; };
        ASSERT_TRUE(stepUntil(manager, State::Entering)) << c.target;
        for (char32_t code : c.typed)
            manager.enterCharacter(static_cast<std::uint32_t>(code));
        EXPECT_EQ(manager.input, c.input) << c.target;
        EXPECT_EQ(manager.inputHint, c.hint) << c.target << " " << c.input;
        // A save name is not submitted here, since Enter on save_name would try to create a save.
        if (std::string(c.target) != "save_name") {
            manager.enterCharacter(13);
            EXPECT_EQ(playing.save().getText(c.target), c.input) << "stored as typed";
        }
    }
}

// Backspace takes a whole letter back, and a letter that would pass the byte
// limit stays out whole: a name is never cut inside a letter.
TEST(SpeechManager, BackspaceAndTheByteLimitTakeWholeLetters)
{
    PlayingSave playing;
    SpeechManager manager(Lines{"? Name", "- jackdaw_name"});
    manager.drawsLetter = [](std::uint32_t) { return true; };
    ASSERT_TRUE(stepUntil(manager, State::Entering));
    // With a 5-byte limit, "a", "b" and a two-byte letter fill 4 bytes.
    manager.inputByteLimit = 5;
    for (std::uint32_t code : {std::uint32_t{'a'}, std::uint32_t{'b'}, 0xE9u})
        manager.enterCharacter(code);
    EXPECT_EQ(manager.input, "ab\xc3\xa9");
    manager.enterCharacter(8);
    EXPECT_EQ(manager.input, "ab") << "the whole \xc3\xa9 goes";
    // At 4 bytes, a two-byte letter would pass 5 and stays out whole, with a hint naming it.
    // One-byte "e" still fits, and "f" then meets the limit.
    for (std::uint32_t code : {std::uint32_t{'c'}, std::uint32_t{'d'}, 0x219u})
        manager.enterCharacter(code);
    EXPECT_EQ(manager.input, "abcd") << "two bytes do not fit in one";
    EXPECT_EQ(manager.inputHint, "(no room for \xc8\x99)");
    manager.enterCharacter('e');
    EXPECT_EQ(manager.input, "abcde");
    manager.enterCharacter('f');
    EXPECT_EQ(manager.inputHint, "(at most 5 letters)");
}

TEST(SpeechManager, AnAnswerStopsAtItsLimitAndSaysSo)
{
    struct Case {
        std::string target;
        std::size_t limit;     // 0: the standard limit
        std::size_t kept;
    };
    const Case cases[] = {
        {"save_name", 0, maxSaveNameLength},
        {"jackdaw_name", 0, SpeechManager::maxTypedBytes},
        {"jackdaw_name", 10, 10},   // a line that holds fewer
    };
    for (const Case& c : cases) {
        PlayingSave playing;
        SpeechManager manager(Lines{"? Name", "- " + c.target});
        ASSERT_TRUE(stepUntil(manager, State::Entering));
        EXPECT_EQ(manager.inputByteLimit, SpeechManager::maxTypedBytes);
        if (c.limit)
            manager.inputByteLimit = c.limit;
        // Forty letters exceed every limit in these cases, so the input always stops at the limit.
        for (int i = 0; i < 40; ++i)
            manager.enterCharacter('W');
        EXPECT_EQ(manager.input, std::string(c.kept, 'W')) << c.target;
        EXPECT_EQ(manager.inputHint, "(at most " + std::to_string(c.kept) + " letters)") << c.target;
        manager.enterCharacter(8);
        manager.enterCharacter('M');
        EXPECT_EQ(manager.input, std::string(c.kept - 1, 'W') + "M") << "room again after a Backspace";
        EXPECT_EQ(manager.inputHint, "");
    }
}

TEST(SpeechManager, StepsNeverOutrunTheClock)
{
    // The first call only enters the text, and each later call reveals one byte however much time
    // has gathered. So three 0.2 s frames show two bytes, not the twelve the time would cover.
    SpeechManager manager(Lines{"* abc"});
    manager.stepInterval = 0.05f;
    for (int frame = 0; frame < 3; ++frame)
        manager.step(0.2f);
    EXPECT_EQ(manager.display, "ab");
}

} // namespace
