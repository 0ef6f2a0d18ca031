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
    // It reads the stream from its start: a reader that reports more than once
    // counts lines through a DataSource::Lines instead.
    static int lineAt(std::istream& stream);
};

// One file being read, as its reports see it. The first maxReports problems
// are reported with the file's path and their line; the others are only
// counted, and their number is reported once when the source is done (its
// destruction). So a file full of faults costs a few lines of output, however
// long it is.
class DataSource final {
public:
    static constexpr int maxReports = 8;

    explicit DataSource(std::string path) : filePath(std::move(path)) {}
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const std::string& path() const { return filePath; }
    int problems() const { return problemCount; }
    // The cap is reached: further problems are only counted.
    bool full() const { return problemCount >= maxReports; }

    // A problem at `line` of the file (0: not known).
    void report(int line, const std::string& message);

    // The line numbers of one stream over (part of) the file: the stream's
    // first line is line `firstLine` of the file. It remembers the last
    // position it counted to, and counts only the text between that one and
    // the next position asked about: a reader that moves forward through its
    // stream pays for its text once, however many problems it reports.
    class Lines final {
    public:
        explicit Lines(DataSource& file, int firstLine = 1) : source(&file), first(firstLine) {}

        DataSource& file() const { return *source; }
        // The file line of stream position `at`; 0 when it cannot be told.
        // Leaves the stream as it was.
        int lineOf(std::istream& in, std::streamoff at);
        // The file line the stream is positioned in.
        int lineAt(std::istream& in);
        // Reports a problem at the line the stream is positioned in.
        void report(std::istream& in, const std::string& message);

    private:
        DataSource* source;
        int first;
        std::streamoff knownPosition = 0;
        int knownBreaks = 0;   // line breaks before knownPosition
    };

private:
    std::string filePath;
    int problemCount = 0;
};
