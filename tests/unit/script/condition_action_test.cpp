/*
 * These tests cover ConditionAction, the 'b' record. Its first line is a condition, and it reads
 * one child record for each outcome of that condition. Tests replace the children with
 * LoggingChild objects that write every call into one shared log, so they can see which child gets
 * the per-frame calls and that set-up calls reach every child in order. GameStateFixture supplies
 * the save whose variables and inventory the conditions read.
 */
#include "script/condition_action.hpp"

#include "script/action_reader.hpp"
#include "script/variable_action.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// A child that writes every call it gets into a shared log, prefixed by its name.
class LoggingChild final : public Action {
public:
    // Only a pointer to the log is kept, so the vector must outlive the child.
    LoggingChild(std::string childName, std::vector<std::string>& callLog) : name(std::move(childName)), log(&callLog) {}

    void drawFront(sf::RenderTarget&, sf::RenderStates) const override { note("drawFront"); }
    void drawBack(sf::RenderTarget&, sf::RenderStates) const override { note("drawBack"); }
    void update(float) override { note("update"); }
    // The base class records the room first, and then the call is logged; the comma simply
    // sequences the two.
    void setRoom(Room* r) override { Action::setRoom(r), note("setRoom"); }
    void setPlayer(Player* p) override { Action::setPlayer(p), note("setPlayer"); }
    void addCell(int c, int r) override { note("addCell " + std::to_string(c) + "," + std::to_string(r)); }
    void beforeCells() override { note("beforeCells"); }
    void afterCells() override { note("afterCells"); }
    void ready() override { note("ready"); }
    void trigger() override { note("trigger"); }
    void reposition() override { note("reposition"); }
    void onSceneReturn() override { note("onSceneReturn"); }
    void onKeyPressed(sf::Keyboard::Key) override { note("key"); }

private:
    // This is const so that the const draw methods can log; writing through the stored pointer is
    // allowed from a const method.
    void note(const std::string& call) const { log->push_back(name + " " + call); }
    std::string name;
    std::vector<std::string>* log;
};

// This returns null when the record is not a branch. release() followed by rewrapping moves
// ownership to the derived pointer type, so the object is deleted only once.
std::unique_ptr<ConditionAction> readBranch(const std::string& text)
{
    std::istringstream in(text);
    std::unique_ptr<Action> action = readAction(in, "room");
    auto* branch = dynamic_cast<ConditionAction*>(action.get());
    if (!branch)
        return nullptr;
    action.release();
    return std::unique_ptr<ConditionAction>(branch);
}

// Replaces the children by logging ones named child0, child1, ...
void logChildren(ConditionAction& branch, std::vector<std::string>& log)
{
    // Only existing slots are replaced and the child count stays the same, so the tests still rely
    // on the reader having read one child per outcome.
    for (std::size_t i = 0; i < branch.children.size(); ++i)
        branch.children[i] = std::make_unique<LoggingChild>("child" + std::to_string(i), log);
}

// This makes every per-frame call except update. The texture is never created, which is harmless
// because logging children do not draw.
void everyCall(ConditionAction& branch)
{
    sf::RenderTexture target;
    branch.drawBack(target, {});
    branch.drawFront(target, {});
    branch.trigger();
    branch.onKeyPressed(sf::Keyboard::Z);
}

TEST(ConditionAction, ReadsOneChildPerOutcomeIncludingNestedBranches)
{
    // "var a 0 1" has two intervals, so the branch reads two children: the 'v' record, and a
    // nested branch whose "var b 0" gives one child. The indented count still reads, and the final
    // "1 z" record is left in the stream.
    const auto branch = readBranch("1 b\nvar a 0 1\n"
                                   "2 v\nx\n= 1\n"
                                   "1 b\nvar b 0\n"
                                   "  2 v\ny\n= 2\n"
                                   "1 z\nafter\n");
    ASSERT_NE(branch, nullptr);
    ASSERT_EQ(branch->children.size(), 2u);
    EXPECT_NE(dynamic_cast<VariableAction*>(branch->children[0].get()), nullptr);
    auto* nested = dynamic_cast<ConditionAction*>(branch->children[1].get());
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->children.size(), 1u);
    EXPECT_EQ(nested->children[0]->lines, (std::vector<std::string>{"y", "= 2"}));
}

// A fuzzer's find: branch records nested a hundred thousand deep read themselves
// off the end of the stack. Past 64 levels a branch is cut, reported, and reads no children.
TEST(ConditionAction, BranchesNestedBeyondAnyStoryAreCutAndReported)
{
    // Each level is a one-outcome branch whose only child is the next branch.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "1 b\nvar x 0\n";
    CapturedStream errors(std::cerr);
    std::istringstream in(nested);
    std::unique_ptr<Action> top = readAction(in, "deep.txt");
    int depth = 0;
    // This walks down the first child while it is still a branch; the cut branch at level 64 has
    // no children, which ends the walk.
    for (Action* level = top.get(); auto* branch = dynamic_cast<ConditionAction*>(level);) {
        ++depth;
        level = branch->children.empty() ? nullptr : branch->children[0].get();
    }
    EXPECT_EQ(depth, 64);
    EXPECT_NE(errors.text().find("nested more than 64 deep"), std::string::npos) << errors.text();
}

TEST(ConditionAction, TheActiveChildFollowsTheVariableFromUpdateToUpdate)
{
    GameStateFixture state;
    auto branch = readBranch("1 b\nvar chest_open 0 1\n0 x\n0 x\n");
    ASSERT_NE(branch, nullptr);
    std::vector<std::string> log;
    logChildren(*branch, log);

    // Each case: the calls that still reach the child of the previous outcome
    // before the next update, then those after it.
    struct Case {
        int chestOpen;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const std::vector<std::string> child0{"child0 drawBack", "child0 drawFront", "child0 trigger", "child0 key"};
    const std::vector<std::string> child1{"child1 drawBack", "child1 drawFront", "child1 trigger", "child1 key"};
    std::vector<std::string> updated1{"child1 update"};
    updated1.insert(updated1.end(), child1.begin(), child1.end());
    std::vector<std::string> updated0{"child0 update"};
    updated0.insert(updated0.end(), child0.begin(), child0.end());
    // With 1, child1 is chosen by the update; before the first update no child gets calls. Setting
    // 0 still reaches child1 until the next update, so the choice changes only in update().
    // Setting 2 matches neither interval of "0 1", so after the update no child is reached.
    const Case cases[] = {{1, {}, updated1}, {0, child1, updated0}, {2, child0, {}}};
    for (const Case& c : cases) {
        state.save->setNumber(c.chestOpen, "chest_open");
        log.clear();
        everyCall(*branch);
        EXPECT_EQ(log, c.before) << c.chestOpen;
        log.clear();
        branch->update(0.016f);
        everyCall(*branch);
        EXPECT_EQ(log, c.after) << c.chestOpen;
    }
}

// A 'give' condition runs once. Its first update reaches child1 and puts two apples in slot 0.
// Later updates reach no child and give nothing more.
TEST(ConditionAction, AnInventoryBranchIsActiveForOneUpdateOnly)
{
    GameStateFixture state;
    state.addStandardItems();
    auto branch = readBranch("1 b\ninv give apple 2\n0 x\n0 x\n");
    ASSERT_NE(branch, nullptr);
    std::vector<std::string> log;
    logChildren(*branch, log);
    branch->update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"child1 update"}));
    EXPECT_EQ(state.save->getText("inventory_slot_0"), "apple");
    EXPECT_EQ(state.save->getNumber("inventory_count_0"), 2);
    log.clear();
    branch->update(0.016f);
    everyCall(*branch);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.save->getNumber("inventory_count_0"), 2) << "the gift happens once";
}

TEST(ConditionAction, SetUpCallsReachEveryChild)
{
    auto branch = readBranch("1 b\nvar v 0 1\n0 x\n0 x\n");
    ASSERT_NE(branch, nullptr);
    std::vector<std::string> log;
    logChildren(*branch, log);
    // Each call goes to the children in child order, and all children receive one call before the
    // next call starts.
    branch->setRoom(nullptr);
    branch->setPlayer(nullptr);
    branch->beforeCells();
    branch->addCell(3, 4);
    branch->afterCells();
    branch->ready();
    branch->reposition();
    branch->onSceneReturn();
    const std::vector<std::string> expected{
        "child0 setRoom",     "child1 setRoom",    "child0 setPlayer",  "child1 setPlayer",
        "child0 beforeCells", "child1 beforeCells", "child0 addCell 3,4", "child1 addCell 3,4",
        "child0 afterCells",  "child1 afterCells",  "child0 ready",      "child1 ready",
        "child0 reposition",  "child1 reposition",  "child0 onSceneReturn", "child1 onSceneReturn"};
    EXPECT_EQ(log, expected);
}

TEST(ConditionAction, AnUnknownConditionReadsNoChildren)
{
    // "maybe it" is no known condition, so no children are read. The "1 g" record that follows
    // stays in the stream, and update leaves current null.
    std::istringstream in("1 b\nmaybe it\n1 g\napple\n");
    CapturedStream errors(std::cerr);
    std::unique_ptr<Action> action = readAction(in, "room");
    auto* branch = dynamic_cast<ConditionAction*>(action.get());
    ASSERT_NE(branch, nullptr);
    EXPECT_TRUE(branch->children.empty());
    EXPECT_NE(errors.text().find("unknown condition \"maybe it\""), std::string::npos) << errors.text();
    branch->update(0.016f);
    EXPECT_EQ(branch->current, nullptr);
    std::unique_ptr<Action> next = readAction(in, "room");
    EXPECT_EQ(next->lines, (std::vector<std::string>{"apple"})) << "the next record is read as a record of its own";
}

TEST(ConditionAction, AStreamThatEndsEarlyGivesFewerChildren)
{
    GameStateFixture state;
    CapturedStream errors(std::cerr);
    // Three intervals ask for three children, but the stream holds one record. The reader stops
    // early with a report; v = 2 selects the third outcome, which has no child, so current stays
    // null.
    auto branch = readBranch("1 b\nvar v 0 1 2\n0 x\n");
    ASSERT_NE(branch, nullptr);
    EXPECT_LT(branch->children.size(), 3u);
    EXPECT_FALSE(errors.text().empty());
    state.save->setNumber(2, "v");
    branch->update(0.016f);
    EXPECT_EQ(branch->current, nullptr);
}

} // namespace
