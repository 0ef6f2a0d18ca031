/*
 * Checks RoomIds::isRoomId on a table of ids, accepting plain names of up to 64 characters and
 * rejecting empty or longer ids, leading dots, slashes, backslashes, spaces and control
 * characters.
 */
#include "world/room_ids.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RoomIds, ARoomIdIsOneFolderNameUnderTheRoomsFolder)
{
    struct Case {
        std::string id;
        bool accepted;
    };
    // 64 and 65 characters mark the length boundary, and "a..b" is the one dotted id accepted.
    const Case cases[] = {
        {"quorvin_classroom", true},
        {"hall", true},
        {"Room-2.old", true},
        {"a..b", true},   // dots inside a name lead nowhere else
        {std::string(64, 'r'), true},
        {"", false},
        {std::string(65, 'r'), false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"../../../outside/evilroom", false},
        {"../hall", false},
        {"rooms/hall", false},
        {"/tmp", false},
        {"hall\\..\\..\\x", false},
        {"two words", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {"carriage\r", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {" hall", false},
    };
    // The id is quoted in each message, so a stray space or control character shows.
    for (const Case& c : cases)
        EXPECT_EQ(RoomIds::isRoomId(c.id), c.accepted) << '"' << c.id << '"';
}

} // namespace
