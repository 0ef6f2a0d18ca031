/*
 * Reads every dialogue script into a tree of steps: changes, tests with one branch per outcome,
 * and player choices. It then explores every combination of story variables and pocket contents a
 * player can reach, starting from the end states of the opening script and applying each
 * interaction and each possible throw-away to every state found. Only names that can decide
 * whether an item need is reached are tracked, and each value is clamped to one past the constants
 * the scripts use, so the set of states stays finite. Each state records which needs its
 * interactions reached with the item and which without. A backward search over the recorded
 * predecessor links then finds needs that a player can reach without the item and never meet
 * again, and these are reported grouped by item.
 */
#include "quest_checker.hpp"

#include "condition_checker.hpp"
#include "source_text.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace {
// The search gives up (and says so) past this many states: the shipped story has a few hundred.
constexpr std::size_t maxStates = 200000;
// The interval readers stand for open ends with these.
constexpr std::int64_t openHigh = 500;
constexpr std::int64_t openLow = -500;

// One entry of a dialogue that matters to the story's state: a change, a test
// with one branch per outcome, or a choice of the player's.
struct Step {
    // A step's name, amount, intervals and need are read according to its kind; Unknown steps only
    // carry branches.
    enum Kind { SetVar, AddVar, Gift, VarTest, HasTest, TakeTest, GiveTest, Choice, Unknown } kind = Unknown;
    int name = -1;              // variable or item, by number
    std::int64_t amount = 0;    // the value set or added, the pieces tested, taken or given
    // Filled only for VarTest: the value ranges in the order written, where the first range
    // holding the value picks the branch of the same index.
    std::vector<IntervalItem> intervals;
    // One block per outcome in reading order: for has, take and give tests index 0 is the failing
    // outcome and 1 the passing one.
    std::vector<std::vector<Step>> branches;
    int need = -1;              // for has and take: which need of the story this is
    // Set only for condition entries.
    Location where;
};
using Steps = std::vector<Step>;

// One has or take test found in the text: the item asked for and the column of its name, where a
// finding is reported. A need's number is its index in StoryReader::needs.
struct Need {
    int item = -1;
    Location where;
};

// The first character that makes a line a dialogue entry; readRange steps over every other line,
// and over any line shorter than two characters.
bool isMarker(char c)
{
    return c == '*' || c == '>' || c == '/' || c == '#' || c == '?' || c == ':';
}

// Reads dialogues into steps, the way the game's sequence parser reads them.
// Faults were reported by the other checks: here they are only stepped over.
class StoryReader {
public:
    std::map<std::string, int> variables;
    std::map<std::string, int> items;
    // Variables and items share one numbering, so a State holds both in one vector; the same text
    // used as a variable and as an item gets two numbers, since the tables are separate.
    std::vector<std::string> names;   // variables and items alike, by number
    std::vector<bool> isItem;
    std::vector<Need> needs;

    // The tables persist across calls, so names read from different scripts get the same number
    // when spelled the same.
    Steps read(const std::vector<ScriptLine>& lines) { return readRange(lines, 0, lines.size()); }

private:
    // Returns the known number, or appends the name and returns the next index, so numbers run
    // densely from 0 and never change once given.
    int nameOf(const std::string& name, bool item)
    {
        std::map<std::string, int>& table = item ? items : variables;
        auto found = table.find(name);
        if (found != table.end())
            return found->second;
        const int number = static_cast<int>(names.size());
        table.emplace(name, number);
        names.push_back(name);
        isItem.push_back(item);
        return number;
    }

    // The numbers of a count line, from its third character.
    static std::vector<std::int64_t> countsOf(const std::string& line)
    {
        std::vector<std::int64_t> counts;
        // The first word that is not a whole number of at most nine digits ends the list, and
        // negative values become 0; the digit limit keeps std::stoll in range. Example: words '2',
        // '3', 'x', '1' give {2, 3}.
        for (const auto& [word, at] : wordsOf(line, std::min<std::size_t>(2, line.size()))) {
            if (!isWholeNumber(word) || word.size() > 9)
                break;
            counts.push_back(std::max<std::int64_t>(0, std::stoll(word)));
        }
        return counts;
    }

    // Walks lines [p, last) and appends a step for each action, choice or condition. Each reader
    // moves p past what it consumed, and nested blocks are read by recursing on a sub-range, so no
    // reading passes `last`.
    Steps readRange(const std::vector<ScriptLine>& lines, std::size_t p, std::size_t last)
    {
        Steps steps;
        while (p < last) {
            const std::string& text = lines[p].text;
            if (text.size() < 2 || !isMarker(text[0])) {
                ++p;
                continue;
            }
            switch (text[0]) {
            // A text entry: its own line plus the lines after it, up to an empty line or the next
            // marker.
            case '*':
                ++p;
                while (p < last && !lines[p].text.empty() && !isMarker(lines[p].text[0]))
                    ++p;
                break;
            case '#': ++p; break;
            // A '?' entry takes its own line and the next one.
            case '?': p += 2; break;
            case '/': readAction(lines, p, last, steps); break;
            case '>': readChoice(lines, p, last, steps); break;
            default: readCondition(lines, p, last, steps); break;
            }
        }
        return steps;
    }

    // Branches of the given sizes from p on, each cut to what the range holds.
    void readBranches(const std::vector<ScriptLine>& lines, std::size_t& p, std::size_t last,
                      const std::vector<std::int64_t>& sizes, std::size_t outcomes, Step& step)
    {
        for (std::size_t i = 0; i < outcomes; ++i) {
            // A missing size gives an empty branch, and a size beyond the range is cut. Example:
            // sizes {3, 10} with 5 lines left read branches of 3 and 2 lines.
            const std::size_t size = i < sizes.size() ? std::min<std::size_t>(sizes[i], last - p) : 0;
            step.branches.push_back(readRange(lines, p, p + size));
            p += size;
        }
    }

    void readAction(const std::vector<ScriptLine>& lines, std::size_t& p, std::size_t last, Steps& steps)
    {
        // The head gives the record's line count and its type letter; after it, p points at the
        // record's first line, and those lines are skipped whatever the type.
        const auto head = wordsOf(lines[p].text, 2);
        ++p;
        if (head.empty() || !isWholeNumber(head[0].first) || head[0].first.size() > 9)
            return;
        // Cut to the lines left, so p never passes `last`.
        const std::size_t count = std::min<std::size_t>(std::max<std::int64_t>(0, std::stoll(head[0].first)), last - p);
        const std::string type = head.size() > 1 ? head[1].first : std::string();
        const std::size_t first = p;
        p += count;
        // The first line is the whole variable name, and the second is 'operator number'. A '-= 4'
        // becomes an add of -4, so the run treats both adds alike.
        if (type == "v" && count >= 2) {
            const auto change = wordsOf(lines[first + 1].text);
            if (change.size() < 2 || !isWholeNumber(change[1].first) || change[1].first.size() > 9)
                return;
            Step step;
            step.name = nameOf(lines[first].text, false);
            step.amount = std::stoll(change[1].first);
            if (change[0].first == "=")
                step.kind = Step::SetVar;
            else if (change[0].first == "+=" || change[0].first == "-=")
                step.kind = Step::AddVar;
            else
                return;
            if (change[0].first == "-=")
                step.amount = -step.amount;
            steps.push_back(std::move(step));
        } else if (type == "g" && count >= 1) {
            Step step;
            step.kind = Step::Gift;
            step.name = nameOf(lines[first].text, true);
            step.amount = 1;
            if (count >= 2) {
                const auto number = wordsOf(lines[first + 1].text);
                step.amount = 0;
                if (!number.empty() && isWholeNumber(number[0].first) && number[0].first.size() <= 9)
                    step.amount = std::stoll(number[0].first);
            }
            steps.push_back(std::move(step));
        }
    }

    void readChoice(const std::vector<ScriptLine>& lines, std::size_t& p, std::size_t last, Steps& steps)
    {
        // The count line's first number is how many choices there are, at most 64 taken. That many
        // choice lines follow and are skipped, and each remaining number sizes one choice's block.
        // Example: counts {2, 3, 1} skip 2 lines, then read blocks of 3 and 1 lines.
        std::vector<std::int64_t> counts = p + 1 < last ? countsOf(lines[p + 1].text) : std::vector<std::int64_t>{};
        p = std::min(p + 2, last);
        // With no choices, only the entry's two lines are consumed and no step is added.
        if (counts.empty() || counts[0] < 1)
            return;
        const std::size_t choices = std::min<std::size_t>(counts[0], 64);
        p += std::min(choices, last - p);
        Step step;
        step.kind = Step::Choice;
        counts.erase(counts.begin());
        readBranches(lines, p, last, counts, choices, step);
        steps.push_back(std::move(step));
    }

    void readCondition(const std::vector<ScriptLine>& lines, std::size_t& p, std::size_t last, Steps& steps)
    {
        const ScriptLine& marker = lines[p];
        const std::vector<std::int64_t> counts =
            p + 1 < last ? countsOf(lines[p + 1].text) : std::vector<std::int64_t>{};
        p = std::min(p + 2, last);
        // Words from column 2 on: 'var <name> <intervals>' or 'inv <operation> <item> [amount]'.
        const auto words = wordsOf(marker.text, 2);
        Step step;
        step.where = marker.where;
        std::size_t outcomes = 0;
        if (words.size() >= 2 && words[0].first == "var") {
            step.kind = Step::VarTest;
            step.name = nameOf(words[1].first, false);
            std::size_t stoppedAt = 0;
            // The intervals are scanned from just past the variable name, giving one outcome per
            // interval.
            step.intervals = scanIntervals(marker.text, words[1].second + words[1].first.size(), stoppedAt);
            outcomes = step.intervals.size();
        } else if (words.size() >= 3 && words[0].first == "inv") {
            const std::string& operation = words[1].first;
            step.amount = 1;
            if (words.size() >= 4 && isWholeNumber(words[3].first) && words[3].first.size() <= 9)
                step.amount = std::stoll(words[3].first);
            outcomes = 2;
            if (operation == "has" || operation == "take") {
                step.kind = operation == "has" ? Step::HasTest : Step::TakeTest;
                step.name = nameOf(words[2].first, true);
                // Each has or take test is a need of its own, numbered by its place in `needs`,
                // with the location moved to the column of the item word.
                step.need = static_cast<int>(needs.size());
                Location at = marker.where;
                at.column += static_cast<int>(words[2].second);
                needs.push_back({step.name, at});
            } else if (operation == "give") {
                step.kind = Step::GiveTest;
                step.name = nameOf(words[2].first, true);
            } else {
                step.kind = Step::Unknown;   // "remove" empties a slot by number: whatever it held
            }
        } else {
            // No kind accepts it: the game leaves out every block the count line names.
            std::int64_t skipped = 0;
            // Example: counts {2, 3} skip five lines.
            for (std::int64_t count : counts)
                skipped += count;
            p += std::min<std::size_t>(skipped, last - p);
            return;
        }
        readBranches(lines, p, last, counts, outcomes, step);
        steps.push_back(std::move(step));
    }
};

// Whether steps (their branches included) reach a need or change a relevant name.
bool affects(const Steps& steps, const std::vector<bool>& relevant)
{
    // A has or take step counts even when nothing near it changes, since it is where a need is
    // reached.
    for (const Step& step : steps) {
        if (step.need >= 0)
            return true;
        // Give and take tests change the pockets, so they count as changes here.
        const bool changes = step.kind == Step::SetVar || step.kind == Step::AddVar || step.kind == Step::Gift ||
                             step.kind == Step::GiveTest || step.kind == Step::TakeTest;
        if (changes && step.name >= 0 && relevant[step.name])
            return true;
        for (const Steps& branch : step.branches)
            if (affects(branch, relevant))
                return true;
    }
    return false;
}

// A name tested by a step whose branches matter becomes relevant too.
void markRelevant(const Steps& steps, std::vector<bool>& relevant, bool& changed)
{
    // Run until `changed` stays false, so relevance spreads back through chains of tests. If a
    // test of A guards a change of relevant B, A becomes relevant on one pass, and tests guarding
    // changes of A may follow on the next.
    for (const Step& step : steps) {
        const bool tests = step.kind == Step::VarTest || step.kind == Step::HasTest || step.kind == Step::TakeTest ||
                           step.kind == Step::GiveTest;
        if (tests && step.name >= 0 && !relevant[step.name])
            for (const Steps& branch : step.branches)
                if (affects(branch, relevant)) {
                    relevant[step.name] = true;
                    changed = true;
                    break;
                }
        for (const Steps& branch : step.branches)
            markRelevant(branch, relevant, changed);
    }
}

// Records, per name, the least and greatest constant the scripts set it to or compare it with,
// with 0 as the starting bound. Open interval ends are left out, since they stand for no value,
// and the results of adds are left to the clamp.
void noteBounds(const Steps& steps, std::vector<std::int64_t>& low, std::vector<std::int64_t>& high)
{
    for (const Step& step : steps) {
        if (step.name >= 0) {
            std::vector<std::int64_t> values;
            if (step.kind == Step::SetVar || step.kind == Step::HasTest || step.kind == Step::TakeTest ||
                step.kind == Step::GiveTest || step.kind == Step::Gift)
                values.push_back(step.amount);
            for (const IntervalItem& item : step.intervals)
                for (std::int64_t bound : {item.low, item.high})
                    if (bound != openHigh && bound != openLow)
                        values.push_back(bound);
            for (std::int64_t value : values) {
                low[step.name] = std::min(low[step.name], value);
                high[step.name] = std::max(high[step.name], value);
            }
        }
        for (const Steps& branch : step.branches)
            noteBounds(branch, low, high);
    }
}

using State = std::vector<std::int64_t>;

// Runs the dialogues on a state. Only the relevant names are kept; a test of
// any other name may go either way.
class StoryRun {
public:
    StoryRun(const std::vector<bool>& relevantNames, const std::vector<bool>& itemNames, std::vector<std::int64_t> lowest,
             std::vector<std::int64_t> highest)
        : relevant(relevantNames), isItem(itemNames), low(std::move(lowest)), high(std::move(highest))
    {
    }

    // Every state the dialogue can end in from `start`; `met` and `unmet` get
    // the needs it reached with and without the item in the pockets.
    void run(const Steps& steps, const State& start, std::set<State>& ends, std::set<int>& met, std::set<int>& unmet)
    {
        results = &ends;
        metNeeds = &met;
        unmetNeeds = &unmet;
        std::vector<std::pair<const Steps*, std::size_t>> stack{{&steps, 0}};
        walk(stack, start);
    }

private:
    // Values below every noted constant collapse to low - 1 and values above to high + 1, so tests
    // see the same outcomes while the states stay finite. Example: constants 0 and 3 give [-1, 4];
    // adding 2 to 4 leaves 4.
    std::int64_t clamp(int name, std::int64_t value) const
    {
        return std::clamp(value, low[name] - 1, high[name] + 1);
    }

    using Stack = std::vector<std::pair<const Steps*, std::size_t>>;

    // Takes the stack by value, so the branch goes on with its own copy of the rest of the
    // enclosing steps; a caller that has branched returns instead of walking on.
    void into(Stack stack, const Steps& branch, const State& state)
    {
        stack.emplace_back(&branch, 0);
        walk(stack, state);
    }

    // Runs steps from the top frame until all frames are done, then adds the final state to the
    // results; each path through the dialogue either branches or ends in one insertion.
    void walk(Stack stack, State state)
    {
        while (!stack.empty()) {
            // `at` refers into the frame, so the increment below moves this frame on before any
            // branch copies the stack.
            auto& [steps, at] = stack.back();
            if (at >= steps->size()) {
                stack.pop_back();
                continue;
            }
            const Step& step = (*steps)[at++];
            // Names that are not kept are never written, so they stay 0 in every state.
            const bool kept = step.name >= 0 && relevant[step.name];
            switch (step.kind) {
            case Step::SetVar:
                if (kept)
                    state[step.name] = clamp(step.name, step.amount);
                break;
            case Step::AddVar:
            case Step::Gift:
                if (kept)
                    state[step.name] = std::max<std::int64_t>(isItem[step.name] ? 0 : low[step.name] - 1,
                                                              clamp(step.name, state[step.name] + step.amount));
                break;
            case Step::VarTest: {
                // An untracked value may fall in any interval, so every branch is walked, and the
                // break also goes on past the test.
                if (!kept) {
                    for (const Steps& branch : step.branches)
                        into(stack, branch, state);
                    break;   // ...or none of them, when no interval holds the value
                }
                std::size_t outcome = 0;
                while (outcome < step.intervals.size() && !(state[step.name] >= step.intervals[outcome].low &&
                                                            state[step.name] <= step.intervals[outcome].high))
                    ++outcome;
                // No interval holding the value (or no block for it) goes straight on.
                if (outcome < step.branches.size()) {
                    into(stack, step.branches[outcome], state);
                    return;
                }
                break;
            }
            case Step::HasTest:
            case Step::TakeTest: {
                // A name that is not tracked counts as held, and an amount below 1 asks for one
                // piece. Example: holding 2 pieces, 'take 3' is unmet, so branch 0 is walked with
                // the pockets unchanged.
                const bool enough = !kept || state[step.name] >= std::max<std::int64_t>(step.amount, 1);
                (enough ? metNeeds : unmetNeeds)->insert(step.need);
                if (step.branches.size() < 2)
                    break;
                State after = state;
                if (step.kind == Step::TakeTest && kept && enough)
                    after[step.name] -= std::max<std::int64_t>(step.amount, 1);
                // Branch 1 is the passing outcome, walked with the piece taken.
                into(stack, step.branches[enough ? 1 : 0], after);
                return;
            }
            case Step::GiveTest: {
                if (step.branches.size() < 2)
                    break;
                // The pockets may be full: the gift may fail.
                into(stack, step.branches[0], state);
                State after = state;
                if (kept)
                    after[step.name] = clamp(step.name, std::max<std::int64_t>(0, after[step.name] + step.amount));
                into(stack, step.branches[1], after);
                return;
            }
            case Step::Choice:
            // Every branch is a possible path; with no branches the walk goes on past the step.
            case Step::Unknown:
                for (const Steps& branch : step.branches)
                    into(stack, branch, state);
                if (!step.branches.empty())
                    return;
                break;
            }
        }
        results->insert(state);
    }

    const std::vector<bool>& relevant;
    const std::vector<bool>& isItem;
    std::vector<std::int64_t> low;
    std::vector<std::int64_t> high;
    // Set by each call of run and written through by walk.
    std::set<State>* results = nullptr;
    std::set<int>* metNeeds = nullptr;
    std::set<int>* unmetNeeds = nullptr;
};
}

void checkQuestItems(FindingReport& report, const ContentIndex& index)
{
    // One reader for all scripts, so names share their numbers across scripts.
    StoryReader reader;
    std::vector<Steps> interactions;
    Steps opening;
    for (const StoryScript& script : index.scripts) {
        // Only one opening is kept: a later opening script replaces an earlier one.
        if (script.opening)
            opening = reader.read(script.lines);
        else
            interactions.push_back(reader.read(script.lines));
    }
    // No has or take test anywhere, so there is nothing to check.
    if (reader.needs.empty())
        return;

    // The names whose values decide whether a need is reached or met: the
    // items needed, then every name tested on the way to a need or to a change of a relevant name.
    const std::size_t nameCount = reader.names.size();
    std::vector<bool> relevant(nameCount, false);
    for (const Need& need : reader.needs)
        relevant[need.item] = true;
    // Repeats until a full pass over the opening and all interactions marks no new name.
    for (bool changed = true; changed;) {
        changed = false;
        markRelevant(opening, relevant, changed);
        for (const Steps& steps : interactions)
            markRelevant(steps, relevant, changed);
    }
    // Both bounds start at 0, so each range includes 0, the value every name has before the
    // opening.
    std::vector<std::int64_t> low(nameCount, 0);
    std::vector<std::int64_t> high(nameCount, 0);
    noteBounds(opening, low, high);
    for (const Steps& steps : interactions)
        noteBounds(steps, low, high);
    for (std::size_t name = 0; name < nameCount; ++name)
        if (reader.isItem[name])
            low[name] = 1;   // pockets hold no fewer than none: [0, high + 1]

    StoryRun run(relevant, reader.isItem, low, high);
    std::map<State, std::size_t> numbers;
    std::vector<State> states;
    std::vector<std::vector<std::size_t>> before;   // the states each state is reached from
    // Per state: the needs that some interaction run from it reached with enough of the item, and
    // those it reached without.
    std::vector<std::set<int>> metAt;
    std::vector<std::set<int>> unmetAt;
    std::deque<std::size_t> queue;
    // Numbers a new state, gives it empty bookkeeping and queues it; a known state only gains the
    // predecessor link. std::size_t(-1) marks a start state, which has none.
    const auto reach = [&](const State& state, std::size_t from) {
        auto [found, added] = numbers.emplace(state, states.size());
        if (added) {
            states.push_back(state);
            before.emplace_back();
            metAt.emplace_back();
            unmetAt.emplace_back();
            queue.push_back(found->second);
        }
        if (from != std::size_t(-1))
            before[found->second].push_back(from);
    };
    {
        std::set<State> starts;
        std::set<int> met;
        std::set<int> unmet;
        // Start states are the states the opening can end in from all names at 0; needs the
        // opening reaches are not recorded.
        run.run(opening, State(nameCount, 0), starts, met, unmet);
        for (const State& start : starts)
            reach(start, std::size_t(-1));
    }
    while (!queue.empty()) {
        // Stops with only a warning once the limit is passed, so no error rests on a partial
        // search.
        if (states.size() > maxStates) {
            report.warning({index.filesDir, 0, 0, ""},
                           "the story has more than " + std::to_string(maxStates) +
                               " states: the search for items a player can lose for good stopped");
            return;
        }
        const std::size_t at = queue.front();
        queue.pop_front();
        // Copied, because reach may grow `states` and move its elements.
        const State state = states[at];
        std::set<State> next;
        for (const Steps& steps : interactions)
            run.run(steps, state, next, metAt[at], unmetAt[at]);
        // Throwing away: a whole stack, or one piece of what does not stack.
        for (std::size_t name = 0; name < nameCount; ++name) {
            const std::string& id = reader.names[name];
            // Only relevant items that the player holds and whose type is not kept can be thrown.
            if (!reader.isItem[name] || !relevant[name] || state[name] <= 0 || index.keptItems.count(id))
                continue;
            State after = state;
            // Example: 3 pieces of a stackable item go to 0, and 3 pieces of another item go to 2.
            after[name] = index.stackableItems.count(id) ? 0 : state[name] - 1;
            next.insert(after);
        }
        // Links from a state to itself are left out, since they add nothing to reachability.
        for (const State& after : next)
            if (after != state)
                reach(after, at);
    }

    // Per need: the states from which it can still be met; a state that reaches
    // it without the item and is not among them is a dead end.
    std::map<int, std::vector<int>> lostByItem;   // item -> needs that can be lost for good
    for (std::size_t need = 0; need < reader.needs.size(); ++need) {
        // An item items.txt does not give was reported where it is named.
        if (!index.items.count(reader.names[static_cast<std::size_t>(reader.needs[need].item)]))
            continue;
        // Backward breadth-first search from each state where some interaction met this need,
        // along the predecessor links, so canMeet marks every state from which such a state can be
        // reached.
        std::vector<bool> canMeet(states.size(), false);
        std::deque<std::size_t> back;
        for (std::size_t s = 0; s < states.size(); ++s)
            if (metAt[s].count(static_cast<int>(need))) {
                canMeet[s] = true;
                back.push_back(s);
            }
        while (!back.empty()) {
            const std::size_t s = back.front();
            back.pop_front();
            for (std::size_t from : before[s])
                if (!canMeet[from]) {
                    canMeet[from] = true;
                    back.push_back(from);
                }
        }
        // One stranded state is enough, and the need is listed once under its item.
        for (std::size_t s = 0; s < states.size(); ++s)
            if (!canMeet[s] && unmetAt[s].count(static_cast<int>(need))) {
                lostByItem[reader.needs[need].item].push_back(static_cast<int>(need));
                break;
            }
    }
    for (const auto& [item, needs] : lostByItem) {
        const std::string& id = reader.names[static_cast<std::size_t>(item)];
        const bool throwable = index.keptItems.count(id) == 0;
        std::string message = "the story needs item '" + id + "' here, but a player can be left without it and "
                                                                "no giver ever hands it again";
        if (throwable)
            message += " (it can be thrown away: make its type kept, or give it again while the player holds none)";
        // Example: three lost needs of one item add '; so too at 2 more places', and the error is
        // reported at the first of them.
        if (needs.size() > 1)
            message += "; so too at " + std::to_string(needs.size() - 1) + " more place" +
                       (needs.size() > 2 ? "s" : "");
        report.error(reader.needs[static_cast<std::size_t>(needs.front())].where, message);
    }
}
