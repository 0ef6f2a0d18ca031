/*
 * Serves an asset to SFML piece by piece through a descriptor from AssetFiles::openChecked. open
 * fixes the length from the open descriptor's size. read fetches from the tracked position by
 * explicit offset and never goes past that length, and seek only moves the tracked position. close
 * resets all three fields, so a closed stream answers -1 to read, seek, tell and getSize.
 */
#include "base/checked_file_stream.hpp"

#include "base/asset_files.hpp"
#include "base/file_platform.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

CheckedFileStream::~CheckedFileStream()
{
    close();
}

void CheckedFileStream::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    length = 0;
    position = 0;
}

bool CheckedFileStream::open(const std::string& path, std::uint64_t maxBytes)
{
    // Closing first lets one stream be opened again without leaking the descriptor it held before.
    close();
    fd = AssetFiles::openChecked(path, maxBytes);
    if (fd < 0)
        return false;
    FilePlatform::FileInfo info {};
    if (FilePlatform::infoOf(fd, info) != 0) {
        close();
        return false;
    }
    length = static_cast<sf::Int64>(info.st_size);
    return true;
}

sf::Int64 CheckedFileStream::read(void* data, sf::Int64 size)
{
    if (fd < 0 || size < 0)
        return -1;
    // Clamps to what is left: length 100, position 90 and size 20 give wanted 10.
    const sf::Int64 wanted = size < length - position ? size : length - position;
    sf::Int64 got = 0;
    while (got < wanted) {
        const long long part = FilePlatform::readAt(fd, static_cast<char*>(data) + got,
                                                    static_cast<std::size_t>(wanted - got), position + got);
        if (part < 0 && errno == EINTR)
            continue;
        // An error after some bytes have arrived ends the read with those bytes; only an error
        // before any arrive gives -1.
        if (part < 0 && got == 0)
            return -1;
        if (part <= 0)
            break;   // the file was cut short since it was opened: what is there is all there is
        got += part;
    }
    position += got;
    return got;
}

sf::Int64 CheckedFileStream::seek(sf::Int64 to)
{
    if (fd < 0 || to < 0 || to > length)
        return -1;
    position = to;
    return position;
}

sf::Int64 CheckedFileStream::tell()
{
    return fd < 0 ? -1 : position;
}

sf::Int64 CheckedFileStream::getSize()
{
    return fd < 0 ? -1 : length;
}
