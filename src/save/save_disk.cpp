#include "save/save_disk.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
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

// Every step passes here first: false when the watch makes this one fail.
bool stepAllowed(const std::string& what, std::string& why)
{
    Watch& state = watched();
    if (!state.on)
        return true;
    state.steps.push_back(what);
    if (static_cast<long>(state.steps.size()) != state.failAt)
        return true;
    if (state.fault == SaveDisk::Fault::kill)
        ::kill(::getpid(), SIGKILL);
    why = std::strerror(EIO);
    errno = EIO;
    return false;
}

bool failWith(int error, std::string& why)
{
    why = std::strerror(error);
    return false;
}

bool writeAll(int fd, const std::string& content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool flushPath(const std::string& path, int flags, std::string& why)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return failWith(errno, why);
    const bool flushed = ::fsync(fd) == 0;
    const int flushError = errno;
    if (::close(fd) != 0)
        return failWith(errno, why);
    return flushed || failWith(flushError, why);
}
}

bool SaveDisk::createFolder(const std::string& path, std::string& why)
{
    if (!stepAllowed("create folder " + path, why))
        return false;
    return ::mkdir(path.c_str(), 0755) == 0 || failWith(errno, why);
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
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return failWith(errno, why);
    errno = 0;
    const bool written = writeAll(fd, content) && (!flush || ::fsync(fd) == 0);
    const int writeError = errno != 0 ? errno : EIO;
    if (::close(fd) != 0)
        return failWith(errno, why);
    return written || failWith(writeError, why);
}

bool SaveDisk::flushFile(const std::string& path, std::string& why)
{
    return stepAllowed("flush " + path, why) && flushPath(path, O_RDONLY | O_NOFOLLOW, why);
}

bool SaveDisk::flushFolder(const std::string& path, std::string& why)
{
    return stepAllowed("flush folder " + path, why) && flushPath(path, O_RDONLY | O_DIRECTORY, why);
}

bool SaveDisk::rename(const std::string& from, const std::string& to, std::string& why)
{
    if (!stepAllowed("rename " + from + " -> " + to, why))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0 || failWith(errno, why);
}

bool SaveDisk::removeTree(const std::string& path, std::string& why)
{
    if (!stepAllowed("remove " + path, why))
        return false;
    std::error_code error;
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
}

void SaveDisk::stopWatching()
{
    watched().on = false;
}

const std::vector<std::string>& SaveDisk::stepsTaken()
{
    return watched().steps;
}
