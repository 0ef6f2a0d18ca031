#pragma once
// The console's input for the programs that play the game while the console
// runs on its own thread: the game thread hands lines over between frames and
// the console's reader waits for them, as it waits for a person typing.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <streambuf>
#include <string>
#include <vector>

// A stream buffer whose reader waits for lines that the game thread adds.
class LineFeed final : public std::streambuf {
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending.insert(pending.end(), line.begin(), line.end());
        pending.push_back('\n');
        ready.notify_one();
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        ready.notify_one();
    }

protected:
    int_type underflow() override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [this] { return !pending.empty() || closed; });
        if (pending.empty())
            return traits_type::eof();
        current.assign(pending.begin(), pending.end());
        pending.clear();
        setg(current.data(), current.data(), current.data() + current.size());
        return traits_type::to_int_type(current[0]);
    }

private:
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<char> pending;
    std::vector<char> current;
    bool closed = false;
};
