#ifdef _WIN32
// Windows has no flush for a folder's entries. What takes its place: every
// rename is asked to reach the disk before it returns (MOVEFILE_WRITE_THROUGH),
// every file that must last is flushed itself (FlushFileBuffers), and NTFS
// writes its own records of new entries, renames and removals to its journal
// in the order they were made. So flushFolder only checks that the folder is
// there. What a power cut can then cost: the entries made since the last rename
// (a new save's files and its marker, before its folder is swapped in) may be
// missing after the restart; the rename itself, written through, comes after
// them in the journal, so a save is found either whole in its folder or, as
// before, in its previous copy, never half-written. The save in progress at the
// cut is the one that can be lost, as on Linux.
#include "save/save_disk_platform.hpp"

#include "base/file_platform.hpp"

#include <windows.h>

namespace {
bool failWith(DWORD error, std::string& why)
{
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    why = length > 0 ? std::string(text, length) : "Windows error " + std::to_string(error);
    if (text)
        LocalFree(text);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.'))
        why.pop_back();
    return false;
}

bool writeAll(HANDLE file, const std::string& content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const std::size_t left = content.size() - done;
        const DWORD part = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, part, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}

bool SaveDiskPlatform::createFolder(const std::string& path, std::string& why)
{
    return CreateDirectoryW(FilePlatform::widePath(path).c_str(), nullptr) || failWith(GetLastError(), why);
}

bool SaveDiskPlatform::writeWhole(const std::string& path, const std::string& content, bool flush, std::string& why)
{
    // A link in the file's place is opened as itself, and so fails to be written through.
    const HANDLE file = CreateFileW(FilePlatform::widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWith(GetLastError(), why);
    const bool written = writeAll(file, content) && (!flush || FlushFileBuffers(file));
    const DWORD writeError = written ? 0 : GetLastError();
    if (!CloseHandle(file))
        return failWith(GetLastError(), why);
    return written || failWith(writeError != 0 ? writeError : ERROR_WRITE_FAULT, why);
}

bool SaveDiskPlatform::flushFile(const std::string& path, std::string& why)
{
    // FlushFileBuffers needs a handle that may write.
    const HANDLE file = CreateFileW(FilePlatform::widePath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWith(GetLastError(), why);
    const bool flushed = FlushFileBuffers(file);
    const DWORD flushError = flushed ? 0 : GetLastError();
    CloseHandle(file);
    return flushed || failWith(flushError, why);
}

bool SaveDiskPlatform::flushFolder(const std::string& path, std::string& why)
{
    return isFolder(FilePlatform::widePath(path)) || failWith(ERROR_PATH_NOT_FOUND, why);
}

bool SaveDiskPlatform::rename(const std::string& from, const std::string& to, std::string& why)
{
    const std::wstring source = FilePlatform::widePath(from);
    const std::wstring target = FilePlatform::widePath(to);
    if (isFolder(source)) {
        // MoveFileExW never replaces a folder: an empty one in the way goes first,
        // as rename() does on Linux; one that holds anything stops the rename.
        if (isFolder(target) && !RemoveDirectoryW(target.c_str()))
            return failWith(GetLastError(), why);
        return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) || failWith(GetLastError(), why);
    }
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failWith(GetLastError(), why);
}

void SaveDiskPlatform::yieldToTheGame()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

void SaveDiskPlatform::killNow()
{
    TerminateProcess(GetCurrentProcess(), 9);
    ExitProcess(9);
}
#endif
