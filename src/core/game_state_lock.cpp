#include "core/game_state_lock.hpp"

#include <atomic>

namespace {
std::mutex stateMutex;
std::condition_variable consoleDone;
int consoleWaiting = 0;   // guarded by stateMutex
std::atomic<int> asking{0};  // from a command's first step until it holds the lock
}

GameStateLock::GameFrame::GameFrame() : hold(stateMutex)
{
    // A console command that asked for the lock goes first.
    consoleDone.wait(hold, [] { return consoleWaiting == 0; });
}

GameStateLock::GameFrame::~GameFrame() = default;

GameStateLock::ConsoleCommand::ConsoleCommand() : hold(stateMutex, std::defer_lock)
{
    ++asking;
    {
        std::lock_guard<std::mutex> announce(stateMutex);
        ++consoleWaiting;
    }
    hold.lock();
    --asking;
}

GameStateLock::ConsoleCommand::~ConsoleCommand()
{
    --consoleWaiting;
    hold.unlock();
    consoleDone.notify_all();
}

int GameStateLock::commandsAsking()
{
    return asking.load();
}
