#pragma once
#include <string>

// What went wrong in a map: the file (the map or one of its tilesets), the
// line in it when the fault sits on one, and the message, which names the
// layer and cell or the object when the line alone would not tell.
class MapError final {
public:
    void set(const std::string& file, int line, const std::string& message);
    bool empty() const { return message_.empty(); }
    // "<file>:<line>: error: <message>" (without ":<line>" when the line is not known).
    std::string describe() const;

private:
    std::string file_;
    int line_ = 0;
    std::string message_;
};
