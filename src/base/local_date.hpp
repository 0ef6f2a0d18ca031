#pragma once
#include <functional>

// Today's date on the player's calendar (new saves record it). Tests replace
// the calendar with a fixed date; an empty source restores the real one.
struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 1970;
};

class LocalDate final {
public:
    using Source = std::function<CalendarDate()>;

    static CalendarDate today();
    static void setSource(Source source);
};
