// Measures how fast the game is, each figure timed in turns with its floor: the
// least work that gives the same output on this machine, measured in the same
// run, so the ratios hold on any machine:
//   frames   - the walking scene in the largest shipped room and in generated
//              stress rooms, against the same pixels drawn the cheapest way: the
//              room picture as one opaque sprite (no blending, no clear), the
//              render pictures in view one batch each, the player's sprites;
//              and against a second floor (ComposedFloor) that composes the
//              still pictures onto a copy of the room picture outside its time,
//              also in a room with a picture on every floor cell;
//   entering - a whole room entry as the walking scene does it (format.txt, the
//              picture, every action prepared) against scanning the file's
//              integers, decoding its PNG with libpng into one buffer and making
//              the texture from it; and the peak of memory an entry rises to;
//   loading  - the 1024 x 1024 stress room's format.txt against the integer scan;
//   start-up - the game's start-up to the first main-menu frame (five saves
//              listed, and none) against a bare program opening the same window
//              and drawing the same frame from raw pixels as one sprite, each a
//              process of its own, wall and CPU time;
//   saving   - SaveGame::write() against the same save with its buffers kept for
//              the game's run (KeptSaveFloor: a drawing surface and a read-back
//              buffer made once, libpng at its fastest level, the crash-safe
//              write's disk steps), CPU time of the whole process (the save's
//              worker thread and the renderer's threads too), beside the earlier
//              floor that made its picture afresh; and the frames around a save
//              from the pause menu;
//   memory   - the resident size each room adds, and its growth over 500 room
//              changes and 500 dialogue boxes;
//   keys     - what the key source costs a walking frame, and the CPU a second
//              of walking takes (main thread and renderer threads).
// Runs under a (virtual) display. Usage:
//   game_bench [--work=DIR] [--summary=FILE] [--quick] [Google Benchmark flags]
// --work is where the bench lays out its game folder (default: ./bench-work beside
// the current directory); --summary writes "key<TAB>value" lines for the report.
#include "composed_floor.hpp"
#include "peak_memory.hpp"
#include "picture_floor.hpp"
#include "room_picture_floor.hpp"
#include "save_floor.hpp"
#include "stress_room.hpp"

#include "audio/sound_board.hpp"
#include "core/game.hpp"
#include "base/keyboard.hpp"
#include "core/start_up.hpp"
#include "dialogue/speech_box_scene.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "save/save_popup_scene.hpp"
#include "script/action.hpp"
#include "world/player.hpp"
#include "scene/scene.hpp"
#include "world/room.hpp"
#include "world/walking_scene.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr float frameDt = 1.f / 60.f;
const char* const shippedRoom = "quorvin_courtyard";   // the largest shipped room (18 x 12 cells)
const sf::Vector2f shippedWalkStart(12.5f, 5.f);
const StressRoom stressRooms[] = {{256, 300, 100}, {1024, 300, 100}, {4096, 300, 100}};
// A picture on every floor cell: what the walking frame costs when every cell in view carries one.
const StressRoom denseRoom{1024, 300, 100, 1};

fs::path workDir;
std::string selfPath;

// ---- the game folder the bench plays in -------------------------------------------------

// Files/ of the built game linked in, the shipped rooms beside the generated ones,
// and an empty Files/saves/.
void layOutGameFolder()
{
    const fs::path built = fs::path(QP_GAME_DIR) / "Files";
    const fs::path files = workDir / "Files";
    fs::create_directories(files / "rooms");
    for (const char* folder : {"global", "items", "characters", "other", "sequences"}) {
        std::error_code ignored;
        fs::remove(files / folder, ignored);
        fs::create_directory_symlink(built / folder, files / folder);
    }
    for (const fs::directory_entry& room : fs::directory_iterator(built / "rooms")) {
        const fs::path link = files / "rooms" / room.path().filename();
        std::error_code ignored;
        fs::remove(link, ignored);
        fs::create_directory_symlink(room.path(), link);
    }
    fs::remove_all(files / "saves");
    fs::create_directories(files / "saves");
    // The same game folder with an empty saves folder, for start-up without saves.
    const fs::path bare = workDir / "without-saves" / "Files";
    fs::create_directories(bare);
    for (const char* folder : {"global", "items", "characters", "other", "sequences", "rooms"}) {
        std::error_code ignored;
        fs::remove(bare / folder, ignored);
        fs::create_directory_symlink(files / folder, bare / folder);
    }
    fs::remove_all(bare / "saves");
    fs::create_directories(bare / "saves");
    for (const StressRoom& room : stressRooms)
        if (!room.writeTo((files / "rooms" / room.id()).string()))
            std::cerr << "bench: could not write the stress room " << room.id() << "\n";
    if (!denseRoom.writeTo((files / "rooms" / denseRoom.id()).string()))
        std::cerr << "bench: could not write the stress room " << denseRoom.id() << "\n";
}

// ---- seams -------------------------------------------------------------------------------

// The keys a walk holds: a square, a quarter of it every 45 frames, so the camera keeps moving.
class WalkKeys {
public:
    WalkKeys()
    {
        Keyboard::setSource([this](sf::Keyboard::Key key) { return key == heldKey; });
    }
    ~WalkKeys() { Keyboard::setSource({}); }
    void step()
    {
        static const sf::Keyboard::Key square[4] = {sf::Keyboard::Right, sf::Keyboard::Down, sf::Keyboard::Left,
                                                     sf::Keyboard::Up};
        heldKey = square[(frame++ / 45) % 4];
    }

private:
    sf::Keyboard::Key heldKey = sf::Keyboard::Unknown;
    long frame = 0;
};

// A scene that does nothing: the first scene of the headless Game the actions talk to.
class IdleScene final : public Scene {
public:
    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
    void update(float) override {}
    void onResize(unsigned, unsigned) override {}
};

sf::RenderWindow& window()
{
    static sf::RenderWindow* shared = [] {
        auto* made = new sf::RenderWindow(sf::VideoMode(800, 600, 32), "Quorvin Pendulator v0.2");
        made->setActive(true);
        return made;
    }();
    return *shared;
}

Game& headlessGame()
{
    static Game* game = [] {
        auto* made = new Game(Game::Headless{});
        made->start(std::make_unique<IdleScene>());
        return made;
    }();
    theGame = game;
    return *game;
}

// A save in memory that places the player at (x, y) when the next walking scene is built.
void placePlayer(float x, float y)
{
    if (!currentSave)
        setCurrentSave(std::make_unique<SaveGame>("bench", true));
    currentSave->setNumber(static_cast<std::int32_t>(x * 100.f), "current_player_x");
    currentSave->setNumber(static_cast<std::int32_t>(y * 100.f), "current_player_y");
    currentSave->setNumber(0, "current_player_rot");
    currentSave->setNumber(1, "coords_from_save");
}

// The game's frame: no clear under a scene that hides the whole window.
void drawFrame(const Scene& scene)
{
    sf::RenderWindow& target = window();
    if (!scene.coversWindow(target))
        target.clear(sf::Color::Black);
    target.draw(scene, sf::RenderStates(scene.transform));
    target.display();
}

std::string readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// ---- pairs --------------------------------------------------------------------------------

using Seconds = std::chrono::duration<double>;

// Times the figure and its floor in turns, one of each per iteration (the
// order swapped every other time), so both meet the same load of the machine.
// The benchmark's own time is the figure's; the floor's mean time and the
// median of the turns' ratios are reported beside it as counters. A turn
// compares two runs a few milliseconds apart, so a burst of other work on a
// shared machine spoils only the turns it falls in, and the median leaves
// those out (a ratio of the two totals would carry the whole burst).
// `prepareFloor`, when given, runs before each of the floor's turns, outside its time.
template <class Figure, class Floor>
void paired(benchmark::State& state, Figure&& figure, Floor&& floorWork,
            const std::function<void()>& prepareFloor = {})
{
    double floorTotal = 0.0;
    long turn = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto timed = [](auto&& work) {
            const auto begin = std::chrono::steady_clock::now();
            work();
            return Seconds(std::chrono::steady_clock::now() - begin).count();
        };
        double figureTime = 0.0;
        double floorTime = 0.0;
        if (turn++ % 2 == 0) {
            if (prepareFloor)
                prepareFloor();
            floorTime = timed(floorWork);
            figureTime = timed(figure);
        } else {
            figureTime = timed(figure);
            if (prepareFloor)
                prepareFloor();
            floorTime = timed(floorWork);
        }
        floorTotal += floorTime;
        if (floorTime > 0.0)
            ratios.push_back(figureTime / floorTime);
        state.SetIterationTime(figureTime);
    }
    if (state.iterations() > 0 && !ratios.empty()) {
        state.counters["floor_ms"] = floorTotal / static_cast<double>(state.iterations()) * 1000.0;
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
        state.counters["ratio"] = ratios[ratios.size() / 2];
    }
}

// ---- frames ------------------------------------------------------------------------------

void emptyFrame(benchmark::State& state)
{
    sf::RenderWindow& target = window();
    for (auto _ : state) {
        target.clear(sf::Color::Black);
        target.display();
    }
}

// The window's pixels as drawn so far (before display() hands them over).
sf::Image windowPixels()
{
    sf::Texture copy;
    copy.create(window().getSize().x, window().getSize().y);
    copy.update(window());
    return copy.copyToImage();
}

bool samePixels(const sf::Image& a, const sf::Image& b)
{
    const sf::Vector2u size = a.getSize();
    return size == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + std::size_t(size.x) * size.y * 4, b.getPixelsPtr());
}

// The walking frame against its floor: the same pixels drawn the cheapest way.
// The room picture as it stands in this frame, drawn as one opaque sprite (no
// blending, nothing cleared); the render pictures that show, one batch per
// picture (their corners built before the floor's turn, outside its time),
// behind and in front of the player as the game draws them; the player's sprites.
// With `composed`, the floor is ComposedFloor: the still pictures composed onto
// a copy of the room picture outside its time, and only the pictures that must
// be drawn over it drawn in its turn.
// Before timing, one frame is drawn both ways and their pixels compared.
void walkingFrameFed(benchmark::State& state, const std::string& roomId, sf::Vector2f start,
                     const std::function<void()>& soundUpdate, bool composed = false)
{
    headlessGame();
    placePlayer(start.x, start.y);
    WalkingScene scene(roomId);
    scene.onResize(800, 600);
    WalkKeys keys;
    const Room& room = scene.currentRoom();
    const Player& player = scene.currentPlayer();
    // The first frames after entering put the room's pictures on the graphics card.
    for (int i = 0; i < 10; ++i) {
        keys.step();
        scene.update(frameDt);
        drawFrame(scene);
    }
    std::unique_ptr<PictureFloor> pictures;
    std::unique_ptr<ComposedFloor> composition;
    if (composed)
        composition = std::make_unique<ComposedFloor>(room);
    else
        pictures = std::make_unique<PictureFloor>(room);
    const auto prepareFloor = [&] {
        if (composition)
            composition->prepare(window(), scene.transform, player.drawnArea());
        else
            pictures->prepare(window(), scene.transform);
    };
    // The interaction hints over everything, as the game draws them (one small sprite when near a spot).
    const auto drawHints = [&](sf::RenderTarget& target) {
        room.forEachAction(
            [&target, &scene](const Action& action) { action.drawHints(target, sf::RenderStates(scene.transform)); });
    };
    const auto drawFloor = [&] {
        sf::RenderWindow& target = window();
        if (composition) {
            composition->drawPicture(target, scene.transform);
            composition->draw(target, true);
            target.draw(player, sf::RenderStates(scene.transform));
            composition->draw(target, false);
            drawHints(target);
            return;
        }
        sf::RenderStates opaque(scene.transform);
        opaque.blendMode = sf::BlendNone;
        target.draw(room.pictureSprite, opaque);
        pictures->draw(target, true);
        target.draw(player, sf::RenderStates(scene.transform));
        pictures->draw(target, false);
        drawHints(target);
    };
    // The composed floor is checked over several frames of the walk: the
    // pictures over its copy change as the player walks among them.
    const int checkedFrames = composed ? 20 : 1;
    bool same = true;
    for (int i = 0; i < checkedFrames; ++i) {
        keys.step();
        scene.update(frameDt);
        sf::RenderWindow& target = window();
        if (!scene.coversWindow(target))
            target.clear(sf::Color::Black);
        target.draw(scene, sf::RenderStates(scene.transform));
        const sf::Image game = windowPixels();
        target.display();
        // Whatever display() leaves behind must not stand in for what the floor draws.
        target.clear(sf::Color::Magenta);
        prepareFloor();
        drawFloor();
        const sf::Image floor = windowPixels();
        target.display();
        if (!samePixels(game, floor) && same) {
            same = false;
            std::size_t count = 0;
            unsigned firstX = 0;
            unsigned firstY = 0;
            for (unsigned y = 0; y < game.getSize().y; ++y)
                for (unsigned x = 0; x < game.getSize().x; ++x)
                    if (game.getPixel(x, y) != floor.getPixel(x, y) && count++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            std::cerr << "bench: " << roomId << ", frame " << i << ": the floor's frame differs in " << count
                      << " pixels, from (" << firstX << ", " << firstY << ")\n";
        }
    }
    state.counters["floor_same_pixels"] = same ? 1.0 : 0.0;
    state.counters["floor_pictures"] =
        static_cast<double>(composition ? composition->pictureCount() : pictures->pictureCount());
    if (composition)
        state.counters["floor_composed"] = static_cast<double>(composition->composedCount());
    const long compositionsBefore = composition ? composition->compositions() : 0;
    paired(
        state,
        [&] {
            keys.step();
            if (soundUpdate)
                soundUpdate();
            scene.update(frameDt);
            drawFrame(scene);
        },
        [&] {
            drawFloor();
            window().display();
        },
        prepareFloor);
    if (composition)
        state.counters["floor_compositions"] = static_cast<double>(composition->compositions() - compositionsBefore);
}

// The same walking frame with sound on: the room's music streaming and the
// footsteps playing, through OpenAL Soft's null output (no sound card here), which
// mixes as a real one would. The sound board stays on for the later sound figures
// and is stopped once they are done (see main); it cannot start again in this process.
void walkingFrameWithSound(benchmark::State& state, const std::string& roomId, sf::Vector2f start)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    SoundBoard::start();
    if (!SoundBoard::active()) {
        state.SkipWithError("no sound output could be opened");
        for (auto _ : state) {
        }
        return;
    }
    // The music and the footsteps are what the game feeds each frame (its loop calls update()).
    walkingFrameFed(state, roomId, start, [] { SoundBoard::update(); });
}

void walkingFrame(benchmark::State& state, const std::string& roomId, sf::Vector2f start)
{
    walkingFrameFed(state, roomId, start, {});
}

// The walking frame against the composed floor.
void walkingFrameComposed(benchmark::State& state, const std::string& roomId, sf::Vector2f start)
{
    walkingFrameFed(state, roomId, start, {}, true);
}

// ---- loading -----------------------------------------------------------------------------

fs::path formatPath(const StressRoom& room)
{
    return workDir / "Files" / "rooms" / room.id() / "format.txt";
}

void readRoomFile(const std::string& path, const std::string& id)
{
    std::ifstream in(path, std::ios::binary);
    Room read(id, in, path);
    benchmark::DoNotOptimize(read.cells.data());
}

// The plain scan: the file's bytes read whole, every integer in it taken with from_chars.
void scanIntegers(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    long long sum = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-') {
            int value = 0;
            const std::from_chars_result result = std::from_chars(p, end, value);
            sum += value;
            p = result.ptr == p ? p + 1 : result.ptr;
        } else {
            ++p;
        }
    }
    benchmark::DoNotOptimize(sum);
}

void readRoom(benchmark::State& state, StressRoom room)
{
    const std::string path = formatPath(room).string();
    paired(state, [&] { readRoomFile(path, room.id()); }, [&] { scanIntegers(path); });
}

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A whole room entry as a passage makes it: the walking scene built (format.txt,
// the picture made a texture, every action prepared, the player) and the one
// before it let go; against scanning the file's integers, decoding its PNG with
// the game's libpng reader into one buffer and making the texture from it. The
// game's room picture is checked against the floor's texture before timing.
void enterRoom(benchmark::State& state, const std::string& roomId, sf::Vector2f start)
{
    headlessGame();
    const fs::path folder = workDir / "Files" / "rooms" / roomId;
    const std::string format = (folder / "format.txt").string();
    const RoomPictureFloor picture((folder / "image.png").string());
    {
        placePlayer(start.x, start.y);
        WalkingScene scene(roomId);
        const sf::Texture* shown = scene.currentRoom().pictureSprite.getTexture();
        state.counters["floor_same_pixels"] = shown && picture.samePixels(*shown) ? 1.0 : 0.0;
    }
    // Beside the wall time of each turn, the CPU time of the whole process (the
    // graphics driver's threads too): a loaded machine makes a turn wait, not work.
    std::vector<double> figureCpu;
    std::vector<double> floorCpu;
    const auto cpuOf = [](std::vector<double>& into, auto&& work) {
        const double before = processCpuSeconds();
        work();
        into.push_back(processCpuSeconds() - before);
    };
    paired(
        state,
        [&] {
            cpuOf(figureCpu, [&] {
                placePlayer(start.x, start.y);
                WalkingScene scene(roomId);
                benchmark::DoNotOptimize(&scene);
            });
        },
        [&] {
            cpuOf(floorCpu, [&] {
                scanIntegers(format);
                picture.run();
            });
        });
    std::vector<double> ratios;
    for (std::size_t i = 0; i < figureCpu.size() && i < floorCpu.size(); ++i)
        if (floorCpu[i] > 0.0)
            ratios.push_back(figureCpu[i] / floorCpu[i]);
    if (!ratios.empty()) {
        const auto mean = [](const std::vector<double>& times) {
            double total = 0.0;
            for (const double time : times)
                total += time;
            return total / static_cast<double>(times.size()) * 1000.0;
        };
        state.counters["cpu_ms"] = mean(figureCpu);
        state.counters["floor_cpu_ms"] = mean(floorCpu);
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
        state.counters["cpu_ratio"] = ratios[ratios.size() / 2];
    }
}

// The parser writes a trace of branch sizes to standard output: it goes nowhere here.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::ofstream sink{"/dev/null"};
    std::streambuf* previous;
};

// Start-up is timed from outside: the bench starts itself as a child that does
// one thing and ends at once. Its wall time, and the CPU time of all its threads.
struct ChildTimes {
    double wall = 0.0;
    double cpu = 0.0;
};

ChildTimes runChild(const std::string& probe)
{
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(nothing, 2);
        execl(selfPath.c_str(), selfPath.c_str(), ("--probe=" + probe).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::cerr << "bench: the " << probe << " probe failed\n";
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {std::chrono::duration<double>(end - begin).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The first menu frame's pixels as the game draws them, kept raw (800 x 600 RGBA)
// in the work folder for the floor, which shows them without decoding anything.
std::string firstFrameName(const std::string& probe)
{
    return "first-frame-" + probe + ".rgba";
}

void startUpToMenu(benchmark::State& state, const std::string& probe)
{
    // Once, untimed: the game's own first frame, kept for the floor to show.
    const fs::path kept = workDir / firstFrameName(probe);
    std::error_code ignored;
    fs::remove(kept, ignored);
    runChild("capture:" + probe);
    if (fs::file_size(kept, ignored) != 800u * 600u * 4u)
        state.SkipWithError("the first menu frame could not be kept");
    double gameCpu = 0.0;
    double bareCpu = 0.0;
    paired(state, [&] { gameCpu += runChild(probe).cpu; }, [&] { bareCpu += runChild("bare:" + probe).cpu; });
    if (state.iterations() > 0 && bareCpu > 0.0) {
        state.counters["cpu_ms"] = gameCpu / static_cast<double>(state.iterations()) * 1000.0;
        state.counters["floor_cpu_ms"] = bareCpu / static_cast<double>(state.iterations()) * 1000.0;
        state.counters["cpu_ratio"] = gameCpu / bareCpu;
    }
}

int probe(const std::string& what)
{
    if (what.rfind("bare:", 0) == 0) {
        // The floor of start-up: the same window showing the same first frame the
        // cheapest way, its pixels read raw (nothing to decode) onto one texture
        // and drawn as one opaque sprite. Drawing anything at all makes the
        // software renderer build its first pipeline, as the menu's frame does.
        std::vector<sf::Uint8> pixels(800u * 600u * 4u);
        std::ifstream(firstFrameName(what.substr(5)), std::ios::binary)
            .read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        sf::RenderWindow bare(sf::VideoMode(800, 600, 32), "Quorvin Pendulator v0.2");
        sf::Texture frame;
        if (!frame.create(800, 600))
            std::_Exit(4);
        frame.update(pixels.data());
        bare.draw(sf::Sprite(frame), sf::RenderStates(sf::BlendNone));
        bare.display();
        std::_Exit(0);
    }
    const bool capture = what.rfind("capture:", 0) == 0;
    const std::string menu = capture ? what.substr(8) : what;
    if (menu == "menu" || menu == "menu_without_saves") {
        // Probes start in the work folder.
        const fs::path keep = fs::absolute(firstFrameName(menu));
        // Without saves: the same game folder but for an empty saves folder.
        if (menu == "menu_without_saves")
            fs::current_path("without-saves");
        // As the program's main() does: the menu's picture decoded on a thread
        // of its own, then the sound board (silent when no output opens, as on
        // this machine unless a sound driver is named).
        MenuScene::prepareBackground();
        SoundBoard::start();
        startUp();
        Game game;
        auto menuScene = std::make_unique<MenuScene>();
        MenuScene* const shownMenu = menuScene.get();
        game.start(std::move(menuScene));
        game.frame({}, 0.f);
        if (capture) {
            // What that frame showed (the menu, the only scene), drawn again off
            // screen as the game drew it and kept raw.
            sf::RenderTexture shown;
            if (!shown.create(800, 600))
                std::_Exit(4);
            shown.clear(sf::Color::Black);
            shown.draw(*shownMenu, sf::RenderStates(shownMenu->transform));
            shown.display();
            const sf::Image image = shown.getTexture().copyToImage();
            const sf::Uint8* const first = image.getPixelsPtr();
            long black = 0;
            for (long i = 0; i < 800 * 600 * 4; i += 4)
                black += first[i] == 0 && first[i + 1] == 0 && first[i + 2] == 0;
            if (black > 800 * 600 / 2)
                std::_Exit(5);   // mostly black: no menu was drawn
            std::ofstream(keep, std::ios::binary)
                .write(reinterpret_cast<const char*>(image.getPixelsPtr()), 800 * 600 * 4);
        }
        std::_Exit(saveNames.size() == (menu == "menu" ? 5u : 0u) ? 0 : 3);
    }
    if (what.rfind("room:", 0) == 0 || what.rfind("room-floor:", 0) == 0) {
        // The resident size one room adds, in a process of its own: the graphics
        // library and the game's tables are set up by a first room (a small
        // shipped one), so only what this room holds counts. Also the peak the
        // entry rises to, and what stays right after it; or (room-floor:) the
        // same two for the entry's floor.
        const bool floorToo = what.rfind("room-floor:", 0) == 0;
        const std::string roomId = what.substr(what.find(':') + 1);
        window();
        headlessGame();
        {
            QuietOutput quiet;
            placePlayer(2.5f, 2.5f);
            WalkingScene warmUp("quorvin_hallway");
            warmUp.onResize(800, 600);
            for (int i = 0; i < 30; ++i) {
                warmUp.update(frameDt);
                drawFrame(warmUp);
            }
        }
        malloc_trim(0);
        const long before = residentBytes();
        const sf::Vector2f start = roomId == shippedRoom ? shippedWalkStart : sf::Vector2f(stressWalkX, stressWalkY);
        placePlayer(start.x, start.y);
        if (floorToo) {
            // The floor's entry instead: the integers scanned, the picture decoded into one buffer and made a texture.
            const fs::path folder = fs::path("Files") / "rooms" / roomId;   // the probe runs in the work folder
            const PeakMemory peak;
            scanIntegers((folder / "format.txt").string());
            sf::Texture texture;
            RoomPictureFloor((folder / "image.png").string()).makeTexture(texture);
            const long rise = peak.riseSoFar();
            malloc_trim(0);
            std::ofstream("memory-floor-" + roomId + ".txt")
                << (peak.available() ? rise : -1) << " " << residentBytes() - before << "\n";
            std::_Exit(0);
        }
        {
            const PeakMemory peak;
            WalkingScene scene(roomId);
            const long entryPeak = peak.riseSoFar();
            malloc_trim(0);
            const long afterEntry = residentBytes() - before;
            scene.onResize(800, 600);
            WalkKeys keys;
            for (int i = 0; i < 300; ++i) {
                keys.step();
                scene.update(frameDt);
                drawFrame(scene);
            }
            malloc_trim(0);
            std::ofstream("memory-" + roomId + ".txt") << residentBytes() - before << " "
                                                       << (peak.available() ? entryPeak : -1) << " " << afterEntry
                                                       << "\n";
        }
        std::_Exit(0);
    }
    return 2;
}

// Five saves listed, so the menu's start-up reads five summaries and thumbnails.
void makeFiveSaves()
{
    headlessGame();
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "bench" + std::to_string(i);
        if (isAcceptableSaveName(name)) {
            SaveGame made(name, false);
        }
    }
}

// ---- saving ------------------------------------------------------------------------------

struct SaveWorld {
    SaveWorld()
    {
        Game& game = headlessGame();
        placePlayer(shippedWalkStart.x, shippedWalkStart.y);
        game.pendingScene = std::make_unique<WalkingScene>(shippedRoom);
        game.frame({}, frameDt);
        if (!save && isAcceptableSaveName("bench_write"))
            save = new SaveGame("bench_write", false);
    }
    ~SaveWorld()
    {
        theGame->removeTop = true;
        theGame->frame({}, 0.f);
    }
    static SaveGame* save;
};
SaveGame* SaveWorld::save = nullptr;

// The least a crash-safe save can do: render the thumbnail, read it back,
// encode it with libpng at its fastest level (no filtering), write it and the
// three variable files each flushed to the disk, and flush the folder twice (its
// new entries, then the swap into place).
class SaveFloor {
public:
    SaveFloor() : folder(workDir / "save-floor" / "floor")
    {
        canvas.create(800, 600);
        for (const char* file : {"text.data", "number.data", "meta.data"})
            smallFiles.emplace_back(file, readWholeFile(workDir / "Files" / "saves" / "bench_write" / file));
        fs::create_directories(folder);
    }
    void operator()()
    {
        canvas.clear(sf::Color::Black);
        canvas.draw(*theGame);
        canvas.display();
        const sf::Image picture = canvas.getTexture().copyToImage();
        encode(picture, (folder / "thumbnail.png").string());
        for (const auto& [name, content] : smallFiles) {
            const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                continue;
            benchmark::DoNotOptimize(::write(fd, content.data(), content.size()));
            ::fsync(fd);
            ::close(fd);
        }
        syncPath(folder, O_RDONLY | O_DIRECTORY);
        syncPath(folder.parent_path(), O_RDONLY | O_DIRECTORY);
    }

private:
    static void syncPath(const fs::path& path, int flags)
    {
        const int fd = ::open(path.c_str(), flags);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    static void encode(const sf::Image& picture, const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_init_io(png, file);
            png_set_compression_level(png, Z_BEST_SPEED);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
            const sf::Vector2u size = picture.getSize();
            png_set_IHDR(png, info, size.x, size.y, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
            png_write_info(png, info);
            for (unsigned y = 0; y < size.y; ++y)
                png_write_row(png, picture.getPixelsPtr() + static_cast<std::size_t>(y) * size.x * 4);
            png_write_end(png, nullptr);
        }
        png_destroy_write_struct(&png, &info);
        std::fflush(file);
        ::fsync(fileno(file));
        std::fclose(file);
    }

    fs::path folder;
    sf::RenderTexture canvas;
    std::vector<std::pair<std::string, std::string>> smallFiles;
};

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The save's figures beyond the reporter's: the earlier floor's CPU time and
// ratio, one entry per repetition.
struct SaveRun {
    double oldFloorCpuMs = 0.0;
    double oldCpuRatio = 0.0;
    bool samePixels = false;   // the kept floor's thumbnail is the game's
};
std::vector<SaveRun> saveRuns;

// SaveGame::write() against the kept-buffer floor and the earlier one, in turns
// (the order rotating), each turn timed in wall time and in CPU time of the whole
// process: the game's save encodes and writes on a thread of its own, and the
// drawing has the renderer's threads. Before timing, the floor's thumbnail is
// decoded and compared with the game's to the pixel.
void writeSave(benchmark::State& state)
{
    SaveWorld world;
    SaveGame* previous = currentSave;
    currentSave = SaveWorld::save;
    SaveWorld::save->write();
    const fs::path gameFolder = workDir / "Files" / "saves" / "bench_write";
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* file : {"text.data", "number.data", "meta.data"})
        files.emplace_back(file, readWholeFile(gameFolder / file));
    KeptSaveFloor keptFloor(workDir / "save-floor-kept", files);
    keptFloor(*theGame);
    bool sameThumbnail = false;
    {
        sf::Image game;
        sf::Image floor;
        const bool read = game.loadFromFile((gameFolder / "thumbnail.png").string()) &&
                          floor.loadFromFile(keptFloor.picturePath().string());
        sameThumbnail = read && samePixels(game, floor);
    }
    SaveFloor oldFloor;
    struct Side {
        std::function<void()> work;
        double wall = 0.0;
        double cpu = 0.0;
        double wallTotal = 0.0;
        double cpuTotal = 0.0;
    };
    Side sides[3] = {
        {[] { SaveWorld::save->write(); }}, {[&keptFloor] { keptFloor(*theGame); }}, {[&oldFloor] { oldFloor(); }}};
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    std::vector<double> oldCpuRatios;
    long turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            Side& side = sides[(turn + i) % 3];
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            side.work();
            side.cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBegin;
            side.wall = Seconds(std::chrono::steady_clock::now() - begin).count();
            side.wallTotal += side.wall;
            side.cpuTotal += side.cpu;
        }
        ++turn;
        if (sides[1].wall > 0.0 && sides[1].cpu > 0.0 && sides[2].cpu > 0.0) {
            wallRatios.push_back(sides[0].wall / sides[1].wall);
            cpuRatios.push_back(sides[0].cpu / sides[1].cpu);
            oldCpuRatios.push_back(sides[0].cpu / sides[2].cpu);
        }
        state.SetIterationTime(sides[0].wall);
    }
    const double turns = static_cast<double>(std::max<long>(turn, 1));
    state.counters["floor_ms"] = sides[1].wallTotal / turns * 1000.0;
    state.counters["cpu_ms"] = sides[0].cpuTotal / turns * 1000.0;
    state.counters["floor_cpu_ms"] = sides[1].cpuTotal / turns * 1000.0;
    state.counters["ratio"] = median(wallRatios);
    state.counters["cpu_ratio"] = median(cpuRatios);
    state.counters["old_floor_cpu_ms"] = sides[2].cpuTotal / turns * 1000.0;
    state.counters["old_cpu_ratio"] = median(oldCpuRatios);
    saveRuns.push_back({sides[2].cpuTotal / turns * 1000.0, median(oldCpuRatios), sameThumbnail});
    currentSave = previous;
}

// ---- the report --------------------------------------------------------------------------

// Per benchmark: its time per iteration and, for pairs, the floor's time and
// the ratio, all in milliseconds (and the CPU times where measured); the median
// of the repetitions where there are several.
class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double ms = 0.0;
        double floorMs = 0.0;
        double ratio = 0.0;
        double cpuMs = 0.0;
        double floorCpuMs = 0.0;
        double cpuRatio = 0.0;
        double floorSamePixels = -1.0;   // frames: 1 when the floor drew the game's pixels, 0 when not
        double floorPictures = 0.0;      // frames: render pictures in the floor's frame
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations == 0 && run.run_type != Run::RT_Aggregate)
                continue;
            Figure figure;
            figure.ms = run.GetAdjustedRealTime() * timeUnitToMs(run.time_unit);
            const auto counter = [&run](const char* name) {
                const auto found = run.counters.find(name);
                return found == run.counters.end() ? 0.0 : static_cast<double>(found->second.value);
            };
            figure.floorMs = counter("floor_ms");
            figure.ratio = counter("ratio");
            figure.cpuMs = counter("cpu_ms");
            figure.floorCpuMs = counter("floor_cpu_ms");
            figure.cpuRatio = counter("cpu_ratio");
            if (run.counters.count("floor_same_pixels"))
                figure.floorSamePixels = counter("floor_same_pixels");
            figure.floorPictures = counter("floor_pictures");
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians[name] = figure;
            } else {
                singles[name] = figure;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    Figure figure(const std::string& name) const
    {
        const auto median = medians.find(name);
        if (median != medians.end())
            return median->second;
        const auto single = singles.find(name);
        return single == singles.end() ? Figure{} : single->second;
    }

private:
    static double timeUnitToMs(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kSecond: return 1e3;
        default: return 1.0;
        }
    }

    std::map<std::string, Figure> medians;
    std::map<std::string, Figure> singles;
};

struct Summary {
    std::vector<std::pair<std::string, std::string>> values;
    void add(const std::string& key, double value)
    {
        std::ostringstream text;
        text << std::setprecision(6) << value;
        values.emplace_back(key, text.str());
    }
    void add(const std::string& key, const std::string& value) { values.emplace_back(key, value); }
};

std::string fixed(double value, int digits)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

// One line of the printed table: the figure, its floor, the ratio and the goal.
void printRatio(Summary& summary, const std::string& key, const std::string& label,
                const CollectingReporter::Figure& figure, const std::string& floorLabel, double goal)
{
    // A figure a filter left out was not measured: no ratio, no verdict, nothing in the summary.
    if (figure.ms <= 0.0 && figure.floorMs <= 0.0) {
        std::cout << std::left << std::setw(42) << label << "   not run\n";
        return;
    }
    std::cout << std::left << std::setw(42) << label << std::right << std::setw(10) << fixed(figure.ms, 3) << " ms   "
              << std::left << std::setw(28) << floorLabel << std::right << std::setw(10) << fixed(figure.floorMs, 3)
              << " ms  " << std::setw(7) << fixed(figure.ratio, 2) << "x";
    if (goal > 0.0)
        std::cout << "   goal <= " << fixed(goal, 2) << "x  " << (figure.ratio <= goal ? "met" : "NOT MET");
    if (figure.floorSamePixels >= 0.0) {
        std::cout << "   floor: " << fixed(figure.floorPictures, 0) << " pictures, "
                  << (figure.floorSamePixels > 0.5 ? "same pixels" : "PIXELS DIFFER");
        summary.add(key + ".floor_same_pixels", figure.floorSamePixels);
        summary.add(key + ".floor_pictures", figure.floorPictures);
    }
    std::cout << "\n";
    summary.add(key + ".ms", figure.ms);
    summary.add(key + ".floor_ms", figure.floorMs);
    summary.add(key + ".ratio", figure.ratio);
    if (goal > 0.0)
        summary.add(key + ".goal", goal);
}

// ---- memory ------------------------------------------------------------------------------

// The resident size one room adds, measured in a process of its own (see the
// "room:" probe): memory a room before it let go stays with the process, so
// rooms measured one after the other in one process would hide each other.
// Beside it the peak its entry rose to and what stayed right after the entry,
// and the same two for the entry's floor (-1 where the kernel gave no peak).
struct RoomMemory {
    long added = 0;
    long entryPeak = 0;
    long afterEntry = 0;
    long floorPeak = 0;
    long floorAfterEntry = 0;
};

RoomMemory roomMemory(const std::string& roomId)
{
    RoomMemory memory;
    for (const bool floor : {false, true}) {
        const std::string file = (floor ? "memory-floor-" : "memory-") + roomId + ".txt";
        std::error_code ignored;
        fs::remove(file, ignored);
        runChild((floor ? "room-floor:" : "room:") + roomId);
        std::ifstream in(file);
        if (floor)
            in >> memory.floorPeak >> memory.floorAfterEntry;
        else
            in >> memory.added >> memory.entryPeak >> memory.afterEntry;
    }
    return memory;
}

// CPU time per second of walking: the whole process (the main thread and the
// renderer's threads) and the main thread alone, over `seconds` of frames as fast
// as they come, as the game's loop runs them.
struct WalkingCpu {
    double processPerSecond = 0.0;
    double mainThreadPerSecond = 0.0;
    double framesPerSecond = 0.0;
};

WalkingCpu walkingCpu(const std::string& roomId, sf::Vector2f start, double seconds)
{
    headlessGame();
    placePlayer(start.x, start.y);
    WalkingScene scene(roomId);
    scene.onResize(800, 600);
    WalkKeys keys;
    for (int i = 0; i < 30; ++i) {
        keys.step();
        scene.update(frameDt);
        drawFrame(scene);
    }
    const auto cpuOf = [](int who) {
        struct rusage usage {};
        getrusage(who, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double processBefore = cpuOf(RUSAGE_SELF);
    const double threadBefore = cpuOf(RUSAGE_THREAD);
    const auto begin = std::chrono::steady_clock::now();
    long frames = 0;
    double wall = 0.0;
    while (wall < seconds) {
        keys.step();
        scene.update(frameDt);
        drawFrame(scene);
        ++frames;
        wall = Seconds(std::chrono::steady_clock::now() - begin).count();
    }
    return {(cpuOf(RUSAGE_SELF) - processBefore) / wall, (cpuOf(RUSAGE_THREAD) - threadBefore) / wall,
            static_cast<double>(frames) / wall};
}

// What the game's key source costs a walking frame: the player asks for 8 keys.
// The game's own source (Keyboard) and the graphics library's poll beneath it.
struct KeyCost {
    double gameSourceUs = 0.0;
    double libraryPollUs = 0.0;
};

KeyCost keyCostPerFrame(int frames)
{
    static const sf::Keyboard::Key asked[8] = {sf::Keyboard::A, sf::Keyboard::Left, sf::Keyboard::D,
                                               sf::Keyboard::Right, sf::Keyboard::W, sf::Keyboard::Up,
                                               sf::Keyboard::S, sf::Keyboard::Down};
    Keyboard::setSource({});
    const auto perFrame = [frames](auto&& ask) {
        const auto begin = std::chrono::steady_clock::now();
        int held = 0;
        for (int i = 0; i < frames; ++i)
            for (const sf::Keyboard::Key key : asked)
                held += ask(key) ? 1 : 0;
        benchmark::DoNotOptimize(held);
        return Seconds(std::chrono::steady_clock::now() - begin).count() / frames * 1e6;
    };
    KeyCost cost;
    cost.gameSourceUs = perFrame([](sf::Keyboard::Key key) { return Keyboard::isKeyPressed(key); });
    cost.libraryPollUs = perFrame([](sf::Keyboard::Key key) { return sf::Keyboard::isKeyPressed(key); });
    return cost;
}

struct Growth {
    long residentBefore = 0;
    long residentAfter = 0;
    long heapBefore = 0;
    long heapAfter = 0;
};

const char* const roomCycle[] = {"quorvin_classroom", "quorvin_hallway", "quorvin_library", "quorvin_courtyard",
                                 "quorvin_clock_tower"};

Growth roomChanges(int warmUp, int changes)
{
    Game game(Game::Headless{});
    placePlayer(5.f, 5.f);
    game.start(std::make_unique<WalkingScene>(roomCycle[0]));
    Growth growth;
    for (int i = 1; i <= warmUp + changes; ++i) {
        if (i == warmUp + 1) {
            growth.residentBefore = residentBytes();
            growth.heapBefore = heapInUse();
        }
        placePlayer(5.f, 5.f);
        game.pendingScene = std::make_unique<WalkingScene>(roomCycle[static_cast<std::size_t>(i) % std::size(roomCycle)]);
        game.removeTop = true;
        game.frame({}, frameDt);
        game.frame({}, frameDt);
    }
    growth.residentAfter = residentBytes();
    growth.heapAfter = heapInUse();
    return growth;
}

// A box with every kind of entry: texts, a choice, a condition and an action.
const std::vector<std::string> benchDialogue = {
    "# FACE anna",   "* Hello there, $save_name !", "> Tea or coffee?", "  2 1 1", "  Tea", "  Coffee",
    "* Tea it is.",  "* Coffee it is.",             ": var bench_visits 0 1-100000", "  1 1", "* First visit.",
    "* Welcome back.", "/ 2 v",                     "bench_visits",     "+= 1",     "# FACE NONE",
};

Growth dialogueBoxes(int warmUp, int boxes)
{
    Game game(Game::Headless{});
    game.start(std::make_unique<IdleScene>());
    bool confirm = false;
    Keyboard::setSource([&confirm](sf::Keyboard::Key key) {
        return key == sf::Keyboard::X || ((key == sf::Keyboard::Z) && confirm);
    });
    Growth growth;
    for (int i = 1; i <= warmUp + boxes; ++i) {
        if (i == warmUp + 1) {
            growth.residentBefore = residentBytes();
            growth.heapBefore = heapInUse();
        }
        game.pendingScene = std::make_unique<SpeechBoxScene>(benchDialogue);
        game.frame({}, frameDt);
        for (int frame = 0; frame < 5000 && game.stack().size() > 1; ++frame) {
            confirm = frame % 2 == 0;
            game.frame({}, frameDt);
        }
        if (game.stack().size() > 1) {
            game.removeTop = true;
            game.frame({}, frameDt);
        }
    }
    Keyboard::setSource({});
    growth.residentAfter = residentBytes();
    growth.heapAfter = heapInUse();
    return growth;
}

std::string kib(long bytes)
{
    return fixed(static_cast<double>(bytes) / 1024.0, 0) + " KiB";
}

void measureMemory(Summary& summary, bool quick)
{
    const int count = quick ? 100 : 500;
    std::vector<std::pair<std::string, RoomMemory>> rooms;
    Growth changes;
    Growth boxes;
    {
        QuietOutput quiet;   // the dialogue's condition trace
        rooms.emplace_back(shippedRoom, roomMemory(shippedRoom));
        for (const StressRoom& room : stressRooms)
            rooms.emplace_back(room.id(), roomMemory(room.id()));
        changes = roomChanges(20, count);
        boxes = dialogueBoxes(20, count);
    }
    std::cout << "\nMemory\n";
    for (const auto& [room, memory] : rooms) {
        std::cout << "resident size the room adds, " << room << ": " << kib(memory.added) << "; its entry: peak "
                  << kib(memory.entryPeak) << ", right after " << kib(memory.afterEntry) << "; the floor's entry: peak "
                  << kib(memory.floorPeak) << ", right after " << kib(memory.floorAfterEntry) << "\n";
        summary.add("memory.room_kib." + room, static_cast<double>(memory.added) / 1024.0);
        summary.add("memory.entry_peak_kib." + room, static_cast<double>(memory.entryPeak) / 1024.0);
        summary.add("memory.after_entry_kib." + room, static_cast<double>(memory.afterEntry) / 1024.0);
        summary.add("memory.floor_entry_peak_kib." + room, static_cast<double>(memory.floorPeak) / 1024.0);
        summary.add("memory.floor_after_entry_kib." + room, static_cast<double>(memory.floorAfterEntry) / 1024.0);
    }
    const auto report = [&summary, count](const std::string& key, const std::string& what, const Growth& growth) {
        std::cout << what << ": resident " << kib(growth.residentBefore) << " -> " << kib(growth.residentAfter)
                  << " (" << kib(growth.residentAfter - growth.residentBefore) << "), heap in use "
                  << kib(growth.heapBefore) << " -> " << kib(growth.heapAfter) << " ("
                  << kib(growth.heapAfter - growth.heapBefore) << ")\n";
        summary.add(key + ".count", static_cast<double>(count));
        summary.add(key + ".resident_growth_kib",
                    static_cast<double>(growth.residentAfter - growth.residentBefore) / 1024.0);
        summary.add(key + ".heap_growth_kib", static_cast<double>(growth.heapAfter - growth.heapBefore) / 1024.0);
    };
    report("memory.room_changes", std::to_string(count) + " room changes (after 20 to warm up)", changes);
    report("memory.dialogue_boxes", std::to_string(count) + " dialogue boxes (after 20 to warm up)", boxes);
}

// The game's frame as Game::drawFrame draws it, into the bench's window.
void drawGameFrame(const Game& game)
{
    sf::RenderWindow& target = window();
    const auto& stack = game.stack();
    std::size_t first = stack.size();
    while (first > 0 && !stack[first - 1]->coversWindow(target))
        --first;
    if (first == 0)
        target.clear(sf::Color::Black);
    else
        --first;
    for (std::size_t i = first; i < stack.size(); ++i)
        target.draw(*stack[i], sf::RenderStates(stack[i]->transform));
    for (const auto& scene : game.overlayList())
        target.draw(*scene, sf::RenderStates(scene->transform));
    target.display();
}

// Frames around a save from the pause menu, each one events, update and drawing
// as the game's loop makes it: the walking scene in the courtyard, Escape, the
// pause menu for 60 frames (their median is "a frame" here), Down, Enter on
// "Save", then frames until the save's pop-up has come and three more (at most
// 10 s): wall time and the game thread's CPU time per frame. Then as many frames
// again without a save (the selection moved away and back first), for the
// spikes the loaded machine gives any frame. Repeated `rounds` times; the
// figures are medians over the rounds.
void measurePauseMenuSave(Summary& summary, int rounds)
{
    SaveWorld world;
    SaveGame* previous = currentSave;
    currentSave = SaveWorld::save;
    Game& game = *theGame;
    Keyboard::setSource([](sf::Keyboard::Key) { return false; });
    const auto keyEvent = [](sf::Keyboard::Key code, sf::Event::EventType type) {
        sf::Event event;
        event.type = type;
        event.key = {code, false, false, false, false};
        return event;
    };
    struct FrameTime {
        double wallMs = 0.0;
        double cpuMs = 0.0;
    };
    const auto frame = [&](std::vector<sf::Event> events) {
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        game.frame(events, frameDt);
        drawGameFrame(game);
        return FrameTime{Seconds(std::chrono::steady_clock::now() - begin).count() * 1000.0,
                         (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBegin) * 1000.0};
    };
    const auto press = [&](sf::Keyboard::Key code) {
        frame({keyEvent(code, sf::Event::KeyPressed)});
        frame({keyEvent(code, sf::Event::KeyReleased)});
    };
    const auto popupShown = [&game] {
        for (const auto& scene : game.overlayList())
            if (dynamic_cast<const SavePopupScene*>(scene.get()))
                return true;
        return false;
    };
    const auto slowestOf = [](const std::vector<FrameTime>& frames) {
        FrameTime slowest;
        for (const FrameTime& one : frames) {
            slowest.wallMs = std::max(slowest.wallMs, one.wallMs);
            slowest.cpuMs = std::max(slowest.cpuMs, one.cpuMs);
        }
        return slowest;
    };
    std::vector<double> frameMs, frameCpuMs, saveFrameMs, saveFrameCpuMs, slowestMs, slowestCpuMs, untilPopupMs,
        popupFrames, slowestAt, controlSlowestMs;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 30; ++i)
            frame({});
        press(sf::Keyboard::Escape);
        std::vector<double> paused;
        std::vector<double> pausedCpu;
        for (int i = 0; i < 60; ++i) {
            const FrameTime one = frame({});
            paused.push_back(one.wallMs);
            pausedCpu.push_back(one.cpuMs);
        }
        press(sf::Keyboard::Down);
        const auto saveBegin = std::chrono::steady_clock::now();
        std::vector<FrameTime> saving{frame({keyEvent(sf::Keyboard::Enter, sf::Event::KeyPressed)})};
        saving.push_back(frame({keyEvent(sf::Keyboard::Enter, sf::Event::KeyReleased)}));
        while (!popupShown() && Seconds(std::chrono::steady_clock::now() - saveBegin).count() < 10.0)
            saving.push_back(frame({}));
        untilPopupMs.push_back(Seconds(std::chrono::steady_clock::now() - saveBegin).count() * 1000.0);
        popupFrames.push_back(static_cast<double>(saving.size()));
        for (int i = 0; i < 3; ++i)
            saving.push_back(frame({}));
        press(sf::Keyboard::Up);
        press(sf::Keyboard::Down);
        std::vector<FrameTime> control;
        while (control.size() < saving.size())
            control.push_back(frame({}));

        frameMs.push_back(median(paused));
        frameCpuMs.push_back(median(pausedCpu));
        saveFrameMs.push_back(saving[0].wallMs);
        saveFrameCpuMs.push_back(saving[0].cpuMs);
        const FrameTime slowest = slowestOf(saving);
        slowestMs.push_back(slowest.wallMs);
        slowestCpuMs.push_back(slowest.cpuMs);
        for (std::size_t i = 0; i < saving.size(); ++i)
            if (saving[i].wallMs == slowest.wallMs)
                slowestAt.push_back(static_cast<double>(i));
        controlSlowestMs.push_back(slowestOf(control).wallMs);
        // Back to walking, the pop-up gone, for the next round.
        press(sf::Keyboard::Escape);
        for (int i = 0; i < 200 && !game.overlayList().empty(); ++i)
            frame({});
    }
    Keyboard::setSource({});
    currentSave = previous;
    const double frameTime = median(frameMs);
    const double slowestFrame = median(slowestMs);
    std::cout << "\nSave from the pause menu (" << rounds << " rounds, medians): a paused frame " << fixed(frameTime, 2)
              << " ms (" << fixed(median(frameCpuMs), 2) << " ms CPU of the game thread); the frame that saves "
              << fixed(median(saveFrameMs), 2) << " ms (" << fixed(median(saveFrameCpuMs), 2)
              << " ms CPU); the slowest frame from it until the pop-up has come " << fixed(slowestFrame, 2) << " ms ("
              << fixed(median(slowestCpuMs), 2) << " ms CPU; frame " << fixed(median(slowestAt), 0)
              << " after the save's, the pop-up's " << fixed(median(popupFrames) - 1.0, 0) << "), "
              << fixed(slowestFrame / std::max(frameTime, 1e-9), 2)
              << " frames' worth, goal <= 2: " << (slowestFrame <= 2.0 * frameTime ? "met" : "NOT MET")
              << "; as many frames without a save: slowest " << fixed(median(controlSlowestMs), 2) << " ms; the pop-up "
              << fixed(median(untilPopupMs), 1) << " ms after the save\n";
    summary.add("save.pause.frame_ms", frameTime);
    summary.add("save.pause.frame_cpu_ms", median(frameCpuMs));
    summary.add("save.pause.save_frame_ms", median(saveFrameMs));
    summary.add("save.pause.save_frame_cpu_ms", median(saveFrameCpuMs));
    summary.add("save.pause.slowest_frame_ms", slowestFrame);
    summary.add("save.pause.slowest_frame_cpu_ms", median(slowestCpuMs));
    summary.add("save.pause.slowest_frame_index", median(slowestAt));
    summary.add("save.pause.control_slowest_frame_ms", median(controlSlowestMs));
    summary.add("save.pause.until_popup_ms", median(untilPopupMs));
    summary.add("save.pause.frames_until_popup", median(popupFrames));
}

void measureKeysAndCpu(Summary& summary, bool quick)
{
    measurePauseMenuSave(summary, quick ? 5 : 15);
    const KeyCost keys = keyCostPerFrame(quick ? 200 : 2000);
    std::cout << "\nKeys: the game's key source " << fixed(keys.gameSourceUs, 1)
              << " us a walking frame (8 keys); the graphics library's poll " << fixed(keys.libraryPollUs, 1) << " us\n";
    summary.add("keys.game_source_us", keys.gameSourceUs);
    summary.add("keys.library_poll_us", keys.libraryPollUs);
    const WalkingCpu cpu = walkingCpu(shippedRoom, shippedWalkStart, quick ? 1.0 : 3.0);
    std::cout << "CPU per second of walking in " << shippedRoom << ": " << fixed(cpu.processPerSecond, 2)
              << " s (main thread " << fixed(cpu.mainThreadPerSecond, 2) << " s), " << fixed(cpu.framesPerSecond, 0)
              << " frames a second\n";
    summary.add("cpu.walking_process_s", cpu.processPerSecond);
    summary.add("cpu.walking_main_thread_s", cpu.mainThreadPerSecond);
    summary.add("cpu.walking_frames_per_s", cpu.framesPerSecond);
    summary.add("cpu.walking_cpu_ms_per_frame", cpu.processPerSecond / std::max(cpu.framesPerSecond, 1.0) * 1000.0);
}

std::string machineText()
{
    std::string cpu = "unknown processor";
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0) {
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    struct utsname name {};
    uname(&name);
    std::ostringstream text;
    text << cpu << ", " << std::thread::hardware_concurrency() << " cores, " << name.sysname << " " << name.release;
    return text.str();
}

// The load averages over 1, 5 and 15 minutes: the machine may be shared, and the
// ratios are meant to hold under load, but the report says how much there was.
std::string loadAverages()
{
    std::ifstream in("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void registerBenchmarks(bool quick)
{
    const int repetitions = quick ? 1 : 3;
    const auto timed = [repetitions](benchmark::internal::Benchmark* b, double minTime) {
        b->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(repetitions);
    };
    timed(benchmark::RegisterBenchmark("frame/empty", emptyFrame)->UseRealTime(), 0.5);
    timed(benchmark::RegisterBenchmark("frame/walking/shipped", walkingFrame, std::string(shippedRoom),
                                       shippedWalkStart)->UseManualTime(), 0.5);
    for (const StressRoom& room : stressRooms)
        timed(benchmark::RegisterBenchmark(("frame/walking/" + room.id()).c_str(), walkingFrame, room.id(),
                                           sf::Vector2f(stressWalkX, stressWalkY))->UseManualTime(), 0.5);
    timed(benchmark::RegisterBenchmark(("frame/walking/" + denseRoom.id()).c_str(), walkingFrame, denseRoom.id(),
                                       sf::Vector2f(stressWalkX, stressWalkY))->UseManualTime(), 0.5);
    timed(benchmark::RegisterBenchmark("frame/composed/shipped", walkingFrameComposed, std::string(shippedRoom),
                                       shippedWalkStart)->UseManualTime(), 0.5);
    for (const StressRoom& room : {stressRooms[0], stressRooms[1], stressRooms[2], denseRoom})
        timed(benchmark::RegisterBenchmark(("frame/composed/" + room.id()).c_str(), walkingFrameComposed, room.id(),
                                           sf::Vector2f(stressWalkX, stressWalkY))->UseManualTime(), 0.5);
    benchmark::RegisterBenchmark("enter/shipped", enterRoom, std::string(shippedRoom), shippedWalkStart)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5)->Repetitions(repetitions);
    for (const StressRoom& room : stressRooms)
        benchmark::RegisterBenchmark(("enter/" + room.id()).c_str(), enterRoom, room.id(),
                                     sf::Vector2f(stressWalkX, stressWalkY))
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(quick ? 3 : 7)
            ->Repetitions(repetitions);
    // The 256 x 256 room's file alone, and the sequence parse, are no longer
    // figures: their scans make none of the actions and nodes the readers build
    // (see BENCHMARKS.md); the room entry times the reading as the player waits for it.
    for (const StressRoom& room : stressRooms)
        if (room.size == 1024)
            timed(benchmark::RegisterBenchmark(("load/room/" + room.id()).c_str(), readRoom, room)->UseManualTime(),
                  0.5);
    benchmark::RegisterBenchmark("start/menu_with_five_saves", startUpToMenu, std::string("menu"))
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(quick ? 2 : 6)->Repetitions(repetitions);
    benchmark::RegisterBenchmark("start/menu_without_saves", startUpToMenu, std::string("menu_without_saves"))
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(quick ? 2 : 6)->Repetitions(repetitions);
    timed(benchmark::RegisterBenchmark("save/write", writeSave)->UseManualTime(), 1.0);
    // Last: sound stays on from here (the music goes on from the courtyard into the stress room).
    timed(benchmark::RegisterBenchmark("frame/sound/shipped", walkingFrameWithSound, std::string(shippedRoom),
                                       shippedWalkStart)->UseManualTime(), 0.5);
    for (const StressRoom& room : stressRooms)
        if (room.size == 1024)
            timed(benchmark::RegisterBenchmark(("frame/sound/" + room.id()).c_str(), walkingFrameWithSound,
                                               room.id(), sf::Vector2f(stressWalkX, stressWalkY))->UseManualTime(),
                  0.5);
}

void report(const CollectingReporter& runs, Summary& summary)
{
    std::cout << "\nRatios (each figure timed in turns with its floor, in the same run)\n";
    const double empty = runs.figure("frame/empty").ms;
    summary.add("frame.empty.ms", empty);
    std::cout << std::left << std::setw(42) << "empty frame (clear, display)" << std::right << std::setw(10)
              << fixed(empty, 3) << " ms\n";
    const std::string frameFloor = "same pixels, cheapest way";
    printRatio(summary, "frame.shipped", std::string("walking frame, ") + shippedRoom,
               runs.figure("frame/walking/shipped"), frameFloor, 1.1);
    for (const StressRoom& room : stressRooms)
        printRatio(summary, "frame." + room.id(), "walking frame, " + room.id(),
                   runs.figure("frame/walking/" + room.id()), frameFloor, 1.1);
    printRatio(summary, "frame." + denseRoom.id(), "walking frame, " + denseRoom.id(),
               runs.figure("frame/walking/" + denseRoom.id()), frameFloor, 1.1);
    const std::string composedFloor = "still pictures composed";
    printRatio(summary, "frame_composed.shipped", std::string("walking frame, ") + shippedRoom,
               runs.figure("frame/composed/shipped"), composedFloor, 1.15);
    for (const StressRoom& room : {stressRooms[0], stressRooms[1], stressRooms[2], denseRoom})
        printRatio(summary, "frame_composed." + room.id(), "walking frame, " + room.id(),
                   runs.figure("frame/composed/" + room.id()), composedFloor, 1.15);
    printRatio(summary, "enter.shipped", std::string("enter ") + shippedRoom, runs.figure("enter/shipped"),
               "scan + libpng + texture", 0.0);
    for (const StressRoom& room : stressRooms) {
        const CollectingReporter::Figure entry = runs.figure("enter/" + room.id());
        printRatio(summary, "enter." + room.id(), "enter " + room.id() + " (wall)", entry, "scan + libpng + texture",
                   1.2);
        CollectingReporter::Figure cpu;
        cpu.ms = entry.cpuMs;
        cpu.floorMs = entry.floorCpuMs;
        cpu.ratio = entry.cpuRatio;
        printRatio(summary, "enter_cpu." + room.id(), "enter " + room.id() + " (CPU)", cpu, "scan + libpng + texture",
                   1.2);
    }
    for (const StressRoom& room : stressRooms)
        if (room.size == 1024)
            printRatio(summary, "load." + room.id(), "read format.txt, " + room.id(),
                       runs.figure("load/room/" + room.id()), "from_chars scan", 2.0);
    for (const auto& [name, key, what] :
         {std::tuple<const char*, const char*, const char*>{"start/menu_with_five_saves", "start.menu", "five saves"},
          {"start/menu_without_saves", "start.menu_no_saves", "no saves"}}) {
        const CollectingReporter::Figure start = runs.figure(name);
        printRatio(summary, key, std::string("start-up to the menu, ") + what + " (wall)", start,
                   "bare window, same frame", 1.15);
        CollectingReporter::Figure cpu;
        cpu.ms = start.cpuMs;
        cpu.floorMs = start.floorCpuMs;
        cpu.ratio = start.cpuRatio;
        printRatio(summary, std::string(key) + "_cpu", std::string("start-up to the menu, ") + what + " (CPU)", cpu,
                   "bare window, same frame", 1.3);
    }
    {
        const CollectingReporter::Figure save = runs.figure("save/write");
        printRatio(summary, "save.write", "SaveGame::write() (wall)", save, "kept buffers, libpng, disk steps", 0.0);
        CollectingReporter::Figure cpu;
        cpu.ms = save.cpuMs;
        cpu.floorMs = save.floorCpuMs;
        cpu.ratio = save.cpuRatio;
        printRatio(summary, "save.write_cpu", "SaveGame::write() (CPU)", cpu, "kept buffers, libpng, disk steps", 1.3);
        std::vector<double> oldMs;
        std::vector<double> oldRatios;
        bool sameThumbnails = !saveRuns.empty();
        for (const SaveRun& run : saveRuns) {
            oldMs.push_back(run.oldFloorCpuMs);
            oldRatios.push_back(run.oldCpuRatio);
            sameThumbnails = sameThumbnails && run.samePixels;
        }
        std::cout << "    the kept-buffer floor's thumbnail: "
                  << (sameThumbnails ? "the same pixels as the game's" : "PIXELS DIFFER from the game's") << "\n";
        summary.add("save.write.floor_same_pixels", sameThumbnails ? 1.0 : 0.0);
        CollectingReporter::Figure old;
        old.ms = save.cpuMs;
        old.floorMs = median(oldMs);
        old.ratio = median(oldRatios);
        printRatio(summary, "save.write_cpu_old_floor", "SaveGame::write() (CPU)", old, "picture made afresh", 0.0);
    }
    printRatio(summary, "frame_sound.shipped", std::string("walking frame with sound, ") + shippedRoom,
               runs.figure("frame/sound/shipped"), frameFloor, 1.1);
    for (const StressRoom& room : stressRooms)
        if (room.size == 1024)
            printRatio(summary, "frame_sound." + room.id(), "walking frame with sound, " + room.id(),
                       runs.figure("frame/sound/" + room.id()), frameFloor, 1.1);
    summary.add("limits.largest_texture", static_cast<double>(sf::Texture::getMaximumSize()));
}
}  // namespace

int main(int argc, char** argv)
{
    selfPath = fs::canonical("/proc/self/exe").string();
    std::string summaryPath;
    bool quick = false;
    workDir = fs::current_path() / "bench-work";
    std::vector<char*> passed;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--probe=", 0) == 0)
            return probe(arg.substr(8));
        if (arg.rfind("--work=", 0) == 0)
            workDir = fs::absolute(arg.substr(7));
        else if (arg.rfind("--summary=", 0) == 0)
            summaryPath = arg.substr(10);
        else if (arg == "--quick")
            quick = true;
        else
            passed.push_back(argv[i]);
    }
    int passedCount = static_cast<int>(passed.size());
    benchmark::Initialize(&passedCount, passed.data());

    fs::create_directories(workDir);
    workDir = fs::canonical(workDir);
    std::cerr << "bench: laying out the game folder in " << workDir << "\n";
    layOutGameFolder();
    fs::current_path(workDir);
    window();
    makeFiveSaves();

    Summary summary;
    summary.add("machine", machineText());
    summary.add("machine_load.start", loadAverages());
    registerBenchmarks(quick);
    CollectingReporter runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    report(runs, summary);
    SoundBoard::stop();
    measureMemory(summary, quick);
    measureKeysAndCpu(summary, quick);

    summary.add("machine_load.end", loadAverages());
    if (!summaryPath.empty()) {
        std::ofstream out(summaryPath, std::ios::trunc);
        for (const auto& [key, value] : summary.values)
            out << key << '\t' << value << '\n';
    }
    std::cout.flush();
    std::_Exit(0);   // the scenes and the window of the run need no orderly teardown
}
