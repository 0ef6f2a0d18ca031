#pragma once
#include <string>

// The operating system's side of each SaveDisk step, one file per system:
// save_disk_posix.cpp and save_disk_windows.cpp. SaveDisk counts and fails the
// steps; these only do them. On failure `why` holds the reason.
namespace SaveDiskPlatform {
bool createFolder(const std::string& path, std::string& why);
// Creates or truncates the file (never following a link), writes all of content,
// with flush also puts it on the disk, and closes it.
bool writeWhole(const std::string& path, const std::string& content, bool flush, std::string& why);
bool flushFile(const std::string& path, std::string& why);
bool flushFolder(const std::string& path, std::string& why);
// Replaces a file at `to`, or an empty folder there; never a folder that holds anything.
bool rename(const std::string& from, const std::string& to, std::string& why);
// Gives the calling thread (the save's worker) less of the processor than the
// game's own threads, so that a save never takes a frame's time from them.
void yieldToTheGame();
// Ends the process at once, as a power cut or kill -9 would: no destructor, no flush.
[[noreturn]] void killNow();
}
