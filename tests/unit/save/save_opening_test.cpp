#include "save/save_opening.hpp"

#include "save/save_game.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The room a save goes on in: its own when it names a room id, else the
// classroom, with the reason on the error stream.
TEST(SaveOpening, ASaveGoesOnInItsRoomOrElseInTheClassroom)
{
    const struct {
        const char* currentRoom;
        const char* played;
        const char* told;
    } cases[] = {
        {"quorvin_library", "quorvin_library", ""},
        {"", "quorvin_classroom", "names no current room"},
        {"../outside", "quorvin_classroom", "is not a room id"},
        {"a/b", "quorvin_classroom", "is not a room id"},
        {".hidden", "quorvin_classroom", "is not a room id"},
    };
    for (const auto& c : cases) {
        GameStateFixture state;
        CapturedStream errors(std::cerr);
        state.save->setText("current_room", c.currentRoom);
        EXPECT_EQ(SaveOpening::roomToPlay(*state.save), c.played) << c.currentRoom;
        if (*c.told)
            EXPECT_NE(errors.text().find(c.told), std::string::npos) << errors.text();
        else
            EXPECT_EQ(errors.text(), "");
    }
}

} // namespace
