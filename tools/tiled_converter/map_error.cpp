#include "map_error.hpp"

void MapError::set(const std::string& file, int line, const std::string& message)
{
    // The first fault found is the one reported: later ones often follow from it.
    if (!message_.empty())
        return;
    file_ = file;
    line_ = line;
    message_ = message;
}

std::string MapError::describe() const
{
    std::string text = file_;
    if (line_ > 0)
        text += ':' + std::to_string(line_);
    return text + ": error: " + message_;
}
