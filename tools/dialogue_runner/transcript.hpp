#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

class SaveGame;

// The transcript of a played dialogue: one entry per event ("text: ...",
// "choice: ...", "action: ..."), indented by the depth of nested speech
// boxes; a text of several lines keeps its later lines under its first.
class Transcript final {
public:
    explicit Transcript(std::ostream& output) : out(output) {}

    void entry(const std::string& tag, const std::string& text);
    // A detail of the entry before it (a choice offered, a variable changed).
    void detail(const std::string& text);

    void enterNested() { ++depth; }
    void leaveNested() { --depth; }

private:
    std::string indent() const { return std::string(static_cast<std::size_t>(depth) * 4, ' '); }

    std::ostream& out;
    int depth = 0;
};

// The variables of a save at one moment, to tell what an event changed.
struct VariableSnapshot {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::int32_t> numbers;

    static VariableSnapshot of(const SaveGame& save);
};

// One detail line per variable that differs: "number name: old -> new", with
// "(unset)" for a variable that did not or does not exist; texts are quoted.
void writeChanges(Transcript& transcript, const VariableSnapshot& before, const VariableSnapshot& after);
