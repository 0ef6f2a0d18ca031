/*
 * Turns a stored stream offset into a file line only when a report needs it, and sends reports
 * through the file or the general reporter.
 */
#include "script/record_place.hpp"

int RecordPlace::line() const
{
    return lines && in ? lines->lineOf(*in, start) : 0;
}

std::string RecordPlace::path() const
{
    return lines ? lines->file().path() : std::string();
}

void RecordPlace::report(const std::string& message, int below) const
{
    if (!lines) {
        DataErrors::report("", 0, message);
        return;
    }
    DataSource& file = lines->file();
    // Beyond the cap the line is not even looked for.
    const int at = file.full() ? 0 : line();
    // A known line is moved down by `below`; otherwise the report carries no line.
    file.report(at > 0 ? at + below : 0, message);
}
