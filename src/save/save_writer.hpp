#pragma once
#include <SFML/Config.hpp>
#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Writes a save folder on a thread of its own, so that encoding the thumbnail
// and the disk steps (SaveFolderWriter, with all its crash safety) never hold
// up a frame. Everything a write puts on the disk is handed over first, taken
// on the game thread at the moment of saving; the worker touches nothing else
// of the game. One write at a time: the game thread fills in next(), start()s
// it, and collects its outcome with poll() (never waits) or wait(). What goes
// wrong is reported on the error stream as the worker meets it; the outcome
// says whether the save reached the disk. The buffers (thumbnail pixels, PNG
// bytes) stay with the writer for its next write.
class SaveWriter final {
public:
    // One write of the folder of the save called saveName.
    struct Write {
        std::string saveName;
        // RGBA, rows from the bottom up (as SaveThumbnail reads them); empty:
        // the folder keeps the picture it has.
        std::vector<sf::Uint8> pixels;
        sf::Vector2u pictureSize;
        // The other files: name and content.
        std::vector<std::pair<std::string, std::string>> files;
    };
    // Whether the game goes on while the write runs, or waits for it: a write in
    // the background gives the game's own threads the processor first.
    enum class Pace { background, awaited };
    enum class Outcome {
        idle,   // no write started since the last was collected
        writing,   // the write under way has not finished yet
        written,   // it finished and reached the disk
        failed   // it finished and the save on disk is still the previous one
    };

    SaveWriter() = default;
    // Waits for a write under way: the program never ends in the middle of one.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The write to fill in before start(). Waits for the write under way first;
    // its outcome is then lost to poll() and wait().
    Write& next();
    // Starts writing next() on the worker thread.
    void start(Pace pace);
    // The outcome of the write started last, without waiting: written or failed
    // once (the write is then collected), writing while it runs, idle after.
    Outcome poll();
    // The same, waiting for the write under way to finish.
    Outcome wait();
    bool busy() const { return started; }

private:
    void run();
    Outcome collect();

    Write write;
    std::string pictureBytes;
    std::thread worker;
    std::atomic<bool> finished{false};
    bool started = false;   // started and not collected yet
    bool reachedDisk = false;
};
