#pragma once
#include <condition_variable>
#include <mutex>

// Keeps the developer console and the game thread apart: the game thread holds
// this lock for the whole of each frame (events, updates, requests, drawing),
// and the console runs each command under it. When the console asks for the
// lock, the game thread lets it in at the end of the current frame before
// starting the next one, so a command never waits more than a frame.
class GameStateLock final {
public:
    class GameFrame final {      // held by the game thread during one frame
    public:
        GameFrame();
        ~GameFrame();
    private:
        std::unique_lock<std::mutex> hold;
    };
    class ConsoleCommand final { // held by the console thread during one command
    public:
        ConsoleCommand();
        ~ConsoleCommand();
    private:
        std::unique_lock<std::mutex> hold;
    };
    // How many console commands have asked for the lock and do not hold it yet:
    // a command blocked for good (after endConsole) stays counted here.
    static int commandsAsking();
};
