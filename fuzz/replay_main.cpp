// A fuzz target without libFuzzer: feeds each file it is given, and every file
// below each folder it is given (in name order), once to LLVMFuzzerTestOneInput.
// The test command builds every target with it in the sanitize build
// (<target>_replay, ASan and UBSan with gcc) and replays the seeds, the bad
// variants and the committed corpus (fuzz/corpus/<target>/) through it; fuzzing
// itself is scripts/fuzz.sh, with clang's libFuzzer.
//   <target>_replay [-timeout=SECONDS] FILE_OR_FOLDER...
// Prints how many inputs ran; exits 0 when every input returned. An input that
// crashes, trips a sanitizer or runs longer than the timeout (20 s, as fuzz.sh's)
// ends the program with its path on standard error.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define QP_HAVE_SANITIZER_CALLBACK 1
#endif
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// The input being run, for the reports below (written with write(2): they may run in a signal handler).
char current[4096] = "";

void say(const char* text)
{
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) {
    }
}

void reportCurrent(const char* what)
{
    say("replay: ");
    say(what);
    say(" on input ");
    say(current[0] ? current : "(none: while starting)");
    say("\n");
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer calls this as it begins a report: the report (symbolized, which takes
// a while on a busy machine) is the finding, so the timeout stops counting.
extern "C" void __asan_on_error() { ::alarm(0); }
#endif

namespace {

void onSanitizerDeath()
{
    ::alarm(0);   // the report is written (and symbolized) already: no timeout on top of it
    reportCurrent("sanitizer report");
}

void onSignal(int number)
{
    if (number == SIGALRM) {
        reportCurrent("TIMEOUT");
        ::_exit(70);
    }
    reportCurrent(number == SIGABRT ? "abort" : number == SIGILL ? "illegal instruction (trap)" : "fatal signal");
    std::signal(number, SIG_DFL);
    std::raise(number);
}

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    unsigned timeout = 20;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-timeout=", 0) == 0) {
            timeout = static_cast<unsigned>(std::strtoul(argument.c_str() + 9, nullptr, 10));
            continue;
        }
        std::error_code error;
        if (fs::is_directory(argument, error)) {
            std::vector<fs::path> found;
            for (fs::recursive_directory_iterator it(argument, error), end; !error && it != end; it.increment(error))
                if (it->is_regular_file(error))
                    found.push_back(it->path());
            if (error) {
                std::fprintf(stderr, "replay: cannot list %s: %s\n", argument.c_str(), error.message().c_str());
                return 2;
            }
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(argument, error)) {
            inputs.emplace_back(argument);
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", argument.c_str());
            return 2;
        }
    }

#ifdef QP_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    for (const int number : {SIGILL, SIGABRT, SIGALRM})
        std::signal(number, onSignal);

    // The inputs' paths, made absolute before a target changes its working folder.
    for (fs::path& path : inputs)
        path = fs::absolute(path);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::uint8_t> bytes;
    std::size_t ran = 0;
    for (const fs::path& path : inputs) {
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 2;
        }
        std::snprintf(current, sizeof current, "%s", path.c_str());
        // A copy of exactly the input's size, as libFuzzer passes it: a read past its end is caught.
        const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        ::alarm(timeout);
        LLVMFuzzerTestOneInput(copy.get(), bytes.size());
        ::alarm(0);
        ++ran;
    }
    current[0] = '\0';
    std::fprintf(stderr, "replay: %zu inputs run\n", ran);
    return 0;
}
