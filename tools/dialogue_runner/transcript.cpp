/*
 * Writes the transcript's lines and reports which save variables an event changed. entry puts its
 * tag after an indent of four spaces per nesting depth, and detail adds two more spaces.
 * writeChanges compares two snapshots name by name, numbers first and then texts.
 */
#include "transcript.hpp"

#include "save/save_game.hpp"

#include <set>

void Transcript::entry(const std::string& tag, const std::string& text)
{
    const std::string head = indent() + tag + ": ";
    // At depth 1 with the tag "text", the head "    text: " is 10 characters, so each later line
    // of the text starts with 10 spaces, under its first line.
    const std::string continuation(head.size(), ' ');
    out << head;
    for (char c : text) {
        out << c;
        if (c == '\n')
            out << continuation;
    }
    out << '\n';
}

void Transcript::detail(const std::string& text)
{
    out << indent() << "  " << text << '\n';
}

VariableSnapshot VariableSnapshot::of(const SaveGame& save)
{
    return {save.textVariables, save.numberVariables};
}

namespace {
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text)
        result += (c == '\n') ? std::string("\\n") : std::string(1, c);
    return result + "\"";
}

template <typename Value, typename Show>
void writeChangesOf(Transcript& transcript, const char* kind, const std::map<std::string, Value>& before,
                    const std::map<std::string, Value>& after, Show show)
{
    // The union of the names, in sorted order, lets both added and removed variables be reported.
    std::set<std::string> names;
    for (const auto& entry : before)
        names.insert(entry.first);
    for (const auto& entry : after)
        names.insert(entry.first);
    for (const std::string& name : names) {
        const auto old = before.find(name);
        const auto now = after.find(name);
        const std::string oldText = old == before.end() ? "(unset)" : show(old->second);
        const std::string newText = now == after.end() ? "(unset)" : show(now->second);
        // The shown texts are compared, so a variable going from unset to set, or back, counts as
        // a change.
        if (oldText != newText)
            transcript.detail(std::string(kind) + " " + name + ": " + oldText + " -> " + newText);
    }
}
}

void writeChanges(Transcript& transcript, const VariableSnapshot& before, const VariableSnapshot& after)
{
    writeChangesOf(transcript, "number", before.numbers, after.numbers,
                   [](std::int32_t value) { return std::to_string(value); });
    writeChangesOf(transcript, "text", before.texts, after.texts, quoted);
}
