/*
 * Carries out each SaveDisk step with POSIX calls on every system but Windows. Each function
 * returns true on success, or false with `why` set to the strerror text of the error that stopped
 * it. Descriptors are opened with O_CLOEXEC, and writes and flushes close them even after a
 * failure, keeping the earlier error for the report.
 */
#ifndef _WIN32
#include "save/save_disk_platform.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace {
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
        // A write cut short by a signal is simply tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes also counts as a failure, so the loop cannot spin without progress.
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
    // Saved before close, which may overwrite errno.
    const int flushError = errno;
    // A failed close is reported ahead of a failed fsync.
    if (::close(fd) != 0)
        return failWith(errno, why);
    return flushed || failWith(flushError, why);
}
}

bool SaveDiskPlatform::createFolder(const std::string& path, std::string& why)
{
    return ::mkdir(path.c_str(), 0755) == 0 || failWith(errno, why);
}

bool SaveDiskPlatform::writeWhole(const std::string& path, const std::string& content, bool flush, std::string& why)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return failWith(errno, why);
    // errno is cleared first so that a write returning 0, which sets no errno, is told apart and
    // reported as EIO.
    errno = 0;
    const bool written = writeAll(fd, content) && (!flush || ::fsync(fd) == 0);
    const int writeError = errno != 0 ? errno : EIO;
    if (::close(fd) != 0)
        return failWith(errno, why);
    return written || failWith(writeError, why);
}

bool SaveDiskPlatform::flushFile(const std::string& path, std::string& why)
{
    return flushPath(path, O_RDONLY | O_NOFOLLOW, why);
}

bool SaveDiskPlatform::flushFolder(const std::string& path, std::string& why)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return flushPath(path, O_RDONLY | O_DIRECTORY, why);
}

bool SaveDiskPlatform::rename(const std::string& from, const std::string& to, std::string& why)
{
    return ::rename(from.c_str(), to.c_str()) == 0 || failWith(errno, why);
}

void SaveDiskPlatform::yieldToTheGame()
{
#ifdef __linux__
    // On Linux each thread has a nice value of its own; ten steps below the
    // game's threads it still takes any time they leave.
    const int current = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), current + 10);
#endif
}

void SaveDiskPlatform::killNow()
{
    ::kill(::getpid(), SIGKILL);
    // Keeps the function from returning if kill ever does.
    std::abort();
}
#endif
