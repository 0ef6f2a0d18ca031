#pragma once

class Scene;

// The one way back to the main menu from a game in progress (the pause menu,
// the end screen): what leaving costs, and how it is done.
class MainMenuExit final {
public:
    // Whether leaving now would lose story changes that are not on disk: then
    // the player is asked first ("Save and leave" or "Don't save"). A write
    // under way is waited for first; its outcome counts.
    static bool asksFirst();
    // The question, as the pause menu's board shows it (line by line).
    static constexpr const char* question = "      Ai munca\n      nesalvata.\n Ce vrei sa faci?";

    // The answer to that question. Returns false when the save did not reach the
    // disk: the player stays, with the question still open, and nothing is lost.
    static bool saveIfAsked(bool saveFirst);

    // Replaces every scene by a new main menu at the end of the frame, handed
    // over by `from`, once a write under way has finished. Asked twice in one
    // frame, it leaves once.
    static void leave(Scene& from);

    // The player chose the main menu: leaves at once when nothing would be lost,
    // and otherwise returns true, for `from` to ask the question first.
    static bool leaveOrAsk(Scene& from);

    // Writes the game in progress; true when the save is listed and everything
    // reached the disk.
    static bool writeCurrentSave();
};
