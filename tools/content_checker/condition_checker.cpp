/*
 * Checks the condition text of content lines and reports problems to a FindingReport.
 * checkCondition reads the keyword, builds a ConditionParser to get the outcome count, and passes
 * the rest of the line to the var or inv checker. The var checker records the variable read in the
 * ContentIndex and rescans the interval list with scanIntervals so each item keeps its byte
 * position. checkIntervals then warns about items with no number, empty intervals, overlaps and
 * gaps. The inv checker checks operations, item ids, counts and slots, and sends gift counts to
 * checkGiftCount.
 */
#include "condition_checker.hpp"

#include "name_suggestion.hpp"
#include "script/condition_parser.hpp"

#include <algorithm>

namespace {
// Values given to the open end of "n+" and "n-" items, so the overlap and gap checks can compare
// them like any other bounds.
constexpr std::int64_t openHigh = 500;
constexpr std::int64_t openLow = -500;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string intervalText(const IntervalItem& item)
{
    // A single value prints as one number and a range as low..high, e.g. 3 or 3..7.
    if (item.low == item.high)
        return std::to_string(item.low);
    return std::to_string(item.low) + ".." + std::to_string(item.high);
}

void checkIntervals(const TextLine& line, std::size_t listStart, const std::vector<IntervalItem>& found,
                    FindingReport& report)
{
    for (const IntervalItem& item : found) {
        if (item.missingNumber)
            report.warning(line.at(item.start), "a '-' or '+' with no number before it reads as 0 here "
                                                "(write a range as n-m, without blanks)");
        else if (item.low > item.high)
            report.warning(line.at(item.start), "interval " + line.text.substr(item.start, item.end - item.start) +
                                                    " holds no value: its low end is above its high end");
    }
    // Compares each non-empty item with earlier items in list order and stops at the first one it
    // overlaps, so an item gets at most one overlap warning. Two ranges overlap unless one ends
    // below the other's start.
    for (std::size_t j = 0; j < found.size(); ++j) {
        const IntervalItem& later = found[j];
        if (later.low > later.high)
            continue;
        for (std::size_t i = 0; i < j; ++i) {
            const IntervalItem& earlier = found[i];
            if (earlier.low > earlier.high || later.high < earlier.low || later.low > earlier.high)
                continue;
            report.warning(line.at(later.start), "interval " + intervalText(later) + " overlaps interval " +
                                                     intervalText(earlier) + " before it; the earlier one wins");
            break;
        }
    }

    // Gaps: values between the lowest and the highest bound that no interval holds.
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (const IntervalItem& item : found)
        if (item.low <= item.high)
            spans.emplace_back(item.low, item.high);
    // Sorted by low end, the spans are swept while coveredTo tracks the highest value reached.
    // With 1-3, 7-9 and 4-5 the order becomes 1..3, 4..5, 7..9; coveredTo climbs to 5, and 7 > 6
    // reports the single value 6. Values below the lowest or above the highest bound are never
    // reported.
    std::sort(spans.begin(), spans.end());
    // With no non-empty span the loop never runs, so this starting value is never compared.
    std::int64_t coveredTo = spans.empty() ? 0 : spans.front().second;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first > coveredTo + 1) {
            const std::int64_t from = coveredTo + 1;
            const std::int64_t to = spans[i].first - 1;
            report.warning(line.at(listStart), from == to ? "the value " + std::to_string(from) +
                                                                " falls in no interval: the condition selects "
                                                                "nothing for it"
                                                          : "the values " + std::to_string(from) + ".." +
                                                                std::to_string(to) + " fall in no interval: the "
                                                                "condition selects nothing for them");
        }
        // Taking the maximum stops a span nested in an earlier, wider one from pulling coveredTo
        // back: after 1..10, the span 2..3 leaves it at 10.
        coveredTo = std::max(coveredTo, spans[i].second);
    }
}

int checkVariableCondition(const TextLine& line, std::size_t restStart, FindingReport& report, ContentIndex& index)
{
    const std::string& text = line.text;
    // The variable name is the first run of non-blank characters after any blanks. Its read is
    // recorded before the intervals are checked, whatever they hold.
    std::size_t at = restStart;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const std::size_t nameStart = at;
    while (at < text.size() && !isBlank(text[at]))
        ++at;
    const std::string variable = text.substr(nameStart, at - nameStart);
    index.variableReads.push_back({variable, line.at(nameStart)});

    std::size_t stoppedAt = std::string::npos;
    const std::vector<IntervalItem> found = scanIntervals(text, at, stoppedAt);
    if (stoppedAt != std::string::npos) {
        // scanIntervals skips only spaces, so a tab ends the list; it gets its own message.
        const char c = text[stoppedAt];
        report.error(line.at(stoppedAt), c == '\t' ? std::string("a tab does not separate intervals (use spaces); "
                                                                 "the interval list ends here")
                                                   : std::string("'") + c + "' cannot stand in an interval list; "
                                                                             "the list ends here");
    }
    if (found.empty()) {
        report.error(line.at(nameStart), "the condition on '" + variable +
                                             "' has no intervals, so it has no outcome");
        return 0;
    }
    // Gap warnings point at the first item, because a gap belongs to the list as a whole.
    std::size_t listStart = found.front().start;
    checkIntervals(line, listStart, found, report);
    return static_cast<int>(found.size());
}

void checkInventoryCondition(const TextLine& line, std::size_t restStart, FindingReport& report,
                             const ContentIndex& index)
{
    // Each word comes with its byte offset in the line, read from restStart on; the offset places
    // each message.
    const auto words = wordsOf(line.text, restStart);
    const std::string& operation = words[0].first;
    if (operation == "give" || operation == "take" || operation == "has") {
        if (words.size() < 2) {
            report.error(line.at(words[0].second), "'inv " + operation + "' needs the id of an item");
            return;
        }
        const std::string& item = words[1].first;
        // An unknown item is reported, but checking goes on, so its count is still checked.
        if (index.items.count(item) == 0)
            report.error(line.at(words[1].second),
                         "item '" + item + "' is not in items.txt" + didYouMean(item, index.items));
        if (words.size() >= 3) {
            // Give counts go to checkGiftCount. For take and has, a count below 1 fixes the
            // outcome, as the warnings state.
            if (!isWholeNumber(words[2].first))
                report.error(line.at(words[2].second), "count '" + words[2].first + "' is not a whole number");
            else if (operation == "give")
                checkGiftCount(item, std::stoll(words[2].first), line.at(words[2].second), report, index);
            else if (std::stoll(words[2].first) < 1)
                report.warning(line.at(words[2].second),
                               operation == "take" ? "a count below 1 is never taken: the outcome is always 0"
                                                   : "a count below 1 is always held: the outcome is always 1");
        }
        if (words.size() >= 4)
            report.warning(line.at(words[3].second), "words after the count are not read");
    } else if (operation == "remove") {
        if (words.size() < 2) {
            report.error(line.at(words[0].second), "'inv remove' needs an inventory slot number 0..9");
            return;
        }
        const std::string& slot = words[1].first;
        // A slot must be exactly one digit, so "10" and "07" are both rejected.
        if (slot.size() != 1 || !isDigit(slot[0]))
            report.error(line.at(words[1].second), "slot '" + slot + "' is not an inventory slot number 0..9");
        if (words.size() >= 3)
            report.warning(line.at(words[2].second), "words after the slot number are not read");
    } else {
        report.error(line.at(words[0].second), "'" + operation + "' is no inventory operation: use give, take, has or remove" +
                                                   didYouMean(operation, {"give", "take", "has", "remove"}));
    }
}
}

void checkGiftCount(const std::string& item, std::int64_t count, const Location& where, FindingReport& report,
                    const ContentIndex& index)
{
    // A stack takes any count, a negative one too, even below zero: taking
    // belongs to "inv take", which takes only what is held. Items that do not
    // stack are given one piece per count.
    if (count == 0)
        report.warning(where, "a count of 0 gives nothing");
    else if (count < 0 && index.items.count(item) && !index.stackableItems.count(item))
        report.warning(where, "'" + item + "' does not stack: a count below 1 gives nothing");
    else if (count < 0)
        report.warning(where, "a negative gift can leave a count below zero when the player does not hold '" +
                                  item + "': take it with 'inv take " + item + " " + std::to_string(-count) + "'");
}

std::vector<IntervalItem> scanIntervals(const std::string& text, std::size_t from, std::size_t& stoppedAt)
{
    // The same reading as the game's interval reader, keeping where each item stands.
    std::vector<IntervalItem> found;
    std::size_t at = from;
    const auto atEnd = [&] { return at >= text.size(); };
    const auto current = [&] { return atEnd() ? ' ' : text[at]; };
    const auto following = [&] { return at + 1 < text.size() ? text[at + 1] : ' '; };
    const auto readNumber = [&](bool& hadDigits) {
        const bool negative = current() == '-';
        if (negative)
            ++at;
        std::int64_t magnitude = 0;
        hadDigits = false;
        while (!atEnd() && isDigit(text[at])) {
            // The magnitude is capped at 2^31 at every step, so long digit runs cannot overflow. A
            // negative result may reach -2^31, but a positive one is cut to 2^31 - 1: 99999999999
            // reads as 2147483647 and -99999999999 as -2147483648.
            magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at] - '0'), 1LL << 31);
            hadDigits = true;
            ++at;
        }
        return negative ? -magnitude : std::min<std::int64_t>(magnitude, (1LL << 31) - 1);
    };

    stoppedAt = std::string::npos;
    for (;;) {
        // Only spaces separate items. Any other character that cannot start an item ends the scan
        // and is returned through stoppedAt.
        while (!atEnd() && text[at] == ' ')
            ++at;
        if (atEnd())
            return found;
        const char c = text[at];
        if (!isDigit(c) && c != '-' && c != '+') {
            stoppedAt = at;
            return found;
        }
        IntervalItem item;
        item.start = at;
        bool hadDigits = false;
        const std::int64_t first = readNumber(hadDigits);
        // A bare "+" reads 0 with no digits and then becomes 0..openHigh with missingNumber set.
        item.missingNumber = !hadDigits;
        item.low = item.high = first;
        if (current() == '+') {
            ++at;
            item.high = openHigh;
        } else if (current() == '-') {
            const char next = following();
            // A '-' followed by a space, or by the end of the text (following() gives ' ' there),
            // makes an "n-" item reaching down to openLow. at += 2 steps over both characters and
            // may pass the end, which is why end is clamped below.
            if (next == ' ') {
                at += 2;
                item.low = openLow;
            } else if (isDigit(next) || next == '-') {
                ++at;
                bool secondDigits = false;
                item.high = readNumber(secondDigits);
                item.missingNumber = item.missingNumber || !secondDigits;
            }
        }
        item.end = std::min(at, text.size());
        found.push_back(item);
    }
}

int checkCondition(const TextLine& line, std::size_t start, FindingReport& report, ContentIndex& index)
{
    const std::string text = line.text.substr(std::min(start, line.text.size()));
    // The parser receives the text from start on, clamped to the line's length. Its outcome count
    // is the result; the checks below only add findings.
    const std::unique_ptr<ConditionParser> parsed = parseCondition(text);
    const auto words = wordsOf(line.text, start);
    if (words.empty()) {
        report.error(line.at(start), "the condition is empty: write 'var <variable> <intervals>' or "
                                     "'inv give|take|has|remove ...'");
        return -1;
    }
    const std::string& keyword = words[0].first;
    // The first word's offset lies past start only when blanks come first.
    if (words[0].second != start) {
        report.error(line.at(start), "a condition begins with its keyword at once, with no blank before it");
        return -1;
    }
    if (keyword != "var" && keyword != "inv") {
        report.error(line.at(start), "unknown condition '" + keyword + "': a condition begins with var or inv" +
                                         didYouMean(keyword, {"var", "inv"}));
        return -1;
    }
    // Checked after the keyword, so an unknown keyword gets its own message first.
    if (!parsed) {
        report.error(line.at(start), "nothing follows '" + keyword + "': the condition is incomplete");
        return -1;
    }
    // Skips the keyword and the single character after it; the var checker skips any further
    // blanks itself.
    const std::size_t restStart = start + keyword.size() + 1;
    if (keyword == "inv") {
        checkInventoryCondition(line, restStart, report, index);
        return parsed->outcomeCount();
    }
    checkVariableCondition(line, restStart, report, index);
    return parsed->outcomeCount();
}
