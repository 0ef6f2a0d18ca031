#pragma once
#include <cstdint>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>

#include <SFML/System/Vector2.hpp>

namespace sf { class Font; class Image; class Texture; }

// The one layer that turns the game's asset paths into files. Room folders are
// addressed as "files/rooms/<id>/" while every other asset lives under
// "Files/"; on a case-sensitive file system a path starting with "files/"
// that does not exist is looked up under "Files/" instead.
//
// Every file the game reads is checked here before a byte of it is read: it
// must be a regular file no larger than its reader accepts. A directory, a
// FIFO, a device or a file of an absurd size is reported (with its path) and
// treated as missing, so no reader can block on it or be asked for memory no
// asset needs. Inside "Files/saves/" a symbolic link is never followed: a save
// is only ever read from the save folder itself.
class AssetFiles final {
public:
    // The largest file each kind of reader accepts. The game's own files are a
    // few kilobytes; these leave content authors room and refuse the absurd.
    static constexpr std::uint64_t maxTextBytes = std::uint64_t(16) << 20;      // sequences, item tables, saves
    static constexpr std::uint64_t maxRoomBytes = std::uint64_t(256) << 20;     // format.txt (grids up to 4096 x 4096)
    static constexpr std::uint64_t maxPictureBytes = std::uint64_t(64) << 20;   // PNG pictures
    static constexpr std::uint64_t maxFontBytes = std::uint64_t(64) << 20;
    static constexpr std::uint64_t maxSoundBytes = std::uint64_t(32) << 20;     // effects, read whole into memory
    static constexpr std::uint64_t maxMusicBytes = std::uint64_t(1) << 30;      // music tracks, streamed

    enum class Check { Readable, Missing, NotRegular, TooLarge, LinkInSaves };

    // The path as it exists on disk (the path itself when neither spelling exists).
    static std::string resolve(const std::string& path);

    // What the file at `path` (already resolved) is, without opening it.
    static Check check(const std::string& path, std::uint64_t maxBytes);
    // True when the asset (resolved) is a regular file of at most maxBytes that
    // may be read; nothing is reported.
    static bool isReadableFile(const std::string& path, std::uint64_t maxBytes);

    // Reads the whole asset into `into`: false, with `into` empty, when it is
    // missing (nothing reported) or refused (reported). The file is opened
    // without waiting (a FIFO swapped in after the check cannot block) and
    // checked again once open; it is never read beyond maxBytes.
    static bool readWhole(const std::string& path, std::uint64_t maxBytes, std::string& into);
    // The same, reporting nothing: for a thread reading ahead, whose caller
    // loads the file the usual way (and so reports) when this fails.
    static bool readQuietly(const std::string& path, std::uint64_t maxBytes, std::string& into);

    // How a read ended: the whole file is in `into`; there is no such file; or
    // the file is there and cannot be read (refused by the checks, or the disk
    // failed to open or read it), with the reason in `why`. Nothing is reported:
    // for a caller that must tell a missing file from an unreadable one.
    enum class Outcome { read, missing, unreadable };
    static Outcome readFile(const std::string& path, std::uint64_t maxBytes, std::string& into, std::string& why);

    // For the failing-disk tests: from now on, opening (or reading) the file at
    // `path` (as resolved) fails with the error number `error`, as a failing disk
    // or a file the player may not read would. An empty path ends it.
    enum class Stage { open, read };
    static void failReadsOf(const std::string& path, Stage stage, int error);

    // Opens the asset for reading as a file descriptor, with the same checks as
    // readWhole (without waiting, checked again once open): the descriptor, or
    // -1 when it is missing (nothing reported) or refused (reported). The
    // caller closes it.
    static int openChecked(const std::string& path, std::uint64_t maxBytes);

    // Opens an asset for reading, from memory after readWhole (binary: the line
    // readers drop a CR before LF themselves). False when it is missing
    // (nothing reported) or refused (reported); the stream is then empty.
    static bool open(std::istringstream& stream, const std::string& path, std::uint64_t maxBytes = maxTextBytes);
    // The same for a file stream: checked first, then opened.
    static bool open(std::ifstream& stream, const std::string& path, std::uint64_t maxBytes = maxTextBytes);

    // Loads a picture from a checked read; on failure the texture is left empty
    // and the reason is reported (by SFML when the picture itself is broken).
    static bool loadTexture(sf::Texture& texture, const std::string& path);
    // The same into an image in memory (a picture used many times is decoded once):
    // a plain PNG through PngReader, any other picture through the graphics library.
    static bool loadImage(sf::Image& image, const std::string& path);
    // Loads a picture straight into a texture, for a caller that keeps no copy of
    // its pixels (the room picture): a plain PNG is decoded a strip of rows at a
    // time into the texture, so the picture never stands whole in memory beside
    // it; any other picture, and a PNG found broken part way, goes through an
    // image as loadImage takes it, to the same pixels and the same reports.
    // `size` gets the picture's size and `opaque` whether no pixel of it lets
    // anything through. A picture larger than `largestSide` on a side is read
    // whole (a broken one is told as such) but left out: false with `size` set
    // and nothing reported, the caller says why. On any other failure the
    // texture is empty, `size` is 0 x 0 and the reason is reported.
    static bool loadPictureTexture(sf::Texture& texture, const std::string& path, unsigned largestSide,
                                   sf::Vector2u& size, bool& opaque);
    // Loads a font after checking its file; on failure the font is left empty.
    static bool loadFont(sf::Font& font, const std::string& path);

private:
    static int openDescriptor(const std::string& file, std::uint64_t maxBytes, Check& refusal, std::string& why);
    static bool readChecked(const std::string& path, std::uint64_t maxBytes, std::string& into, bool report);
    static Outcome readOutcome(const std::string& file, std::uint64_t maxBytes, std::string& into, Check& refusal,
                               std::string& why);
};

// Reads one line that ends at LF or CR LF; a trailing CR never stays in the line.
bool readTextLine(std::istream& in, std::string& line);
