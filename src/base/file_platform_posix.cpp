/*
 * POSIX forms of the platform reading calls; readAt uses pread, which reads at an offset without
 * moving the descriptor's position.
 */
#ifndef _WIN32
#include "base/file_platform.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int FilePlatform::openForReading(const std::string& path)
{
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer; O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

bool FilePlatform::isSymbolicLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int FilePlatform::infoOf(const std::string& path, FileInfo& info)
{
    return ::stat(path.c_str(), &info);
}

int FilePlatform::infoOf(int fd, FileInfo& info)
{
    return ::fstat(fd, &info);
}

long long FilePlatform::readAt(int fd, void* data, std::size_t size, long long offset)
{
    return ::pread(fd, data, size, static_cast<off_t>(offset));
}

void FilePlatform::enterProgramFolder()
{
}
#endif
