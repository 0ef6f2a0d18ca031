/*
 * These tests cover createAction's choice of action kind for each type character. When a record
 * has too few lines for its kind, it is reported as "type 'c' needs ..." and a plain Action is
 * returned with its lines kept. A passage ('t') target that is not a room id is reported with its
 * file and line.
 */
#include "script/action_reader.hpp"

#include "script/condition_action.hpp"
#include "script/interact_action.hpp"
#include "script/inventory_action.hpp"
#include "script/render_action.hpp"
#include "script/teleport_action.hpp"
#include "script/variable_action.hpp"
#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <typeindex>

namespace {

TEST(CreateAction, BuildsTheKindOfEachTypeCharacter)
{
    struct Case {
        char type;
        std::vector<std::string> lines;
        std::type_index kind;
    };
    // These are the fewest lines each kind accepts: none for 'a', one for 'b' and 'g', and two for
    // 'i', 't' and 'v'.
    const Case cases[] = {
        {'a', {}, typeid(InteractAction)},
        {'a', {"* Hi"}, typeid(InteractAction)},
        {'b', {"var v 0"}, typeid(ConditionAction)},
        {'i', {"statue.png", "back"}, typeid(RenderAction)},
        {'t', {"hall", "-x"}, typeid(TeleportAction)},
        {'v', {"coins", "+= 1"}, typeid(VariableAction)},
        {'g', {"apple"}, typeid(InventoryAction)},
        {'g', {"apple", "2"}, typeid(InventoryAction)},
    };
    for (const Case& c : cases) {
        CapturedStream errors(std::cerr);
        std::unique_ptr<Action> action = createAction(c.type, c.lines);
        EXPECT_EQ(std::type_index(typeid(*action)), c.kind) << c.type;
        EXPECT_EQ(action->lines, c.lines) << c.type;
        EXPECT_EQ(errors.text(), "") << c.type;
    }
}

TEST(CreateAction, ARecordTooShortForItsKindIsReportedAndDoesNothing)
{
    struct Case {
        char type;
        std::vector<std::string> lines;
    };
    // Each case is one line short of the minimum in the table above.
    const Case cases[] = {{'b', {}}, {'i', {"statue.png"}}, {'t', {"hall"}}, {'v', {"coins"}}, {'g', {}}};
    for (const Case& c : cases) {
        CapturedStream errors(std::cerr);
        std::unique_ptr<Action> action = createAction(c.type, c.lines);
        EXPECT_EQ(std::type_index(typeid(*action)), std::type_index(typeid(Action))) << c.type;
        EXPECT_EQ(action->lines, c.lines) << c.type;
        EXPECT_NE(errors.text().find(std::string("type '") + c.type + "' needs"), std::string::npos) << errors.text();
    }
}

// A passage leads only into the rooms folder: a target that is no room id is
// reported with its file and line and gives a plain action that leads nowhere.
TEST(CreateAction, APassageToNoRoomIdIsReportedAndLeadsNowhere)
{
    // Targets with path parts, a leading slash or dot, or a space are all rejected.
    for (const char* target : {"../../outside/evilroom", "..", "/etc", "two words", ".hidden"}) {
        std::istringstream in(std::string("\n2 t\n") + target + "\n-x\n");
        CapturedStream errors(std::cerr);
        std::unique_ptr<Action> action = readAction(in, "rooms/hall/format.txt");
        EXPECT_EQ(std::type_index(typeid(*action)), std::type_index(typeid(Action))) << target;
        EXPECT_EQ(errors.text().rfind(std::string("rooms/hall/format.txt:3: passage target \"") + target +
                                          "\" is not a room id", 0),
                  0u)
            << errors.text();
    }
}

} // namespace
