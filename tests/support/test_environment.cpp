/*
 * Implements the test seams declared in the header. TempGameDir builds a private temporary folder,
 * links or copies the built game's asset folders into it, and makes it the working directory for
 * its lifetime. FakeKeyboard, FixedDate and CapturedStream each install a replacement source or
 * stream buffer when constructed and put things back when destroyed, so their lifetimes must nest
 * inside the test that uses them. A googletest global environment keeps one graphics context alive
 * for the whole run, and threadCpuSeconds reads this thread's CPU clock.
 */
#include "support/test_environment.hpp"

#include "save/save_list.hpp"

#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <fstream>
#include <random>
#include <unistd.h>
#include <time.h>

namespace fs = std::filesystem;

namespace {
// A new, empty folder of its own in the temporary folder.
fs::path makeTempFolder()
{
#ifdef _WIN32
    // No mkdtemp here: random names until one is new.
    std::random_device random;
    // create_directory returns false when the name already exists, so a clash simply tries another
    // random name; the error_code overload keeps a failure from throwing.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("qp-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error))
            return candidate;
    }
    return fs::temp_directory_path() / "qp-test-fallback";
#else
    // mkdtemp replaces the trailing XXXXXX in place in this buffer and returns null on failure.
    std::string pattern = (fs::temp_directory_path() / "qp-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::temp_directory_path() / "qp-test-fallback";
#endif
}

// Brings a folder of the built game in: a link to it, or on Windows (where making
// links needs a right a test run does not have) a copy.
void bringFolder(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    fs::copy(from, to, fs::copy_options::recursive);
#else
    fs::create_directory_symlink(from, to);
#endif
}
}  // namespace

// The old working directory is captured in the initializer list, before the constructor changes
// it, so the destructor can return to it.
TempGameDir::TempGameDir(bool linkAssets) : previous(fs::current_path())
{
    root = makeTempFolder();
    // Files/saves is created even when linkAssets is false, so saves always have an empty folder
    // to go to.
    fs::create_directories(root / "Files" / "saves");
    if (linkAssets) {
        const fs::path built = fs::path(QP_GAME_DIR) / "Files";
        // Only folders present in the built tree are brought in.
        for (const char* folder : {"global", "items", "characters", "other", "rooms", "sequences"})
            if (fs::exists(built / folder))
                bringFolder(built / folder, root / "Files" / folder);
    }
    // The working directory changes only after the tree is built, so relative game paths resolve
    // inside root.
    fs::current_path(root);
    resetSaveList();
}

TempGameDir::~TempGameDir()
{
    // The save list is reset while root is still the working directory, then the old directory is
    // restored before root is deleted.
    resetSaveList();
    fs::current_path(previous);
    // The error_code overload lets a failed removal pass without throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void TempGameDir::writeFile(const std::string& relativePath, const std::string& content) const
{
    const fs::path file = root / relativePath;
    fs::create_directories(file.parent_path());
    // Binary mode writes content byte for byte with no newline translation, and trunc replaces any
    // earlier file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempGameDir::readFile(const std::string& relativePath) const
{
    std::ifstream in(root / relativePath, std::ios::binary);
    // A file that cannot be opened inserts no characters, so the result is an empty string.
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempGameDir::exists(const std::string& relativePath) const
{
    return fs::exists(root / relativePath);
}

sf::Event keyEvent(sf::Keyboard::Key key, sf::Event::EventType type)
{
    sf::Event event;
    event.type = type;
    // The key code comes first and the remaining flags are all false.
    event.key = {key, false, false, false, false};
    return event;
}

FakeKeyboard::FakeKeyboard(bool eventsByTest) : followsEvents(eventsByTest)
{
    Keyboard::setSource([this](sf::Keyboard::Key key) { return held.count(key) > 0; }, followsEvents);
}

void FakeKeyboard::press(sf::Keyboard::Key key)
{
    held.insert(key);
    if (!followsEvents)
        Keyboard::noteEvent(keyEvent(key));
}

void FakeKeyboard::release(sf::Keyboard::Key key)
{
    held.erase(key);
    if (!followsEvents)
        Keyboard::noteEvent(keyEvent(key, sf::Event::KeyReleased));
}

void FakeKeyboard::releaseAll()
{
    // Each call erases the first element, so the loop restarts from begin() each time instead of
    // iterating over a set that is being modified.
    while (!held.empty())
        release(*held.begin());
}

FakeKeyboard::~FakeKeyboard()
{
    Keyboard::setSource({});
}

FixedDate::FixedDate(int day, int month, int year)
{
    LocalDate::setSource([=] { return CalendarDate{day, month, year}; });
}

FixedDate::~FixedDate()
{
    LocalDate::setSource({});
}

CapturedStream::CapturedStream(std::ostream& captured) : stream(captured), previous(captured.rdbuf(buffer.rdbuf()))
{
}

CapturedStream::~CapturedStream()
{
    stream.rdbuf(previous);
}

namespace {
// Keeps one graphics context alive for the whole test run: without one, every
// texture built and destroyed in a test sets up and tears down a context of its own.
class GraphicsContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { context = std::make_unique<sf::Context>(); }
    void TearDown() override { context.reset(); }

private:
    std::unique_ptr<sf::Context> context;
};

// googletest takes ownership of the environment; registering it during static initialization makes
// SetUp run before the first test.
const auto* const graphicsContext = ::testing::AddGlobalTestEnvironment(new GraphicsContextEnvironment);
}  // namespace

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, tv_sec 2 and tv_nsec 500000000 give 2.5 seconds.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
