#pragma once
#include <cstddef>
#include <memory>
#include <string>

// A parsed condition text that selects one of several outcomes from the game state.
class ConditionParser {
public:
    virtual ~ConditionParser() = default;
    virtual int outcomeCount() const = 0;
    // The selected outcome (0-based), or -1 for none.
    virtual int evaluate() = 0;
};

// Parses "var ..." or "inv ..." texts; null when the text names no known kind.
std::unique_ptr<ConditionParser> parseCondition(const std::string& text);
// The same for the condition text that starts at `from` inside `text` (a line of
// a sequence after its marker), without copying it out first.
std::unique_ptr<ConditionParser> parseCondition(const std::string& text, std::size_t from);
