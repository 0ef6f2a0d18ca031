#include "base/asset_files.hpp"

#include "audio/sound_files.hpp"
#include "base/checked_file_stream.hpp"
#include "dialogue/speech_manager.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "state/item_database.hpp"
#include "state/item.hpp"
#include "state/item_type.hpp"
#include "support/test_environment.hpp"
#include "world/room.hpp"
#include "unit/world/world_test_support.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {
// The kinds of file that are not what a reader may read, made at a path of the temporary game folder.
enum class Odd { Folder, Pipe, Sparse, Device };

const char* nameOf(Odd kind)
{
    switch (kind) {
    case Odd::Folder: return "a folder";
    case Odd::Pipe: return "a FIFO";
    case Odd::Sparse: return "a 64 GB sparse file";
    default: return "a device";
    }
}

void make(Odd kind, const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    switch (kind) {
    case Odd::Folder:
        fs::create_directories(path);
        break;
    case Odd::Pipe:
#ifndef _WIN32
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
#endif
        break;
    case Odd::Sparse: {
#ifdef _WIN32
        std::ofstream(path, std::ios::binary).close();
        fs::resize_file(path, std::uintmax_t(64) << 30);
#else
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(64) << 30), 0);
        ::close(fd);
#endif
        break;
    }
    case Odd::Device:
        fs::create_symlink("/dev/zero", path);
        break;
    }
}

#ifdef _WIN32
// Windows has no FIFOs, and a link to a device is a symbolic link (canMakeSymbolicLinks).
const Odd oddKinds[] = {Odd::Folder, Odd::Sparse};
#else
const Odd oddKinds[] = {Odd::Folder, Odd::Pipe, Odd::Sparse, Odd::Device};
#endif

TEST(AssetFiles, OnlyARegularFileOfAcceptedSizeIsRead)
{
    TempGameDir dir(false);
    dir.writeFile("Files/plain.txt", "two\nlines\n");
    std::string content = "left over";
    EXPECT_TRUE(AssetFiles::isReadableFile("Files/plain.txt", 100));
    EXPECT_TRUE(AssetFiles::readWhole("Files/plain.txt", 100, content));
    EXPECT_EQ(content, "two\nlines\n");
    EXPECT_FALSE(AssetFiles::isReadableFile("Files/plain.txt", 5)) << "larger than the reader accepts";
    {
        CapturedStream errors(std::cerr);
        EXPECT_FALSE(AssetFiles::readWhole("Files/plain.txt", 5, content));
        EXPECT_EQ(content, "");
        EXPECT_NE(errors.text().find("Files/plain.txt: is larger than the 5 bytes"), std::string::npos) << errors.text();
    }
    {
        CapturedStream errors(std::cerr);
        EXPECT_FALSE(AssetFiles::readWhole("Files/missing.txt", 100, content));
        EXPECT_EQ(errors.text(), "") << "a missing file is left to its reader to report";
    }
    for (const Odd kind : oddKinds) {
        const std::string path = std::string("Files/odd_") + std::to_string(static_cast<int>(kind));
        make(kind, path);
        EXPECT_FALSE(AssetFiles::isReadableFile(path, AssetFiles::maxTextBytes)) << nameOf(kind);
        CapturedStream errors(std::cerr);
        content = "left over";
        EXPECT_FALSE(AssetFiles::readWhole(path, AssetFiles::maxTextBytes, content)) << nameOf(kind);
        EXPECT_EQ(content, "") << nameOf(kind);
        std::istringstream stream;
        EXPECT_FALSE(AssetFiles::open(stream, path)) << nameOf(kind);
        std::ifstream file;
        EXPECT_FALSE(AssetFiles::open(file, path)) << nameOf(kind);
        EXPECT_FALSE(file.is_open()) << nameOf(kind);
        EXPECT_EQ(errors.text().rfind(path + ": ", 0), 0u) << nameOf(kind) << ": " << errors.text();
    }
}

// The rooms and their pictures, sequences, item tables, saves, pictures, font,
// sounds and music all read through the checked layer: a folder, a FIFO, a
// sparse giant or a device in place of any of them is reported with its path
// and treated as missing. Before, a folder as format.txt aborted the game, a
// FIFO hung it for good (as a room picture, a sound or the music too), and a
// folder as text.data was played as an empty game.
TEST(AssetFiles, EveryReaderOfTheGameRefusesWhatIsNoRegularFile)
{
    keepGraphicsContext();
    for (const Odd kind : oddKinds) {
        TempGameDir dir(false);
        const std::string what = nameOf(kind);
        CapturedStream errors(std::cerr);

        make(kind, "Files/rooms/hall/format.txt");
        make(kind, "Files/rooms/hall/image.png");
        Room room("hall");
        EXPECT_EQ(room.width, 1) << what;
        EXPECT_NE(errors.text().find("Files/rooms/hall/format.txt: "), std::string::npos) << what;
        EXPECT_EQ(room.picture.getSize().x, 0u) << what;
        EXPECT_NE(errors.text().find("Files/rooms/hall/image.png: "), std::string::npos) << what;

        make(kind, "Files/sequences/odd.txt");
        SpeechManager speech(std::string("Files/sequences/odd.txt"));
        EXPECT_TRUE(speech.root.children.empty()) << what;
        EXPECT_NE(errors.text().find("Files/sequences/odd.txt: "), std::string::npos) << what;

        make(kind, "Files/items/items.txt");
        std::istringstream table;
        EXPECT_FALSE(AssetFiles::open(table, "Files/items/items.txt")) << what;

        make(kind, "Files/saves/Alice/text.data");
        SaveGame save("Alice", true);
        EXPECT_TRUE(save.textVariables.empty()) << what;
        EXPECT_NE(errors.text().find("Files/saves/Alice/text.data: "), std::string::npos) << what;

        make(kind, "Files/saves/saves.txt");
        EXPECT_TRUE(saveList().empty()) << what;
        EXPECT_NE(errors.text().find("Files/saves/saves.txt: "), std::string::npos) << what;

        make(kind, "Files/global/odd.png");
        sf::Texture picture;
        EXPECT_FALSE(AssetFiles::loadTexture(picture, "Files/global/odd.png")) << what;
        EXPECT_EQ(picture.getSize().x, 0u) << what;
        EXPECT_NE(errors.text().find("Files/global/odd.png: "), std::string::npos) << what;

        make(kind, "Files/other/odd.ttf");
        sf::Font font;
        EXPECT_FALSE(AssetFiles::loadFont(font, "Files/other/odd.ttf")) << what;
        EXPECT_NE(errors.text().find("Files/other/odd.ttf: "), std::string::npos) << what;

        make(kind, "Files/sounds/menu_move.wav");
        std::string sound = "left over";
        EXPECT_FALSE(SoundFiles::readEffect("Files/sounds/menu_move.wav", sound)) << what;
        EXPECT_EQ(sound, "") << what;
        EXPECT_NE(errors.text().find("Files/sounds/menu_move.wav: "), std::string::npos) << what;

        make(kind, "Files/music/title.wav");
        CheckedFileStream music;
        EXPECT_FALSE(SoundFiles::openMusic(music, "Files/music/title.wav")) << what;
        EXPECT_FALSE(music.isOpen()) << what;
        EXPECT_EQ(music.getSize(), -1) << what;
        EXPECT_NE(errors.text().find("Files/music/title.wav: "), std::string::npos) << what;
    }
}

std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string littleEndian(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

std::string pngChunk(const std::string& type, const std::string& body)
{
    const std::string typed = type + body;
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return bigEndian(static_cast<std::uint32_t>(body.size())) + typed + bigEndian(crc);
}

// A PNG of a few bytes whose header says it is 60000 x 60000 pixels (14 GB decoded).
std::string pngClaimingAGiant()
{
    const std::string header = bigEndian(60000) + bigEndian(60000) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", "");
}

// A 1 KB WAV whose data chunk claims 0xFFFFFFF0 bytes of samples.
std::string wavClaimingFourGigabytes()
{
    const std::string format = "fmt " + littleEndian(16) + std::string("\x01\x00\x01\x00", 4) + littleEndian(22050) +
                               littleEndian(44100) + std::string("\x02\x00\x10\x00", 4);
    const std::string data = "data" + littleEndian(0xFFFFFFF0u) + std::string(1024 - 12 - format.size() - 8, '\0');
    return "RIFF" + littleEndian(static_cast<std::uint32_t>(4 + format.size() + data.size())) + "WAVE" + format + data;
}

// A header that claims more than its file holds is believed by no reader: the
// room picture, a sound and the music are each reported with their path and
// left out, at once and without the memory the header asks for. Before, the
// graphics and audio libraries were handed these files unchecked (the WAV
// took 4 GB), and nothing was reported with the file's path.
TEST(AssetFiles, AHeaderClaimingMoreThanItsFileIsRefusedByEveryReader)
{
    keepGraphicsContext();
    TempGameDir dir(false);
    dir.writeFile("Files/rooms/hall/format.txt", "1 1\n0\n0 0 0\n");
    dir.writeFile("Files/rooms/hall/image.png", pngClaimingAGiant());
    dir.writeFile("Files/sounds/menu_move.wav", wavClaimingFourGigabytes());
    dir.writeFile("Files/music/title.wav", wavClaimingFourGigabytes());
    CapturedStream errors(std::cerr);

    Room room("hall");
    EXPECT_EQ(room.width, 1);
    EXPECT_EQ(room.picture.getSize().x, 0u);
    EXPECT_NE(errors.text().find("Files/rooms/hall/image.png: "), std::string::npos) << errors.text();

    std::string sound = "left over";
    EXPECT_FALSE(SoundFiles::readEffect("Files/sounds/menu_move.wav", sound));
    EXPECT_EQ(sound, "");
    EXPECT_NE(errors.text().find("Files/sounds/menu_move.wav: has a \"data\" chunk of 4294967280 bytes"),
              std::string::npos) << errors.text();

    CheckedFileStream music;
    EXPECT_FALSE(SoundFiles::openMusic(music, "Files/music/title.wav"));
    EXPECT_FALSE(music.isOpen());
    EXPECT_NE(errors.text().find("Files/music/title.wav: has a \"data\" chunk of 4294967280 bytes"),
              std::string::npos) << errors.text();
}

// A symbolic link inside the saves folder is never read through, whether it is
// the save's folder or one of its files; the link's target stays untouched.
TEST(AssetFiles, ASymbolicLinkInsideTheSavesFolderIsNotFollowed)
{
    if (!canMakeSymbolicLinks)
        GTEST_SKIP() << "symbolic links cannot be made here";
    TempGameDir dir(false);
    dir.writeFile("outside/text.data", "current_room=../../outside\njackdaw_name=Mallory\n");
    dir.writeFile("outside/thumbnail.png", "");
    fs::create_directories("Files/saves/Alice");
    fs::create_symlink(dir.path() / "outside/text.data", "Files/saves/Alice/text.data");
    fs::create_directory_symlink(dir.path() / "outside", "Files/saves/Bob");
    for (const char* name : {"Alice", "Bob"}) {
        CapturedStream errors(std::cerr);
        SaveGame save(name, true);
        EXPECT_TRUE(save.textVariables.empty()) << name;
        EXPECT_NE(errors.text().find("symbolic link"), std::string::npos) << name << ": " << errors.text();
    }
    EXPECT_FALSE(AssetFiles::isReadableFile("Files/saves/Bob/text.data", AssetFiles::maxTextBytes));
    // Outside the saves folder links are followed: the game's assets may be linked in.
    fs::create_directories("Files/global");
    fs::create_symlink(dir.path() / "outside/text.data", "Files/global/linked.txt");
    EXPECT_TRUE(AssetFiles::isReadableFile("Files/global/linked.txt", AssetFiles::maxTextBytes));
}

// A picture is decoded from the bytes the checked read took.
TEST(AssetFiles, APictureLoadsFromItsCheckedBytes)
{
    keepGraphicsContext();
    TempGameDir dir(false);
    fs::create_directories("Files/global");
    sf::Image image;
    image.create(3, 2, sf::Color::Red);
    ASSERT_TRUE(image.saveToFile("Files/global/red.png"));
    sf::Texture texture;
    EXPECT_TRUE(AssetFiles::loadTexture(texture, "Files/global/red.png"));
    EXPECT_EQ(texture.getSize(), sf::Vector2u(3, 2));

    dir.writeFile("Files/global/broken.png", "not a picture");
    CapturedStream errors(std::cerr);
    sf::Texture broken;
    EXPECT_FALSE(AssetFiles::loadTexture(broken, "Files/global/broken.png"));
    EXPECT_EQ(broken.getSize().x, 0u);
    EXPECT_NE(errors.text().find("Files/global/broken.png: "), std::string::npos) << errors.text();
}

// A picture loaded straight into a texture, in strips of rows for a plain PNG,
// has the pixels loadImage gives, and says whether any of them lets something
// through. A picture too large for the caller is read but left out, unreported;
// a broken one (even one found broken after strips went on the texture) leaves
// the texture empty and is reported with its path.
TEST(AssetFiles, APictureLoadedStraightIntoATextureHasTheImagesPixels)
{
    keepGraphicsContext();
    TempGameDir dir(false);
    fs::create_directories("Files/rooms/a");
    // 999 x 301: more than one strip of rows, the last one shorter; noise, so the
    // file's pixel data runs to its end and a cut falls after the first strip.
    const sf::Vector2u odd(999, 301);
    const auto write = [&odd](const std::string& file, bool seeThrough) {
        sf::Image picture;
        picture.create(odd.x, odd.y);
        std::uint32_t state = 7u;
        for (unsigned y = 0; y < odd.y; ++y)
            for (unsigned x = 0; x < odd.x; ++x) {
                state = state * 1664525u + 1013904223u;
                const sf::Uint8 alpha = seeThrough && (x + y) % 7 == 0 ? static_cast<sf::Uint8>(x % 200) : 255;
                picture.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(state >> 24), static_cast<sf::Uint8>(state >> 16),
                                                 static_cast<sf::Uint8>(x ^ y), alpha));
            }
        return picture.saveToFile("Files/rooms/a/" + file);
    };
    ASSERT_TRUE(write("opaque.png", false));
    ASSERT_TRUE(write("through.png", true));
    ASSERT_TRUE(write("opaque.bmp", false));
    std::ifstream whole("Files/rooms/a/opaque.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    dir.writeFile("Files/rooms/a/cut.png", bytes.substr(0, bytes.size() * 19 / 20));

    struct Case {
        const char* file;
        unsigned largestSide;
        bool loaded;
        bool opaque;
        bool sized;      // `size` tells the picture's size
        bool reported;   // a report names the file
    };
    const Case cases[] = {
        {"opaque.png", 16384, true, true, true, false},
        {"through.png", 16384, true, false, true, false},
        {"opaque.bmp", 16384, true, true, true, false},   // not a PNG: through an image
        {"opaque.png", 998, false, false, true, false},     // one pixel too wide for the caller
        {"opaque.bmp", 300, false, false, true, false},
        {"cut.png", 16384, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", largest side " + std::to_string(c.largestSide));
        const std::string path = std::string("Files/rooms/a/") + c.file;
        CapturedStream errors(std::cerr);
        sf::Texture texture;
        sf::Vector2u size(5, 5);
        bool opaque = !c.opaque;
        EXPECT_EQ(AssetFiles::loadPictureTexture(texture, path, c.largestSide, size, opaque), c.loaded);
        EXPECT_EQ(opaque, c.opaque);
        EXPECT_EQ(size, c.sized ? odd : sf::Vector2u());
        const std::string report = errors.text();
        EXPECT_EQ(report.find(path + ": is not a picture the game can read") != std::string::npos, c.reported)
            << report;
        if (!c.reported)
            EXPECT_EQ(report, "");
        if (!c.loaded) {
            EXPECT_EQ(texture.getSize(), sf::Vector2u()) << "the strips placed before the fault are gone";
            continue;
        }
        sf::Image expected;
        ASSERT_TRUE(AssetFiles::loadImage(expected, path));
        const sf::Image shown = texture.copyToImage();
        ASSERT_EQ(shown.getSize(), odd);
        EXPECT_TRUE(std::equal(shown.getPixelsPtr(), shown.getPixelsPtr() + std::size_t(odd.x) * odd.y * 4,
                               expected.getPixelsPtr()));
    }
}
}
