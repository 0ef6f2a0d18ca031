#pragma once
#include <cstddef>
#include <string>

// The one rule for room ids. A room id names one folder directly under the
// rooms folder, so a save's "current_room" or a passage's target can never
// lead the game to read anything outside it: the same shape rule as a save's
// name (no "/" or "\", not starting with ".", no blank or control character,
// not empty), with a cap of its own on the length.
class RoomIds final {
public:
    static constexpr std::size_t maxLength = 64;
    // The rule in words, for reports.
    static const char* const rule;

    static bool isRoomId(const std::string& id);
};
