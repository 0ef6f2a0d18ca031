#include "save/save_folder_writer.hpp"

#include "core/data_errors.hpp"
#include "save/png_writer.hpp"
#include "save/save_list.hpp"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const std::string savesFolder = "Files/saves";

bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// ".text.tmp.data" beside "text.data": the extension stays last, because the
// graphics library picks the picture format from it.
std::string temporaryPathFor(const std::string& path)
{
    const fs::path target(path);
    return (target.parent_path() / ("." + target.stem().string() + ".tmp" + target.extension().string())).string();
}

std::string parentOf(const std::string& path)
{
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

bool syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

bool syncFile(const std::string& path)
{
    return syncPath(path, O_RDONLY);
}

// Makes renames and new entries inside a folder durable.
void syncFolder(const std::string& path)
{
    syncPath(path, O_RDONLY | O_DIRECTORY);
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

// The graphics library reports a picture saved even when the disk took only part
// of it (it does not check its writes). A PNG written whole ends with its IEND chunk.
bool endsAsAPng(const std::string& path)
{
    static const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in.is_open() || in.tellg() < std::streamoff(sizeof iend))
        return false;
    in.seekg(-std::streamoff(sizeof iend), std::ios::end);
    unsigned char last[sizeof iend] = {};
    in.read(reinterpret_cast<char*>(last), sizeof last);
    return in.gcount() == std::streamsize(sizeof last) && std::equal(std::begin(last), std::end(last), iend);
}

bool renameInto(const std::string& from, const std::string& to, std::string& why)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (error)
        why = error.message();
    return !error;
}

bool removeTree(const std::string& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (error) {
        DataErrors::report(path, 0, "cannot be removed: " + error.message());
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}
}

SaveFolderWriter::SaveFolderWriter(const std::string& saveName) : name(saveName), newFolder(newFolderOf(saveName))
{
    if (!ensureSavesFolder()) {
        good = false;
        return;
    }
    recover(name);
    // The save's own folder exists before any new one is started, so a missing
    // "<name>/" beside ".<name>.new/" can only mean an interrupted swap.
    std::error_code error;
    fs::create_directory(folderOf(name), error);
    if (error) {
        fail(folderOf(name), "cannot be created: " + error.message());
        return;
    }
    if (exists(newFolder) || exists(oldFolderOf(name))) {
        fail(newFolder, "a leftover of an earlier write is in the way");
        return;
    }
    fs::create_directory(newFolder, error);
    if (error)
        fail(newFolder, "cannot be created: " + error.message());
}

SaveFolderWriter::~SaveFolderWriter()
{
    if (!committed && exists(newFolder))
        removeTree(newFolder);
}

void SaveFolderWriter::fail(const std::string& path, const std::string& message)
{
    DataErrors::report(path, 0, message + "; the save stays as it was");
    good = false;
}

void SaveFolderWriter::writeFile(const std::string& fileName, const std::string& content)
{
    if (good && !writeFileSafely(newFolder + "/" + fileName, content))
        fail(folderOf(name), "could not write " + fileName);
}

bool SaveFolderWriter::writePicture(const std::string& fileName, const sf::Image& picture)
{
    if (!good)
        return false;
    const std::string path = newFolder + "/" + fileName;
    const std::string temporary = temporaryPathFor(path);
    std::string why;
    if (PngWriter::write(picture, temporary) && endsAsAPng(temporary) && syncFile(temporary) &&
        renameInto(temporary, path, why))
        return true;
    DataErrors::report(path, 0, "the picture could not be written whole");
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
}

void SaveFolderWriter::keepOldFile(const std::string& fileName)
{
    const std::string oldPath = folderOf(name) + "/" + fileName;
    std::string content;
    if (good && exists(oldPath) && readWholeFile(oldPath, content))
        writeFile(fileName, content);
}

bool SaveFolderWriter::commit()
{
    if (!good)
        return false;
    syncFolder(newFolder);
    const std::string folder = folderOf(name);
    const std::string oldFolder = oldFolderOf(name);
    std::string why;
    const bool hadFolder = exists(folder);
    if (hadFolder && !renameInto(folder, oldFolder, why)) {
        fail(folder, "cannot be replaced: " + why);
        return false;
    }
    if (!renameInto(newFolder, folder, why)) {
        std::string ignored;
        if (hadFolder)
            renameInto(oldFolder, folder, ignored);
        fail(folder, "cannot be replaced: " + why);
        return false;
    }
    committed = true;
    syncFolder(savesFolder);
    if (hadFolder)
        removeTree(oldFolder);
    return true;
}

std::string SaveFolderWriter::folderOf(const std::string& saveName)
{
    return savesFolder + "/" + saveName;
}

std::string SaveFolderWriter::newFolderOf(const std::string& saveName)
{
    return savesFolder + "/." + saveName + ".new";
}

std::string SaveFolderWriter::oldFolderOf(const std::string& saveName)
{
    return savesFolder + "/." + saveName + ".old";
}

bool SaveFolderWriter::writeFileSafely(const std::string& path, const std::string& content)
{
    const std::string temporary = temporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        DataErrors::report(path, 0, std::string("cannot be written: ") + std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    std::string why = "the disk refused the data";
    if (written && closed && renameInto(temporary, path, why)) {
        syncFolder(parentOf(path));
        return true;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    DataErrors::report(path, 0, "cannot be written: " + why);
    return false;
}

void SaveFolderWriter::recover(const std::string& saveName)
{
    const std::string folder = folderOf(saveName);
    const std::string newer = newFolderOf(saveName);
    const std::string older = oldFolderOf(saveName);
    std::string why;
    if (!exists(folder)) {
        if (exists(newer)) {
            if (renameInto(newer, folder, why))
                DataErrors::report(folder, 0, "finished a save that was interrupted");
            else
                DataErrors::report(newer, 0, "cannot be put in place: " + why);
        } else if (exists(older)) {
            if (renameInto(older, folder, why))
                DataErrors::report(folder, 0, "put back as it was before an interrupted save");
            else
                DataErrors::report(older, 0, "cannot be put back: " + why);
        }
    }
    if (exists(folder)) {
        if (exists(newer))
            removeTree(newer);
        if (exists(older))
            removeTree(older);
    }
    syncFolder(savesFolder);
}

void SaveFolderWriter::recoverAll(const std::vector<std::string>& listedNames)
{
    for (const std::string& saveName : listedNames)
        recover(saveName);
    // Every entry whose name starts with "." is a temporary of ours; those of
    // listed saves were settled above, the rest belong to nothing.
    std::vector<std::string> strays;
    std::error_code error;
    for (fs::directory_iterator entry(savesFolder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string entryName = entry->path().filename().string();
        if (entryName.size() > 1 && entryName[0] == '.')
            strays.push_back(entry->path().string());
    }
    for (const std::string& stray : strays)
        removeTree(stray);
}

bool SaveFolderWriter::detachSaveFolder(const std::string& saveName)
{
    const std::string folder = folderOf(saveName);
    if (!exists(folder))
        return true;
    const std::string older = oldFolderOf(saveName);
    if (exists(older) && !removeTree(older))
        return false;
    std::string why;
    if (!renameInto(folder, older, why)) {
        DataErrors::report(folder, 0, "cannot be removed: " + why);
        return false;
    }
    syncFolder(savesFolder);
    return true;
}

void SaveFolderWriter::removeLeftovers(const std::string& saveName)
{
    for (const std::string& leftover : {oldFolderOf(saveName), newFolderOf(saveName)})
        if (exists(leftover))
            removeTree(leftover);
}

bool SaveFolderWriter::ensureSavesFolder()
{
    std::error_code error;
    if (fs::is_directory(savesFolder, error))
        return true;
    fs::create_directories(savesFolder, error);
    if (error) {
        DataErrors::report(savesFolder, 0, "cannot be created: " + error.message());
        return false;
    }
    return true;
}

bool SaveFolderWriter::isSaveFolderName(const std::string& saveName)
{
    if (saveName.empty() || saveName.size() > maxSaveNameLength || saveName[0] == '.')
        return false;
    for (const char c : saveName) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 127 || c == '/' || c == '\\')
            return false;
    }
    return true;
}
