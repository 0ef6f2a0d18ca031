#include "base/asset_files.hpp"

#include "base/data_errors.hpp"
#include "base/file_platform.hpp"
#include "base/pixel_opacity.hpp"
#include "base/png_reader.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
const std::string savesFolder = "Files/saves/";

bool exists(const std::string& path)
{
    FilePlatform::FileInfo info {};
    return FilePlatform::infoOf(path, info) == 0;
}

// A path inside the saves folder whose save folder or file is a symbolic link.
bool linkInSaves(const std::string& path)
{
    if (path.compare(0, savesFolder.size(), savesFolder) != 0)
        return false;
    for (std::size_t slash = path.find('/', savesFolder.size()); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (part.size() > savesFolder.size() && FilePlatform::isSymbolicLink(part))
            return true;
        if (slash == std::string::npos)
            return false;
    }
}

AssetFiles::Check checkInfo(const FilePlatform::FileInfo& info, std::uint64_t maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return AssetFiles::Check::NotRegular;
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return AssetFiles::Check::TooLarge;
    return AssetFiles::Check::Readable;
}

// Why a file that is there is refused, as the end of a sentence about it
// ("it is not a regular file ..."); empty for a readable or missing file.
std::string reasonOf(AssetFiles::Check check, std::uint64_t maxBytes)
{
    switch (check) {
    case AssetFiles::Check::NotRegular:
        return "it is not a regular file (a folder, a pipe or a device)";
    case AssetFiles::Check::TooLarge:
        return "it is larger than the " + std::to_string(maxBytes) + " bytes this file may hold";
    case AssetFiles::Check::LinkInSaves:
        return "it is a symbolic link inside the saves folder";
    default:
        return std::string();
    }
}

// Reports a refused file; a missing one is left to the caller, which knows what it means.
void reportRefusal(const std::string& path, AssetFiles::Check check, std::uint64_t maxBytes)
{
    const std::string why = reasonOf(check, maxBytes);
    if (!why.empty())
        DataErrors::report(path, 0, why.substr(std::string("it ").size()) + "; treated as missing");
}

class Descriptor final {
public:
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};
}

std::string AssetFiles::resolve(const std::string& path)
{
    if (path.compare(0, 6, "files/") != 0)
        return path;
#ifndef _WIN32
    if (exists(path))
        return path;
#endif
    // (Windows folds case: there "files/" is always the Files/ folder, named as it is spelled.)
    std::string upper = "Files/" + path.substr(6);
    if (exists(upper))
        return upper;
    return path;
}

AssetFiles::Check AssetFiles::check(const std::string& path, std::uint64_t maxBytes)
{
    if (linkInSaves(path))
        return Check::LinkInSaves;
    FilePlatform::FileInfo info {};
    if (FilePlatform::infoOf(path, info) != 0)
        return Check::Missing;
    return checkInfo(info, maxBytes);
}

bool AssetFiles::isReadableFile(const std::string& path, std::uint64_t maxBytes)
{
    return check(resolve(path), maxBytes) == Check::Readable;
}

bool AssetFiles::readWhole(const std::string& path, std::uint64_t maxBytes, std::string& into)
{
    return readChecked(path, maxBytes, into, true);
}

bool AssetFiles::readQuietly(const std::string& path, std::uint64_t maxBytes, std::string& into)
{
    return readChecked(path, maxBytes, into, false);
}

namespace {
// The read fault the failing-disk tests inject (an empty path: none).
struct InjectedFault {
    std::string path;
    AssetFiles::Stage stage = AssetFiles::Stage::open;
    int error = 0;
} injected;

bool injectedAt(const std::string& file, AssetFiles::Stage stage, int& error)
{
    if (injected.path.empty() || injected.path != file || injected.stage != stage)
        return false;
    error = injected.error;
    return true;
}

}

void AssetFiles::failReadsOf(const std::string& path, Stage stage, int error)
{
    injected.path = path;
    injected.stage = stage;
    injected.error = error;
}

int AssetFiles::openDescriptor(const std::string& file, std::uint64_t maxBytes, Check& refusal, std::string& why)
{
    refusal = check(file, maxBytes);
    if (refusal != Check::Readable) {
        why = reasonOf(refusal, maxBytes);
        return -1;
    }
    // Opened without waiting, and checked again on what was opened: a file
    // swapped for a pipe after the check neither blocks nor gets read.
    int error = 0;
    Descriptor opened(injectedAt(file, Stage::open, error)
                          ? -1
                          : FilePlatform::openForReading(file));
    if (opened.fd < 0) {
        if (error == 0)
            error = errno;
        // Gone between the check and the open: as missing as if it was never there.
        if (error == ENOENT) {
            refusal = Check::Missing;
            return -1;
        }
        why = std::string("it cannot be opened (") + std::strerror(error) + ")";
        return -1;
    }
    FilePlatform::FileInfo info {};
    if (FilePlatform::infoOf(opened.fd, info) != 0) {
        why = std::string("it cannot be examined (") + std::strerror(errno) + ")";
        return -1;
    }
    refusal = checkInfo(info, maxBytes);
    if (refusal != Check::Readable) {
        why = reasonOf(refusal, maxBytes);
        return -1;
    }
    const int fd = opened.fd;
    opened.fd = -1;
    return fd;
}

namespace {
// Reports a file that is there and cannot be read; a missing one is left to the caller.
void reportUnreadable(const std::string& file, AssetFiles::Check refusal, std::uint64_t maxBytes,
                      const std::string& why)
{
    if (refusal == AssetFiles::Check::Missing)
        return;
    if (refusal != AssetFiles::Check::Readable)
        reportRefusal(file, refusal, maxBytes);
    else
        DataErrors::report(file, 0, why + "; treated as missing");
}
}

int AssetFiles::openChecked(const std::string& path, std::uint64_t maxBytes)
{
    const std::string file = resolve(path);
    Check refusal = Check::Readable;
    std::string why;
    const int fd = openDescriptor(file, maxBytes, refusal, why);
    if (fd < 0)
        reportUnreadable(file, refusal, maxBytes, why);
    return fd;
}

AssetFiles::Outcome AssetFiles::readOutcome(const std::string& file, std::uint64_t maxBytes, std::string& into,
                                            Check& refusal, std::string& why)
{
    into.clear();
    Descriptor opened(openDescriptor(file, maxBytes, refusal, why));
    if (opened.fd < 0)
        return refusal == Check::Missing ? Outcome::missing : Outcome::unreadable;
    FilePlatform::FileInfo info {};
    if (FilePlatform::infoOf(opened.fd, info) == 0)
        into.reserve(static_cast<std::size_t>(info.st_size));
    char block[65536];
    while (true) {
        int error = 0;
        const ssize_t got = injectedAt(file, Stage::read, error) ? -1 : ::read(opened.fd, block, sizeof block);
        if (got < 0 && error == 0)
            error = errno;
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0) {
            into.clear();
            why = std::string("it cannot be read (") + std::strerror(error) + ")";
            return Outcome::unreadable;
        }
        if (got == 0)
            return Outcome::read;
        // A file that grows while it is read is held to the same limit.
        if (into.size() + static_cast<std::size_t>(got) > maxBytes) {
            into.clear();
            refusal = Check::TooLarge;
            why = reasonOf(refusal, maxBytes);
            return Outcome::unreadable;
        }
        into.append(block, static_cast<std::size_t>(got));
    }
}

AssetFiles::Outcome AssetFiles::readFile(const std::string& path, std::uint64_t maxBytes, std::string& into,
                                         std::string& why)
{
    Check refusal = Check::Readable;
    return readOutcome(resolve(path), maxBytes, into, refusal, why);
}

bool AssetFiles::readChecked(const std::string& path, std::uint64_t maxBytes, std::string& into, bool report)
{
    const std::string file = resolve(path);
    Check refusal = Check::Readable;
    std::string why;
    const Outcome outcome = readOutcome(file, maxBytes, into, refusal, why);
    if (outcome == Outcome::unreadable && report)
        reportUnreadable(file, refusal, maxBytes, why);
    return outcome == Outcome::read;
}

bool AssetFiles::open(std::istringstream& stream, const std::string& path, std::uint64_t maxBytes)
{
    std::string content;
    const bool read = readWhole(path, maxBytes, content);
    stream.clear();
    stream.str(std::move(content));
    return read;
}

bool AssetFiles::open(std::ifstream& stream, const std::string& path, std::uint64_t maxBytes)
{
    const std::string file = resolve(path);
    const Check found = check(file, maxBytes);
    if (found != Check::Readable) {
        reportRefusal(file, found, maxBytes);
        return false;
    }
    stream.open(file, std::ios::in | std::ios::binary);
    return stream.is_open();
}

namespace {
// The checked bytes of a picture; a missing one is told where it always was,
// on the graphics library's error stream.
bool pictureBytes(const std::string& path, std::string& bytes)
{
    if (AssetFiles::readWhole(path, AssetFiles::maxPictureBytes, bytes))
        return true;
    const std::string file = AssetFiles::resolve(path);
    if (AssetFiles::check(file, AssetFiles::maxPictureBytes) == AssetFiles::Check::Missing)
        sf::err() << "Failed to load image \"" << file << "\". Reason: Unable to open file" << std::endl;
    return false;
}

bool reportUnreadablePicture(const std::string& path)
{
    DataErrors::report(AssetFiles::resolve(path), 0, "is not a picture the game can read; the picture stays empty");
    return false;
}
}

bool AssetFiles::loadTexture(sf::Texture& texture, const std::string& path)
{
    std::string bytes;
    if (!pictureBytes(path, bytes))
        return false;
    return texture.loadFromMemory(bytes.data(), bytes.size()) || reportUnreadablePicture(path);
}

bool AssetFiles::loadImage(sf::Image& image, const std::string& path)
{
    std::string bytes;
    if (!pictureBytes(path, bytes))
        return false;
    // The game's own pictures are plain PNGs, decoded once straight into their
    // pixels; any other kind goes the graphics library's way, to the same pixels.
    sf::Vector2u size;
    std::vector<sf::Uint8> pixels;
    if (PngReader::readRgba(bytes, size, pixels)) {
        image.create(size.x, size.y, pixels.data());
        return true;
    }
    return image.loadFromMemory(bytes.data(), bytes.size()) || reportUnreadablePicture(path);
}

namespace {
// Rows of a picture decoded at a time into a texture: about a megabyte, small
// beside any picture worth decoding in strips, large enough that the upload of
// each strip costs little beside its pixels.
constexpr std::size_t pictureStripBytes = std::size_t(1) << 20;
}

bool AssetFiles::loadPictureTexture(sf::Texture& texture, const std::string& path, unsigned largestSide,
                                    sf::Vector2u& size, bool& opaque)
{
    size = sf::Vector2u();
    opaque = false;
    std::string bytes;
    if (!pictureBytes(path, bytes))
        return false;
    bool fits = false;
    bool made = false;
    bool seeThrough = false;
    const bool streamed = PngReader::readStrips(
        bytes, pictureStripBytes,
        [&](sf::Vector2u read) {
            size = read;
            fits = read.x <= largestSide && read.y <= largestSide;
            made = fits && texture.create(read.x, read.y);
        },
        [&](unsigned firstRow, unsigned rows, const sf::Uint8* pixels) {
            seeThrough = seeThrough || !PixelOpacity::allOpaque(pixels, std::size_t(size.x) * rows);
            if (made)
                texture.update(pixels, size.x, rows, 0, firstRow);
        });
    if (streamed) {
        opaque = made && !seeThrough;
        return made;
    }
    // Not a plain PNG, or broken part way: the strips placed so far go, and the
    // graphics library's decoder has its say, as loadImage gives it.
    texture = sf::Texture();
    size = sf::Vector2u();
    sf::Image image;
    if (!image.loadFromMemory(bytes.data(), bytes.size()))
        return reportUnreadablePicture(path);
    size = image.getSize();
    if (size.x > largestSide || size.y > largestSide || !texture.loadFromImage(image))
        return false;
    opaque = PixelOpacity::everyPixelOpaque(image);
    return true;
}

bool AssetFiles::loadFont(sf::Font& font, const std::string& path)
{
    const std::string file = resolve(path);
    const Check found = check(file, maxFontBytes);
    if (found != Check::Readable) {
        if (found == Check::Missing)
            sf::err() << "Failed to load font \"" << file << "\" (failed to create the font face)" << std::endl;
        else
            reportRefusal(file, found, maxFontBytes);
        return false;
    }
    // The font is made from its checked bytes, which it reads its glyphs from for as
    // long as it lives, so they are kept, one copy per font. Made from its file, the
    // font would hold that file open all along, which on Windows forbids replacing or
    // deleting it while the game runs.
    static std::mutex heldLock;
    static std::map<const sf::Font*, std::string> held;
    std::string bytes;
    if (!readWhole(file, maxFontBytes, bytes))
        return false;
    const std::lock_guard<std::mutex> lock(heldLock);
    const bool loaded = font.loadFromMemory(bytes.data(), bytes.size());
    if (loaded) {
        held[&font] = std::move(bytes);  // the characters stay where the font reads them
    } else {
        held.erase(&font);
        sf::err() << "Failed to load font \"" << file << "\"" << std::endl;
    }
    return loaded;
}

bool readTextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
