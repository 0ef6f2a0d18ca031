#pragma once
#include <cstddef>
#include <string>
#include <sys/stat.h>

// The few reading calls whose form differs between Linux and Windows, one file
// per system: file_platform_posix.cpp and file_platform_windows.cpp.
namespace FilePlatform {
// Opens a file for reading its bytes as they are: without waiting on a pipe, and
// not handed to child processes. A descriptor, or -1 with errno set.
int openForReading(const std::string& path);
// Whether the path itself is a symbolic link (or, on Windows, any reparse point).
bool isSymbolicLink(const std::string& path);
// Reads up to size bytes at offset; the count read, 0 at the end, -1 with errno set.
long long readAt(int fd, void* data, std::size_t size, long long offset);
// What a file is, and its size: on Windows the 64-bit form, whose size does not
// wrap past 4 GB as the plain one's does. 0, or -1 with errno set.
#ifdef _WIN32
using FileInfo = struct _stat64;
#else
using FileInfo = struct stat;
#endif
int infoOf(const std::string& path, FileInfo& info);
int infoOf(int fd, FileInfo& info);
// Makes the program's own folder the working folder, where files/ lies. On
// Windows the program does it itself, so a shortcut that starts it elsewhere
// still finds the game; on Linux the release's launcher does it, and this
// does nothing.
void enterProgramFolder();
#ifdef _WIN32
// The UTF-16 form of a UTF-8 path, as Windows' wide calls take it.
std::wstring widePath(const std::string& path);
#endif
}
