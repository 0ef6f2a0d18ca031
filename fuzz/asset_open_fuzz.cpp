// Opening files: the first byte of the input picks what stands where the game
// expects a file (a regular file, a folder, a FIFO, a sparse file of 64 GiB, a
// device, a link to a file elsewhere, nothing), the second byte which file that
// is (a room's format.txt, the save list, a save's text.data); the rest is the
// file's content where there is one. The file is opened as the game opens its
// assets, then read by the reader that owns it.
//
// What it proves: only a regular file of a size a reader accepts is ever
// opened. A folder, a FIFO, a device or an absurd size is refused before any
// byte is read, without a hang or a crash, and the reader goes on as if the
// file were missing (a solid one-cell room, no save listed, a save without
// variables). A regular file of up to 64 KiB opens and reads back whole.
#include "fuzz_support.hpp"

#include "base/asset_files.hpp"
#include "save/save_list.hpp"
#include "world/room.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

enum class Kind { Regular, Folder, Fifo, Huge, Device, LinkToFile, Missing, Count };
enum class Role { RoomFormat, SaveList, SaveText, Count };

constexpr std::uintmax_t hugeSize = std::uintmax_t(64) << 30;
constexpr std::size_t surelyAcceptedSize = 64 * 1024;

const char* pathOf(Role role)
{
    switch (role) {
    case Role::RoomFormat: return "Files/rooms/fz/format.txt";
    case Role::SaveList: return "Files/saves/saves.txt";
    default: return "Files/saves/a/text.data";
    }
}

void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Puts an entry of the given kind at path; false if this system cannot make one.
bool place(Kind kind, const fs::path& path, const std::string& content)
{
    std::error_code ignored;
    switch (kind) {
    case Kind::Regular: writeFile(path, content); return true;
    case Kind::Folder: return fs::create_directory(path, ignored);
    case Kind::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case Kind::Huge:
        writeFile(path, content);
        fs::resize_file(path, hugeSize, ignored);
        return !ignored;
    case Kind::Device: fs::create_symlink("/dev/zero", path, ignored); return !ignored;
    case Kind::LinkToFile:
        writeFile("elsewhere.txt", content);
        fs::create_symlink(fs::absolute("elsewhere.txt"), path, ignored);
        return !ignored;
    default: return true;
    }
}

// The game's open of an asset.
bool openAsset(std::istringstream& stream, const std::string& path)
{
    return AssetFiles::open(stream, path);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    if (size < 2)
        return 0;
    const Kind kind = static_cast<Kind>(data[0] % static_cast<int>(Kind::Count));
    const Role role = static_cast<Role>(data[1] % static_cast<int>(Role::Count));
    const std::string content = fuzz::text(data + 2, size - 2);
    const std::string path = pathOf(role);

    std::error_code ignored;
    fs::remove_all("Files", ignored);
    fs::create_directories("Files/rooms/fz");
    fs::create_directories("Files/saves/a");
    if (role != Role::SaveList)
        writeFile("Files/saves/saves.txt", "1\na\n");
    if (!place(kind, path, content))
        return 0;

    const bool mustOpen = kind == Kind::Regular && content.size() <= surelyAcceptedSize;
    const bool mustRefuse = kind == Kind::Folder || kind == Kind::Fifo || kind == Kind::Huge || kind == Kind::Device ||
                            kind == Kind::Missing;
    {
        std::istringstream stream;
        const bool opened = openAsset(stream, path);
        if ((mustOpen && !opened) || (mustRefuse && opened))
            __builtin_trap();
        if (opened) {
            const std::string read((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            if (read != content)
                __builtin_trap();
        }
    }

    // The reader that owns the file: a refused file reads as a missing one.
    switch (role) {
    case Role::RoomFormat: {
        fuzz::ScratchSave save;
        Room room("fz");
        if (mustRefuse && !(room.width == 1 && room.height == 1))
            __builtin_trap();
        break;
    }
    case Role::SaveList:
        resetSaveList();
        if (mustRefuse && !saveList().empty())
            __builtin_trap();
        resetSaveList();
        break;
    default: {
        SaveGame save("a", true);
        if (mustRefuse && !save.textVariables.empty())
            __builtin_trap();
        break;
    }
    }
    fs::remove_all("Files", ignored);
    return 0;
}
