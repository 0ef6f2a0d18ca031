#pragma once
#include <ostream>
#include <string>
#include <vector>

// Where a finding points: a file, and inside it a line and a column (both
// 1-based; 0 when the finding is about the whole file). `lineText` is the
// whole line as written, shown under the message with a caret.
struct Location {
    std::string path;
    int line = 0;
    int column = 0;
    std::string lineText;
};

enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    Location where;
    std::string message;
};

// Collects the findings of one check of the content and prints them in file
// and line order, each with its line and a caret under the fault.
class FindingReport final {
public:
    void error(const Location& where, const std::string& message);
    void warning(const Location& where, const std::string& message);

    int errorCount() const;
    int warningCount() const;
    const std::vector<Finding>& findings() const { return all; }

    // Every finding, sorted by file, line and column, then the summary line
    // "N errors, M warnings".
    void print(std::ostream& out) const;

private:
    std::vector<Finding> all;
};

// "path:line:col: error: message", the line and a caret under column `col`.
void printFinding(std::ostream& out, const Finding& finding);
