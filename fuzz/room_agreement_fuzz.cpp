// The game's room reader and the content checker's room check given the same
// format.txt: the checker must find an error exactly when the game reports a
// fault while reading it, or an author would be told a broken room is fine (or
// a fine one broken). A disagreement aborts with both sides' messages.
//
// The checker asks more of a room than the game can tell while reading it: it
// follows the names the records hold (rooms, items, pictures, portraits,
// sequences, conditions), which the game looks up only when the action runs,
// and it holds authors to a record for every code. Its errors about those are
// left out of the comparison (authoringRules below). It also holds them to one
// grid row per line, and stops at a grid laid out otherwise, as all after it
// would be read from the wrong place: such a file is not compared. And the
// game reads the dialogue of an interaction and the condition of a branch only
// when the action runs, while the checker reads them with the room: for a room
// that holds either, only the one way is compared (a fault the game reports
// while reading is an error the checker finds).
#include "fuzz_support.hpp"

#include "content_checker/content_index.hpp"
#include "content_checker/finding_report.hpp"
#include "content_checker/room_checker.hpp"
#include "script/condition_action.hpp"
#include "script/interact_action.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char* const roomId = "fuzz";

// Errors of the checker that no reading of the file could give: they are about
// what the records name, not whether the file can be read. Each is known by
// how its message begins and ends: the middle quotes the file, which may say anything.
struct Rule {
    const char* begins;
    const char* ends;
};
const Rule authoringRules[] = {
    {"cell code ", "has no cell type record"},                    // the code keeps shape 0
    {"picture '", ""},                                            // picture files, their size against their frames
    {"", "; the game shows the picture whole and still"},         //
    {"passage to room '", ""},                                    // passage targets
    {"exit direction '", "' is not one of +x, -x, +y, -y"},       // read by its first two characters
    {"gift of item '", ""},                                       // items
    {"item '", ""},                                               // items in conditions
    {"portrait '", ""},                                           // portraits
    {"the end screen shows the credits of ", ", which is missing"},
};
// Errors after which the checker reads no further.
const Rule layoutRules[] = {{"grid row ", ""}, {"the grid has more rows than", ""}};

bool follows(const std::string& message, const Rule& rule)
{
    const std::string begins = rule.begins;
    const std::string ends = rule.ends;
    return message.size() >= begins.size() + ends.size() && message.compare(0, begins.size(), begins) == 0 &&
           message.compare(message.size() - ends.size(), ends.size(), ends) == 0;
}

template <std::size_t count>
bool followsAny(const std::string& message, const Rule (&rules)[count])
{
    for (const Rule& rule : rules)
        if (follows(message, rule))
            return true;
    return false;
}

// The room folder the checker reads, with a picture of one cell: its size is
// only ever a warning.
std::string prepareFolder()
{
    namespace fs = std::filesystem;
    const std::string files = fs::absolute("Files").string();
    const std::string folder = files + "/rooms/" + roomId + "/";
    fs::create_directories(folder);
    sf::Image picture;
    picture.create(Room::pixelsPerCell, Room::pixelsPerCell, sf::Color::Black);
    picture.saveToFile(folder + "image.png");
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const std::string files = prepareFolder();
    fuzz::ScratchSave save;
    const std::string text = fuzz::text(data, size);

    // The game: every report its reader writes while building the room.
    std::ostringstream gameReports;
    std::streambuf* const quiet = std::cerr.rdbuf(gameReports.rdbuf());
    bool textsReadLater = false;
    {
        std::istringstream format(text);
        Room room(roomId, format, "format.txt");
        room.forEachAction([&textsReadLater](const Action& action) {
            textsReadLater = textsReadLater || dynamic_cast<const InteractAction*>(&action) ||
                             dynamic_cast<const ConditionAction*>(&action);
        });
    }
    std::cerr.rdbuf(quiet);

    // The checker, on the same bytes as a file.
    {
        std::ofstream out(files + "/rooms/" + roomId + "/format.txt", std::ios::binary | std::ios::trunc);
        out << text;
    }
    FindingReport report;
    ContentIndex index;
    index.filesDir = files;
    index.rooms.insert(roomId);
    checkRoom(roomId, report, index);
    std::string checkerErrors;
    for (const Finding& finding : report.findings()) {
        if (finding.severity != Severity::Error)
            continue;
        if (followsAny(finding.message, layoutRules))
            return 0;
        if (!followsAny(finding.message, authoringRules))
            checkerErrors += finding.message + "\n";
    }

    const bool gameFault = !gameReports.str().empty();
    const bool checkerError = !checkerErrors.empty();
    if (gameFault != checkerError && (gameFault || !textsReadLater)) {
        // Written whole: the messages quote the file, which may hold any byte.
        const std::string disagreement =
            std::string("room_agreement_fuzz: the game ") +
            (gameFault ? "reports a fault" : "reads the room without a fault") + ", the checker " +
            (checkerError ? "finds an error" : "finds none") + "\n-- the game:\n" + gameReports.str() +
            "-- the checker:\n" + checkerErrors;
        std::fwrite(disagreement.data(), 1, disagreement.size(), stderr);
        std::abort();
    }
    return 0;
}
