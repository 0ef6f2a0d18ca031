// Fault tests: saving where the disk says no, and saving while being killed.
//
// 1. A save written into a folder that refuses it - read-only, full, or with a
//    file size limit that stops the data half-way - must leave the previous save
//    complete and readable (every byte as it was), report on the error stream,
//    keep the changes marked unsaved, and let the game go on; once the fault is
//    gone the next save succeeds. The read-only and full folder are a tiny tmpfs
//    mounted over Files/saves/ (root only: root ignores the folder's mode bits);
//    where mounting is not permitted those two are skipped and said so.
// 2. save_loop (beside this program) saves without pause and is SIGKILLed at
//    random moments; after each kill the save list is loaded as the game loads
//    it at start-up and every listed save must be whole and loadable.
// 3. A disk that fails at each step in turn (through the SaveDisk seam) of a
//    write, a creation, a deletion and of the recovery at start-up, once with an
//    error and once with kill -9 (save_loop --operation, killed right before that
//    step). After each one, and a start of the game, every listed save loads
//    whole, old or new, no save that was there is lost, and nothing outside
//    Files/saves/ was touched. Each recovery is broken in every state that the
//    kills left behind, and each such state is also started with the save list
//    failing to open and to read: that start must change nothing in Files/saves/.
// Usage: faults [--kills=N] [--seed=S]. Prints its totals; exits 1 on any finding.
#include "base/asset_files.hpp"
#include "core/game.hpp"
#include "faults/save_steps.hpp"
#include "save/save_disk.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "support/program_options.hpp"
#include "support/test_environment.hpp"
#include "world/walking_scene.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Totals {
    long faultsInjected = 0;
    long faultsSkipped = 0;
    long savesVerified = 0;
    long kills = 0;
    long stepFaults = 0;      // section 3: steps x faults tried
    long stepSaves = 0;       // section 3: saves verified
    std::map<std::string, long> stepsOf;  // section 3: steps per operation
    std::vector<std::string> findings;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using Snapshot = std::map<std::string, std::string>;

// Every file of the saves folder (temporaries left out), with its bytes.
Snapshot snapshot()
{
    Snapshot files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("Files/saves")) {
        const std::string relative = fs::relative(entry.path(), "Files/saves").string();
        if (entry.is_regular_file() && relative[0] != '.')
            files[relative] = readFile(entry.path());
    }
    return files;
}

// The files of a save folder beside its variables: number.data, four numbers
// in meta.data, and an 800 x 600 thumbnail (when `thumbnailNeeded` or present).
bool folderFilesWhole(const fs::path& folder, bool thumbnailNeeded, std::string& why)
{
    if (!fs::is_regular_file(folder / "number.data")) {
        why = "number.data is missing";
        return false;
    }
    std::istringstream meta(readFile(folder / "meta.data"));
    long values[4];
    if (!(meta >> values[0] >> values[1] >> values[2] >> values[3])) {
        why = "meta.data is not four numbers";
        return false;
    }
    const fs::path picture = folder / "thumbnail.png";
    sf::Image thumbnail;
    if ((thumbnailNeeded || fs::exists(picture)) &&
        (!thumbnail.loadFromFile(picture.string()) || thumbnail.getSize() != sf::Vector2u(800, 600))) {
        why = "thumbnail.png is not an 800 x 600 picture";
        return false;
    }
    return true;
}

// A listed save as the game reads it: its name in text.data, its other files
// whole with the thumbnail, and its variables loading.
bool saveIsWhole(const std::string& name, std::string& why)
{
    const fs::path folder = fs::path("Files/saves") / name;
    if (readFile(folder / "text.data").find("save_name=" + name + "\n") == std::string::npos) {
        why = "text.data lacks save_name=" + name;
        return false;
    }
    if (!folderFilesWhole(folder, true, why))
        return false;
    SaveGame loaded(name, true);
    if (loaded.getText("save_name") != name) {
        why = "its variables do not load";
        return false;
    }
    return true;
}

// ---- 1. writes refused -----------------------------------------------------------------------

class CapturedErrors {
public:
    CapturedErrors() : errors(std::cerr.rdbuf(text.rdbuf())), graphics(sf::err().rdbuf(text.rdbuf())) {}
    ~CapturedErrors()
    {
        std::cerr.rdbuf(errors);
        sf::err().rdbuf(graphics);
    }
    std::string reported() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* errors;
    std::streambuf* graphics;
};

// A tmpfs over Files/saves/ holding what was there; false where mounting is not permitted.
bool mountSmallDisk(const std::string& options)
{
    const Snapshot before = snapshot();
    if (::mount("qp-faults", "Files/saves", "tmpfs", 0, options.c_str()) != 0)
        return false;
    for (const auto& [relative, content] : before) {
        const fs::path path = fs::path("Files/saves") / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    return true;
}

class Writes {
public:
    Writes(Game& running, Totals& counts) : game(running), totals(counts) {}

    // Injects a fault with `start`, tries a save, lifts it with `stop` and checks everything.
    void refuse(const std::string& fault, const std::function<bool()>& start, const std::function<void()>& stop)
    {
        SaveGame& save = *currentSave;
        const Snapshot before = snapshot();
        const std::int32_t marker = save.getNumber("marker");
        save.setNumber(marker + 1, "marker");
        if (!start()) {
            ++totals.faultsSkipped;
            std::cout << "faults: " << fault << ": skipped (" << std::strerror(errno) << ")\n";
            save.write();
            return;
        }
        ++totals.faultsInjected;
        std::string reported;
        {
            CapturedErrors errors;
            save.write();
            reported = errors.reported();
        }
        stop();
        const auto finding = [this, &fault](const std::string& what) {
            totals.findings.push_back(fault + ": " + what);
        };
        if (reported.empty())
            finding("nothing was reported on the error stream");
        if (!save.unsavedChanges)
            finding("the changes are no longer marked unsaved");
        if (snapshot() != before)
            finding("the previous save changed on disk");
        std::string why;
        if (!saveIsWhole(save.saveName, why))
            finding("the previous save is not whole: " + why);
        else
            ++totals.savesVerified;
        if (SaveGame(save.saveName, true).getNumber("marker") != marker)
            finding("the previous save does not hold its last value");
        for (int i = 0; i < 10; ++i)
            if (!game.frame({}, 0.02f))
                finding("the game stopped");
        // The fault is gone: saving works again.
        save.write();
        if (save.unsavedChanges || SaveGame(save.saveName, true).getNumber("marker") != marker + 1)
            finding("the save after the fault did not reach the disk");
        std::cout << "faults: " << fault << ": refused, reported, previous save whole\n";
    }

private:
    Game& game;
    Totals& totals;
};

// Fills the disk of Files/saves/ but for `room` bytes.
void fillDisk(std::size_t room)
{
    std::ofstream filler("Files/saves/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
        filler.flush();
    filler.close();
    std::error_code ignored;
    const auto size = fs::file_size("Files/saves/filler", ignored);
    fs::resize_file("Files/saves/filler", size > room ? size - room : 0, ignored);
}

void refusedWrites(Totals& totals)
{
    TempGameDir folder(true);
    Game game(Game::Headless{});
    game.start(std::make_unique<WalkingScene>("quorvin_classroom"));
    game.frame({}, 0.02f);

    const bool mounted = mountSmallDisk("size=4m");
    if (!mounted)
        std::cout << "faults: cannot mount a small disk here (" << std::strerror(errno)
                  << "); the read-only and full disk cases are skipped\n";
    auto save = std::make_unique<SaveGame>("alpha", false);
    currentSave = save.get();
    save->setNumber(1, "marker");
    save->write();

    Writes writes(game, totals);
    writes.refuse(
        "read-only folder",
        [mounted] {
            if (!mounted) {
                errno = EPERM;
                return false;
            }
            return ::mount(nullptr, "Files/saves", nullptr, MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
        },
        [] { ::mount(nullptr, "Files/saves", nullptr, MS_REMOUNT, "size=4m"); });
    writes.refuse(
        "disk full part-way through the save",
        [mounted] {
            if (!mounted) {
                errno = EPERM;
                return false;
            }
            fillDisk(6 * 1024);
            return true;
        },
        [] { fs::remove("Files/saves/filler"); });
    struct rlimit previous {};
    writes.refuse(
        "file size limit part-way through the thumbnail",
        [&previous] {
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &previous);
            struct rlimit small = previous;
            small.rlim_cur = 4096;
            return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        },
        [&previous] { ::setrlimit(RLIMIT_FSIZE, &previous); });

    currentSave = nullptr;
    save.reset();
    resetSaveList();
    if (mounted)
        ::umount2("Files/saves", MNT_DETACH);
}

// ---- 2. killed while saving ------------------------------------------------------------------

void killedWhileSaving(Totals& totals, int kills, unsigned seed, const std::string& loop)
{
    TempGameDir folder(true);
    std::mt19937 dice(seed);
    std::set<std::string> listedBefore;
    for (int k = 0; k < kills; ++k) {
        // Whatever this process still holds unwritten must not be written again by the child.
        std::cout.flush();
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const std::string tag = "--tag=" + std::to_string(k);
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            execl(loop.c_str(), loop.c_str(), tag.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Early kills land while the loop starts and creates its saves, later ones
        // anywhere in its saving.
        const int wait = 50 + static_cast<int>(dice() % (k < kills / 3 ? 1500 : 3000));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            totals.findings.push_back("save_loop ended by itself (status " + std::to_string(status) + ")");
            continue;
        }
        ++totals.kills;
        ++totals.faultsInjected;

        // What the next start of the game finds.
        resetSaveList();
        std::vector<std::string> names;
        {
            CapturedErrors quiet;
            names = saveList();
        }
        for (const std::string& name : names) {
            std::string why;
            if (saveIsWhole(name, why))
                ++totals.savesVerified;
            else
                totals.findings.push_back("after kill " + std::to_string(k + 1) + " (" + std::to_string(wait) +
                                          " ms), save " + name + " is not whole: " + why);
        }
        // A save once listed stays listed: the loop deletes only its own scratch saves.
        for (const std::string kept : {"one", "two", "three"}) {
            const bool listedNow = std::find(names.begin(), names.end(), kept) != names.end();
            if (listedBefore.count(kept) && !listedNow)
                totals.findings.push_back("after kill " + std::to_string(k + 1) + ", save " + kept + " was lost");
            if (listedNow)
                listedBefore.insert(kept);
        }
    }
    resetSaveList();
}

// ---- 3. a disk that fails at each step ---------------------------------------------------------

using saveSteps::Operation;

// Every entry of the game folder outside Files/saves/, with its kind and bytes
// (symbolic links as links, never followed).
Snapshot outsideTheSaves()
{
    Snapshot entries;
    const fs::path root = fs::current_path();
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string relative = fs::relative(entry->path(), root).string();
        if (relative == "Files/saves") {
            entry.disable_recursion_pending();
            continue;
        }
        const fs::file_status status = entry->symlink_status();
        std::string content = std::to_string(static_cast<int>(status.type()));
        if (fs::is_symlink(status))
            content += fs::read_symlink(entry->path()).string();
        else if (fs::is_regular_file(status))
            content += readFile(entry->path());
        entries[relative] = content;
    }
    return entries;
}

// A game folder with the two saves every run starts from, and something of the
// player's beside them that no step may touch.
void prepareFolder()
{
    std::ofstream("keep.txt") << "the player's own file";
    fs::create_directories("Files/outside");
    std::ofstream("Files/outside/notes.txt") << "not a save";
    fs::create_directory_symlink("outside", "Files/linked_outside");
    CapturedErrors quiet;
    saveSteps::prepareSaves();
}

// A listed save as the game reads it, all of one version: its marker one of
// `markers` and its stamp the same (none for a new save), number.data and four numbers in meta.data,
// and a thumbnail (when there is one) of 800 x 600.
bool loadsWhole(const std::string& name, const std::set<int>& markers, std::string& why)
{
    const fs::path folder = fs::path("Files/saves") / name;
    SaveGame loaded(name, true);
    const int marker = loaded.getNumber("marker");
    if (loaded.getText("save_name") != name) {
        why = "text.data lacks save_name=" + name;
        return false;
    }
    // A new save holds no marker yet (0) and no stamp.
    const std::string stamp = marker == 0 ? std::string() : std::to_string(marker);
    if (!markers.count(marker) || loaded.getText("stamp") != stamp) {
        why = "holds marker " + std::to_string(marker) + " with stamp \"" + loaded.getText("stamp") + "\"";
        return false;
    }
    return folderFilesWhole(folder, false, why);
}

// Starts the game as after a crash and checks every save against what the
// operation (write, create or delete) may have done.
void checkAfterStart(Operation operation, const std::string& what, const Snapshot& outside, Totals& totals)
{
    resetSaveList();
    std::vector<std::string> names;
    {
        CapturedErrors quiet;
        names = saveList();
    }
    const auto finding = [&](const std::string& text) { totals.findings.push_back(what + ": " + text); };
    const auto listed = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (!listed("one"))
        finding("save one was lost");
    if (!listed("two") && operation != Operation::remove)
        finding("save two was lost");
    for (const std::string& name : names) {
        std::set<int> markers = {1};
        if (name == "one" && operation == Operation::write)
            markers.insert(2);
        if (name == "three")
            markers = {0};
        std::string why;
        if (name == "three" && operation != Operation::create)
            finding("save three is listed although nothing created it");
        else if (!loadsWhole(name, markers, why))
            finding("save " + name + " does not load whole: " + why);
        else
            ++totals.stepSaves;
    }
    if (outsideTheSaves() != outside)
        finding("something outside Files/saves/ changed");
    resetSaveList();
}

// Runs the operation in save_loop, killed right before the step; false when it was not killed there.
bool killedAt(Operation operation, long step, const std::string& loop)
{
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const std::string operationArg = std::string("--operation=") + saveSteps::nameOf(operation);
        const std::string killArg = "--kill-at=" + std::to_string(step);
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        execl(loop.c_str(), loop.c_str(), operationArg.c_str(), killArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Copies a folder's whole tree (links as links) over another, which is emptied first.
void copyTree(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// The shape of what an interrupted operation left in Files/saves/: its entries
// and which folders hold the marker of a complete write.
std::string shapeOfSaves()
{
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("Files/saves")) {
        const std::string relative = fs::relative(entry.path(), "Files/saves").string();
        if (relative.find('/') == std::string::npos || relative.find("complete.data") != std::string::npos)
            entries.insert(relative);
    }
    std::string shape;
    for (const std::string& entry : entries)
        shape += entry + " ";
    return shape;
}

// Counts the disk steps of the operation in the folder as it stands (which it changes).
long stepsOf(Operation operation)
{
    CapturedErrors quiet;
    saveSteps::runOperation(operation, 0, SaveDisk::Fault::error);
    return static_cast<long>(SaveDisk::stepsTaken().size());
}

struct Interrupted {
    Operation by;
    fs::path copy;
};

// Every step of the operation x {error, kill -9}, each from `start` (a copy of
// Files/saves/ left by `origin`, the operation whose outcome is checked); the
// states that kills leave are collected into `interrupted`.
void failEachStep(Operation operation, Operation origin, const fs::path& start, const std::string& loop,
                  Totals& totals, std::map<std::string, Interrupted>* interrupted, const fs::path& keep)
{
    copyTree(start, "Files/saves");
    const long steps = stepsOf(operation);
    std::vector<std::string> stepNames = SaveDisk::stepsTaken();
    totals.stepsOf[saveSteps::nameOf(operation)] += steps;
    const Snapshot outside = outsideTheSaves();
    for (long step = 1; step <= steps; ++step) {
        const std::string stepName = stepNames[static_cast<std::size_t>(step - 1)];
        for (const SaveDisk::Fault fault : {SaveDisk::Fault::error, SaveDisk::Fault::kill}) {
            const bool kill = fault == SaveDisk::Fault::kill;
            const std::string what = std::string(saveSteps::nameOf(operation)) + " step " + std::to_string(step) + " (" +
                                     stepName + ") " + (kill ? "killed" : "failing");
            copyTree(start, "Files/saves");
            ++totals.stepFaults;
            if (kill) {
                if (!killedAt(operation, step, loop)) {
                    totals.findings.push_back(what + ": save_loop was not killed at that step");
                    continue;
                }
                ++totals.kills;
            } else {
                CapturedErrors quiet;
                saveSteps::runOperation(operation, step, fault);
            }
            if (interrupted && kill) {
                const std::string shape = std::string(saveSteps::nameOf(operation)) + ": " + shapeOfSaves();
                if (!interrupted->count(shape)) {
                    const fs::path copy = keep / std::to_string(interrupted->size());
                    copyTree("Files/saves", copy);
                    interrupted->emplace(shape, Interrupted{operation, copy});
                }
            }
            checkAfterStart(origin, what, outside, totals);
        }
    }
}

// Every entry of the saves folder, temporaries included, with the bytes of its files.
Snapshot wholeSavesFolder()
{
    Snapshot entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("Files/saves")) {
        const std::string relative = fs::relative(entry.path(), "Files/saves").string();
        entries[relative] = entry.is_regular_file() ? readFile(entry.path()) : std::string("<folder>");
    }
    return entries;
}

// A start whose save list cannot be opened, or read, in a state an operation
// left (interrupted or whole): nothing in the saves folder may change, and no
// save is lost at the next start that can read the list.
void unreadableListAtStart(Operation origin, const fs::path& state, const std::string& what, Totals& totals)
{
    for (const AssetFiles::Stage stage : {AssetFiles::Stage::open, AssetFiles::Stage::read}) {
        const std::string how = what + (stage == AssetFiles::Stage::open ? ", list not opened" : ", list not read");
        copyTree(state, "Files/saves");
        const Snapshot outside = outsideTheSaves();
        const Snapshot before = wholeSavesFolder();
        ++totals.stepFaults;
        {
            CapturedErrors quiet;
            resetSaveList();
            AssetFiles::failReadsOf("Files/saves/saves.txt", stage, EIO);
            saveList();
            AssetFiles::failReadsOf("", stage, 0);
            if (quiet.reported().find("saves.txt: cannot be read") == std::string::npos)
                totals.findings.push_back(how + ": the unreadable list was not reported");
        }
        if (wholeSavesFolder() != before)
            totals.findings.push_back(how + ": the saves folder changed although the list could not be read");
        checkAfterStart(origin, how, outside, totals);
    }
}

void failingDisk(Totals& totals, const std::string& loop)
{
    // No game runs here (the one of section 1 is gone): thumbnails are black, as in save_loop's runs.
    theGame = nullptr;
    TempGameDir folder(false);
    prepareFolder();
    // The copies of Files/saves/ live outside the game folder, which must not change.
    const fs::path keep = fs::temp_directory_path() / ("qp-fault-states-" + std::to_string(::getpid()));
    const fs::path fresh = keep / "fresh";
    copyTree("Files/saves", fresh);
    std::map<std::string, Interrupted> interrupted;
    for (const Operation operation : {Operation::write, Operation::create, Operation::remove})
        failEachStep(operation, operation, fresh, loop, totals, &interrupted, keep);
    // The recovery itself broken at each of its steps, in every state an
    // interrupted operation left behind.
    for (const auto& [shape, state] : interrupted)
        failEachStep(Operation::start, state.by, state.copy, loop, totals, nullptr, keep);
    // The same states, and the whole one, started with a list that cannot be read.
    unreadableListAtStart(Operation::write, fresh, "whole saves", totals);
    for (const auto& [shape, state] : interrupted)
        unreadableListAtStart(state.by, state.copy, shape, totals);
    fs::remove_all(keep);
    std::cout << "faults: failing disk: " << interrupted.size() << " interrupted states recovered, steps";
    for (const auto& [operation, steps] : totals.stepsOf)
        std::cout << " " << operation << " " << steps;
    std::cout << "\n";
    resetSaveList();
}

}  // namespace

int main(int argc, char** argv)
{
    const int kills = static_cast<int>(option(argc, argv, "kills", 25));
    const unsigned seed = static_cast<unsigned>(option(argc, argv, "seed", 1));
    const std::string loop = (fs::canonical("/proc/self/exe").parent_path() / "save_loop").string();
    // One graphics context for the whole run, never released: the graphics driver
    // then stays loaded until the leak check at exit can still name its own allocations.
    static const sf::Context* const graphics = new sf::Context;
    (void)graphics;
    Totals totals;
    refusedWrites(totals);
    killedWhileSaving(totals, kills, seed, loop);
    failingDisk(totals, loop);

    std::cout << "faults: faults injected " << totals.faultsInjected + totals.stepFaults << " (" << totals.kills
              << " kills), skipped " << totals.faultsSkipped << ", saves verified "
              << totals.savesVerified + totals.stepSaves << "\n";
    std::cout << "faults: failing disk: steps x faults tried " << totals.stepFaults << ", saves verified "
              << totals.stepSaves << "\n";
    for (const std::string& finding : totals.findings)
        std::cout << "faults: FINDING: " << finding << "\n";
    std::cout << "faults: "
              << (totals.findings.empty() ? "no findings" : std::to_string(totals.findings.size()) + " findings")
              << "\n";
    std::cout << std::flush;
    return totals.findings.empty() ? 0 : 1;
}
