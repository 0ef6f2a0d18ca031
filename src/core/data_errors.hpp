#pragma once
#include <istream>
#include <string>

// The one way the game reports a problem in a content or save file: a line
// "<path>:<line>: <message>" on the error stream (without ":<line>" when the
// line is not known, line <= 0). The game then goes on with what it could read.
class DataErrors final {
public:
    static void report(const std::string& path, int line, const std::string& message);

    // The 1-based number of the line the stream is positioned in, counted from the
    // start of the stream; 0 when the stream cannot tell. Leaves the stream as it was.
    static int lineAt(std::istream& stream);
};
