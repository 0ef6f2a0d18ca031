/*
 * Findings are stored in the order they are added, and both counts are derived from them. print
 * sorts a view of pointers by path, line and column, then prints each finding in compiler style
 * with its source line and a caret. The sort is stable, so findings at the same place keep the
 * order in which they were added.
 */
#include "finding_report.hpp"

#include <algorithm>

namespace {
std::string counted(int count, const char* noun)
{
    // Example: counted(1, "error") gives "1 error", counted(0, "warning") gives "0 warnings".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Spaces up to the column, but tabs where the line has tabs, so the caret
// stands under the right character however wide a tab is shown.
std::string caretLine(const std::string& lineText, int column)
{
    std::string caret;
    // The caret belongs at 1-based column `column`, so column - 1 characters come before it. For
    // column 3 and the line "\tab" the result is "\t ^".
    for (int i = 0; i + 1 < column; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        caret += (at < lineText.size() && lineText[at] == '\t') ? '\t' : ' ';
    }
    return caret + '^';
}
}

void FindingReport::error(const Location& where, const std::string& message)
{
    all.push_back({Severity::Error, where, message});
}

void FindingReport::warning(const Location& where, const std::string& message)
{
    all.push_back({Severity::Warning, where, message});
}

int FindingReport::errorCount() const
{
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}

int FindingReport::warningCount() const
{
    // Each finding is either an error or a warning, so the warnings are what remains after the
    // errors.
    return static_cast<int>(all.size()) - errorCount();
}

void FindingReport::print(std::ostream& out) const
{
    std::vector<const Finding*> ordered;
    for (const Finding& finding : all)
        ordered.push_back(&finding);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Finding* a, const Finding* b) {
        if (a->where.path != b->where.path)
            return a->where.path < b->where.path;
        if (a->where.line != b->where.line)
            return a->where.line < b->where.line;
        return a->where.column < b->where.column;
    });
    for (const Finding* finding : ordered)
        printFinding(out, *finding);
    out << counted(errorCount(), "error") << ", " << counted(warningCount(), "warning") << "\n";
}

void printFinding(std::ostream& out, const Finding& finding)
{
    const Location& where = finding.where;
    out << where.path;
    if (where.line > 0)
        out << ':' << where.line << ':' << std::max(where.column, 1);
    out << ": " << (finding.severity == Severity::Error ? "error" : "warning") << ": " << finding.message << "\n";
    if (where.line > 0) {
        out << where.lineText << "\n";
        out << caretLine(where.lineText, std::max(where.column, 1)) << "\n";
    }
}
