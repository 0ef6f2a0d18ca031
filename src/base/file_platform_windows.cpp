#ifdef _WIN32
#include "base/file_platform.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::wstring FilePlatform::widePath(const std::string& path)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

// Windows opens no pipe by a file's path in a game folder, so nothing here can block;
// binary mode keeps the bytes as they are on the disk.
int FilePlatform::openForReading(const std::string& path)
{
    return ::_wopen(widePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool FilePlatform::isSymbolicLink(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int FilePlatform::infoOf(const std::string& path, FileInfo& info)
{
    return ::_wstat64(widePath(path).c_str(), &info);
}

int FilePlatform::infoOf(int fd, FileInfo& info)
{
    return ::_fstat64(fd, &info);
}

// One stream reads each descriptor, so a seek then a read stands for pread.
long long FilePlatform::readAt(int fd, void* data, std::size_t size, long long offset)
{
    if (::_lseeki64(fd, offset, SEEK_SET) < 0)
        return -1;
    const unsigned int part = size > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(size);
    return ::_read(fd, data, part);
}

void FilePlatform::enterProgramFolder()
{
    // The longest path Windows names, in UTF-16 units.
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return;  // the game then reads from wherever it was started, as before
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return;
    path.resize(slash);
    SetCurrentDirectoryW(path.c_str());
}
#endif
