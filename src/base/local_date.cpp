/*
 * Returns today's date from the installed source when one is set, otherwise from the system clock
 * in local time.
 */
#include "base/local_date.hpp"

#include <ctime>

namespace {
LocalDate::Source& source()
{
    static LocalDate::Source current;
    return current;
}
}

CalendarDate LocalDate::today()
{
    if (source())
        return source()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts months from 0 and years from 1900.
    return CalendarDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void LocalDate::setSource(Source newSource)
{
    source() = std::move(newSource);
}
