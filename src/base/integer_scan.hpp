#pragma once

// One decimal whole number read from text in memory, as formatted input reads
// one: an optional sign, then decimal digits, every one of them taken even past
// the range asked for. The room format reader, the text scanner and the content
// checker all read their numbers with it, so they take the same texts.
struct IntegerScan final {
    enum class Result {
        Number,   // `value` is the number
        NoDigits,   // no digit follows the sign (or stands where the number should start)
        OutOfRange   // the digits name a number outside low..high: `value` is the nearer limit
    };

    // Reads the number at `begin` (no blanks skipped) from the text that ends at
    // `end`; never reads at or past `end`. `next` is where reading stopped: after
    // the digits, or after the sign when no digit follows it.
    static IntegerScan read(const char* begin, const char* end, long long low, long long high);

    Result result = Result::NoDigits;
    long long value = 0;
    const char* next = nullptr;
};
