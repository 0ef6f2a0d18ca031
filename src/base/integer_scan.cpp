#include "base/integer_scan.hpp"

#include <charconv>
#include <system_error>

namespace {
bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}
}

IntegerScan IntegerScan::read(const char* begin, const char* end, long long low, long long high)
{
    IntegerScan scan;
    const char* digits = begin;
    const bool negative = digits != end && *digits == '-';
    if (digits != end && (*digits == '-' || *digits == '+'))
        ++digits;
    scan.next = digits;
    if (digits == end || !isDigit(*digits))
        return scan;
    // from_chars takes a minus sign but no plus: it is handed the minus, so
    // that the most negative number is read as itself.
    long long value = 0;
    const std::from_chars_result read = std::from_chars(negative ? digits - 1 : digits, end, value);
    scan.next = read.ptr;
    if (read.ec == std::errc::result_out_of_range || value < low || value > high) {
        scan.result = Result::OutOfRange;
        const bool below = read.ec == std::errc::result_out_of_range ? negative : value < low;
        scan.value = below ? low : high;
        return scan;
    }
    scan.result = Result::Number;
    scan.value = value;
    return scan;
}
