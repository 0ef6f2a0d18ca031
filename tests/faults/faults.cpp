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
// Usage: faults [--kills=N] [--seed=S]. Prints its totals; exits 1 on any finding.
#include "core/game.hpp"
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

// A listed save as the game reads it: its name in text.data, four numbers in
// meta.data, number.data present and an 800 x 600 thumbnail.
bool saveIsWhole(const std::string& name, std::string& why)
{
    const fs::path folder = fs::path("Files/saves") / name;
    if (readFile(folder / "text.data").find("save_name=" + name + "\n") == std::string::npos) {
        why = "text.data lacks save_name=" + name;
        return false;
    }
    if (!fs::exists(folder / "number.data")) {
        why = "number.data is missing";
        return false;
    }
    std::istringstream meta(readFile(folder / "meta.data"));
    long values[4];
    if (!(meta >> values[0] >> values[1] >> values[2] >> values[3])) {
        why = "meta.data is not four numbers";
        return false;
    }
    sf::Image thumbnail;
    if (!thumbnail.loadFromFile((folder / "thumbnail.png").string()) || thumbnail.getSize() != sf::Vector2u(800, 600)) {
        why = "thumbnail.png is not an 800 x 600 picture";
        return false;
    }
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
    game.start(new WalkingScene("quorvin_classroom"));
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

    std::cout << "faults: faults injected " << totals.faultsInjected << " (" << totals.kills << " kills), skipped "
              << totals.faultsSkipped << ", saves verified " << totals.savesVerified << "\n";
    for (const std::string& finding : totals.findings)
        std::cout << "faults: FINDING: " << finding << "\n";
    std::cout << "faults: "
              << (totals.findings.empty() ? "no findings" : std::to_string(totals.findings.size()) + " findings")
              << "\n";
    std::cout << std::flush;
    return totals.findings.empty() ? 0 : 1;
}
