/*
 * Passes each disk change of the saves through stepAllowed before the platform layer does it, so
 * that tests can count the steps and fault one. watch() clears the record and picks the failing
 * step number and fault; stepAllowed then records each step's description and, at number failAt,
 * either fails it with EIO, kills the process, or blocks in holdStep. The Hold state, under its
 * mutex and condition variable, is where the saving thread that holds and the test thread that
 * calls waitUntilHeld and release meet.
 */
#include "save/save_disk.hpp"

#include "save/save_disk_platform.hpp"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {
// A failAt of 0 never matches a step count, which starts at 1, so then steps are only recorded.
struct Watch {
    bool on = false;
    long failAt = 0;
    SaveDisk::Fault fault = SaveDisk::Fault::error;
    std::vector<std::string> steps;
};

Watch& watched()
{
    static Watch state;
    return state;
}

// A step held for a test, and whether the test let it go; the thread that
// takes the step and the test's own meet here.
struct Hold {
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
};

Hold& hold()
{
    static Hold state;
    return state;
}

void holdStep()
{
    Hold& state = hold();
    std::unique_lock<std::mutex> guard(state.lock);
    state.holding = true;
    state.changed.notify_all();
    // At most ten seconds, so a test that never releases cannot hang the writer; the predicate
    // also lets a release() made before the hold pass at once.
    state.changed.wait_for(guard, std::chrono::seconds(10), [&state] { return state.released; });
    state.holding = false;
}

// Every step passes here first: false when the watch makes this one fail.
bool stepAllowed(const std::string& what, std::string& why)
{
    Watch& state = watched();
    if (!state.on)
        return true;
    state.steps.push_back(what);
    // The record's size is this step's 1-based number: with failAt 3, the third step recorded is
    // faulted.
    if (static_cast<long>(state.steps.size()) != state.failAt)
        return true;
    if (state.fault == SaveDisk::Fault::hold) {
        holdStep();
        return true;
    }
    // killNow never returns, so what follows only runs for Fault::error.
    if (state.fault == SaveDisk::Fault::kill)
        SaveDiskPlatform::killNow();
    why = std::strerror(EIO);
    // errno is set as well, for callers that read it instead of `why`.
    errno = EIO;
    return false;
}
}

bool SaveDisk::createFolder(const std::string& path, std::string& why)
{
    if (!stepAllowed("create folder " + path, why))
        return false;
    return SaveDiskPlatform::createFolder(path, why);
}

bool SaveDisk::createFolders(const std::string& path, std::string& why)
{
    // Builds the path one part at a time: for a/b/c it tries a, then a/b, then a/b/c, skipping
    // those already folders.
    fs::path reached;
    for (const fs::path& part : fs::path(path)) {
        reached /= part;
        std::error_code ignored;
        // An error while checking counts as missing, leaving createFolder to report it.
        if (part.empty() || fs::is_directory(reached, ignored))
            continue;
        if (!createFolder(reached.generic_string(), why))
            return false;
    }
    return true;
}

bool SaveDisk::writeFile(const std::string& path, const std::string& content, std::string& why)
{
    return writeWhole(path, content, true, why);
}

bool SaveDisk::writeUnflushedFile(const std::string& path, const std::string& content, std::string& why)
{
    return writeWhole(path, content, false, why);
}

bool SaveDisk::writeWhole(const std::string& path, const std::string& content, bool flush, std::string& why)
{
    if (!stepAllowed("write " + path, why))
        return false;
    return SaveDiskPlatform::writeWhole(path, content, flush, why);
}

bool SaveDisk::flushFile(const std::string& path, std::string& why)
{
    // The && skips the platform call when the step was refused.
    return stepAllowed("flush " + path, why) && SaveDiskPlatform::flushFile(path, why);
}

bool SaveDisk::flushFolder(const std::string& path, std::string& why)
{
    return stepAllowed("flush folder " + path, why) && SaveDiskPlatform::flushFolder(path, why);
}

bool SaveDisk::rename(const std::string& from, const std::string& to, std::string& why)
{
    if (!stepAllowed("rename " + from + " -> " + to, why))
        return false;
    return SaveDiskPlatform::rename(from, to, why);
}

bool SaveDisk::removeTree(const std::string& path, std::string& why)
{
    if (!stepAllowed("remove " + path, why))
        return false;
    std::error_code error;
    // remove_all on a path that does not exist removes nothing and reports no error.
    fs::remove_all(path, error);
    if (error)
        why = error.message();
    return !error;
}

void SaveDisk::watch(long failAt, Fault fault)
{
    Watch& state = watched();
    state.on = true;
    state.failAt = failAt;
    state.fault = fault;
    state.steps.clear();
    Hold& held = hold();
    // Cleared under the lock, so a release() from an earlier watch does not let the next held step
    // pass.
    std::lock_guard<std::mutex> guard(held.lock);
    held.released = false;
}

void SaveDisk::stopWatching()
{
    watched().on = false;
}

bool SaveDisk::waitUntilHeld(double seconds)
{
    Hold& state = hold();
    std::unique_lock<std::mutex> guard(state.lock);
    // On timeout wait_for returns the predicate's value, false unless a step is held by then.
    return state.changed.wait_for(guard, std::chrono::duration<double>(seconds), [&state] { return state.holding; });
}

void SaveDisk::release()
{
    Hold& state = hold();
    std::lock_guard<std::mutex> guard(state.lock);
    state.released = true;
    state.changed.notify_all();
}

const std::vector<std::string>& SaveDisk::stepsTaken()
{
    return watched().steps;
}
